#pragma once
// Draws the screen-space interface over the 3D view: every active canvas in sorting order, its
// elements in hierarchy order (later siblings on top), at the rectangles the engine laid out.

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/sdl/PassTimer.h"
#include "engine/sdl/SceneSnapshot.h"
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
  // Lays out this frame's interface without drawing it. A plain full-screen layer (the dim
  // behind a popup) is not drawn as a quad: it is folded into everything beneath it, which
  // then takes GetSceneDim and the interface beneath the layer its own share.
  void Prepare(int screenWidth, int screenHeight, bool foldLayers = true);
  // What the 3D view must do to its colours for the layers folded above it: rgb * a + rgb'
  // with the returned (rgb', a); (0, 0, 0, 1) when nothing is folded.
  Vec4 GetSceneDim() const;
  // True when what Prepare laid out draws exactly what the frame before drew: the same quads,
  // batches and folded layers, and no picture or glyph changed since.
  bool IsStill() const { return still; }
  // When what Prepare laid out differs from the frame before only in some quads (a button that
  // pulses, a number that counts), with the same batches, pictures and folded layers: the part
  // of the screen those quads cover, before and after, in whole pixels from the top left.
  const std::optional<Rect>& GetChangedRegion() const { return changedRegion; }
  // The pictures that cameras draw into (render targets) among what Prepare laid out.
  const std::vector<ShownPicture>& GetPicturesShown() const { return pictures; }
  // Draws what Prepare laid out into the bound framebuffer, from the vertex fromVertex on (what
  // comes before is left as the framebuffer has it); returns the draw calls issued.
  int Submit(std::size_t fromVertex = 0);
  // Prepare without folding and Submit, for an interface over a view that takes no dim.
  int Draw(int screenWidth, int screenHeight);
  // Where Draw books its time (nullptr: nowhere).
  void SetPassTimer(PassTimer* timer) { passTimer = timer; }

 private:
  struct Vertex {
    float x, y, u, v;
    float r, g, b, a;
    float localX, localY, halfWidth, halfHeight;
    float radius, glyph;
    bool operator==(const Vertex&) const = default;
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

  // Textured quads from here on (the white texture: plain colour), or rounded ones.
  void SetTexture(GLuint texture);
  void SetPen(ProgramKind program, GLuint texture);
  void PushRounded(const Rect& rect, Color color, float radius);
  void PushVertex(Vec2 p, const Rect& rect, const UvRect& uv, Color color, const Rect& shape, float radius, bool glyph);
  void PushQuad(const Rect& rect, const UvRect& uv, Color color, const Rect& shape, float radius, bool glyph = false);
  void Flush();
  bool FoldLayer(const Image& image, const Rect& rect, Color color, float radius, GLuint texture);
  // The region of the quads that differ from the last frame's, or none.
  std::optional<Rect> FindChangedRegion() const;

  TextureCache& textures;
  TextRenderer& text;
  const ShaderLibrary& shaders;
  // One batch per change of texture; the whole frame's vertices go to the GPU in one upload,
  // since refilling a buffer that a queued draw still reads makes the driver wait for it.
  struct DrawBatch {
    ProgramKind program;
    GLuint texture;
    GLint first;
    GLsizei count;
    std::size_t foldsBefore;  // folded layers drawn before this batch
    bool operator==(const DrawBatch&) const = default;
  };
  // x * multiply + add: what the folded layers from some point on do to the colours beneath.
  struct Dim {
    Vec3 add{0.0f};
    float multiply = 1.0f;
  };
  std::vector<Vertex> vertices;
  std::vector<DrawBatch> drawBatches;
  std::vector<Color> folds;        // in drawing order
  std::vector<ShownPicture> pictures;  // render targets shown
  std::optional<Rect> changedRegion;
  std::vector<Dim> dimsFrom;       // [k]: the folds from k on; one more entry than folds
  // The last frame's layout, to tell whether this one is the same.
  std::vector<Vertex> lastVertices;
  std::vector<DrawBatch> lastBatches;
  std::vector<Color> lastFolds;
  unsigned lastUploads = 0;
  bool still = false;
  int screenWidth = 0, screenHeight = 0;
  bool folding = true;
  std::size_t batchStart = 0;
  GLuint currentTexture = 0;
  ProgramKind currentProgram = ProgramKind::UI;
  GLuint vao = 0;
  GLuint buffer = 0;
  int drawCalls = 0;
  PassTimer* passTimer = nullptr;
  long frame = 0;
  std::unordered_map<ObjectId, CachedText> textCache;
  // Inside a scroll view every quad is cut to its view.
  bool clipping = false;
  Rect clip;
};

}  // namespace engine::sdl
