#pragma once
// Text with stb_truetype and DejaVu Sans: glyphs rasterized on demand at the exact pixel size
// into one coverage atlas, and laid out inside a rectangle (UTF-8, alignment, wrapping, best fit)
// as the interface's text measures (engine/core/TextMetrics) lay it out.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/TextMetrics.h"
#include "engine/sdl/GlFunctions.h"
#include "platform/Math.h"
#include "platform/Text.h"

namespace engine::sdl {

using engine::TextStyle;

struct GlyphQuad {
  Rect screen;   // pixels
  Vec2 uvTopLeft;
  Vec2 uvBottomRight;
  // The glyph grown by the outline width, drawn under it when the style asks for an outline.
  Rect outlineScreen;
  Vec2 outlineUvTopLeft;
  Vec2 outlineUvBottomRight;
};

class TextRenderer {
 public:
  static constexpr int ATLAS_SIZE = 2048;

  TextRenderer();
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  // Loads the fonts from the asset folder and makes the atlas; without fonts (logged) no text is
  // drawn and the rest of the interface still is.
  bool Open(const std::string& assetDir);
  void Close();
  bool HasFonts() const;

  // Lays the text out inside rect; the quads sample GetAtlas(). Returns the pixel size used.
  float Layout(std::string_view text, const TextStyle& style, const Rect& rect, std::vector<GlyphQuad>& out);
  GLuint GetAtlas() const { return atlas; }
  // Changes whenever the atlas was cleared, which invalidates quads laid out before.
  unsigned GetAtlasGeneration() const { return generation; }
  // Counts every change to the atlas's pixels.
  unsigned GetAtlasUploads() const { return uploads; }

  static std::u32string DecodeUtf8(std::string_view text) { return TextMetrics::DecodeUtf8(text); }
  const TextMetrics& GetMetrics() const { return metrics; }

 private:
  using Font = TextMetrics::Font;
  struct Glyph {
    int x = 0, y = 0, width = 0, height = 0;  // in the atlas
    int offsetX = 0, offsetY = 0;             // from the pen position on the baseline
    bool ready = false;
  };
  float LayoutOnce(std::string_view text, const TextStyle& style, const Rect& rect, std::vector<GlyphQuad>& out);
  const Glyph& GetGlyph(const Font& font, int pixelSize, char32_t codepoint, int outline);
  void Dilate(int width, int height, int radius);
  bool Pack(int width, int height, int& x, int& y);
  void ClearAtlas();

  TextMetrics metrics;
  std::unordered_map<std::uint64_t, Glyph> glyphs;
  GLuint atlas = 0;
  int shelfX = 0, shelfY = 0, shelfHeight = 0;
  unsigned generation = 1;
  unsigned uploads = 0;
  std::vector<std::uint8_t> scratch;
};

}  // namespace engine::sdl
