#pragma once
// Draws the screen-space interface over the 3D view: every active canvas in sorting order, its
// elements in hierarchy order (later siblings on top), at the rectangles the engine laid out.

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/sdl/PassTimer.h"
#include "engine/sdl/ShaderLibrary.h"
#include "engine/sdl/TextRenderer.h"
#include "engine/sdl/TextureCache.h"
#include "platform/Canvas.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/RawImage.h"
#include "platform/RectTransform.h"
#include "platform/Selectable.h"
#include "platform/Text.h"

class SceneObject;

namespace engine::sdl {

class UiRenderer {
 public:
  UiRenderer(TextureCache& textures, TextRenderer& text, const ShaderLibrary& shaders);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Open();
  void Close();
  // Draws into the bound framebuffer; returns the draw calls issued.
  int Draw(int screenWidth, int screenHeight);
  // Where Draw books its time (nullptr: nowhere).
  void SetPassTimer(PassTimer* timer) { passTimer = timer; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY, halfWidth, halfHeight;
    float radius, glyph;
  };
  // How interface controls change the look of the graphics of one canvas.
  struct CanvasLook {
    float scaleFactor = 1.0f;
    std::unordered_map<const Graphic*, Color> tints;
    std::unordered_set<const Graphic*> hidden;  // check marks of toggles that are off
    const Selectable* focused = nullptr;        // drawn with the focus frame
  };
  // The uv corners of a picture drawn into a rectangle.
  struct UvRect {
    float left = 0, right = 1, top = 1, bottom = 0;
  };
  struct CachedText {
    std::string text;
    TextStyle style;
    float width = 0, height = 0;
    unsigned generation = 0;
    long frame = 0;
    std::vector<GlyphQuad> quads;  // relative to the rectangle's rounded corner
  };

  void DrawCanvas(const Canvas& canvas, int screenWidth, int screenHeight);
  void CollectLook(const SceneObject& object, CanvasLook& look) const;
  void Visit(const SceneObject& object, const SceneObject& canvasObject, float scale, const CanvasLook& look);
  void DrawFocusFrame(const SceneObject& object, Rect rect, float pixelsPerUnit);
  void DrawImage(const Image& image, Rect rect, Color color, float pixelsPerUnit);
  void DrawFilled(const Image& image, Rect rect, const UvRect& uv, Color color, float radius);
  void DrawSliced(const Image& image, Rect rect, Color color, float pixelsPerUnit);
  void DrawText(const Text& text, Rect rect, Color color, float pixelsPerUnit);
  const std::vector<GlyphQuad>& LayoutText(const Text& text, Rect rect, const TextStyle& style);

  void SetTexture(GLuint texture);
  void PushVertex(Vec2 p, const Rect& rect, const UvRect& uv, Color color, const Rect& shape, float radius, bool glyph);
  void PushQuad(const Rect& rect, const UvRect& uv, Color color, const Rect& shape, float radius, bool glyph = false);
  void Flush();
  void Submit();

  TextureCache& textures;
  TextRenderer& text;
  const ShaderLibrary& shaders;
  // One batch per change of texture; the whole frame's vertices go to the GPU in one upload,
  // since refilling a buffer that a queued draw still reads makes the driver wait for it.
  struct DrawBatch {
    GLuint texture;
    GLint first;
    GLsizei count;
  };
  std::vector<Vertex> vertices;
  std::vector<DrawBatch> drawBatches;
  std::size_t batchStart = 0;
  GLuint currentTexture = 0;
  GLuint vao = 0;
  GLuint buffer = 0;
  int drawCalls = 0;
  PassTimer* passTimer = nullptr;
  long frame = 0;
  std::unordered_map<ObjectId, CachedText> textCache;
};

}  // namespace engine::sdl
