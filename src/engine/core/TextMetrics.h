#pragma once
// The measures of the interface's fonts (DejaVu Sans, regular and bold, from the asset folder):
// how a text breaks into lines inside a width at a pixel size, the size best fit shrinks it to,
// and where its lines stand in its rectangle. The layout and the window's text renderer both
// measure with it, so that what the layout reports of a text (its size, whether it fits) is what
// the window draws.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Text.h"

struct stbtt_fontinfo;

namespace engine {

struct TextStyle {
  float pixelSize = 32.0f;     // the wanted size in pixels
  float minPixelSize = 10.0f;  // best fit shrinks down to this
  bool bold = false;
  bool wrap = true;
  bool bestFit = false;
  TextAnchor alignment = TextAnchor::MIDDLE_CENTER;
  int outlinePixels = 0;  // 0: no outline
};

class TextMetrics {
 public:
  static constexpr int MAX_PIXEL_SIZE = 512;

  struct Font;
  struct Line {
    std::size_t begin;
    std::size_t end;
    float width;
  };
  // A text laid out in a rectangle: the whole pixel size it is drawn at, its lines (indices into
  // the decoded text), where they stand, and whether they fit.
  struct Layout {
    int pixelSize = 0;
    std::vector<Line> lines;
    float lineHeight = 0.0f;
    float top = 0.0f;  // of the first line, from the rectangle's top
    bool fits = true;
    Rect ink;          // the lines' box, relative to the rectangle's corner
  };

  TextMetrics();
  ~TextMetrics();
  TextMetrics(const TextMetrics&) = delete;
  TextMetrics& operator=(const TextMetrics&) = delete;

  // Loads the fonts from the folder. A missing or damaged regular font is an error logged with
  // the module's name (nothing is measured then); a missing bold one a warning (bold texts use
  // the regular font). Quiet leaves the log alone.
  bool Open(const std::string& assetDir, std::string_view module, bool quiet = false);
  void Close();
  bool HasFonts() const { return regular != nullptr; }
  const std::string& GetFolder() const { return folder; }

  // The font a style draws with (nullptr without fonts).
  const Font* FontFor(bool bold) const;
  static const stbtt_fontinfo& Info(const Font& font);
  static int Index(const Font& font);  // 0 regular, 1 bold
  static float Scale(const Font& font, int pixelSize);
  static float Ascent(const Font& font, float scale);
  static float LineHeight(const Font& font, float scale);
  static float Advance(const Font& font, float scale, char32_t codepoint, char32_t next);

  // The text laid out in a rectangle of that size as the style asks (best fit included); the
  // lines spread the words evenly.
  Layout LayOut(const std::u32string& text, const TextStyle& style, float width, float height) const;
  // The height the text needs at that width and pixel size, wrapping as the style says.
  float NeededHeight(const std::u32string& text, const TextStyle& style, float width) const;

  static std::u32string DecodeUtf8(std::string_view text);

 private:
  void BreakLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                  std::vector<Line>& lines) const;
  // As many lines as BreakLines needs at maxWidth, with the words spread evenly over them.
  void BreakBalancedLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                          std::vector<Line>& lines) const;
  bool Fits(const Font& font, int pixelSize, const std::u32string& text, float width, float height, bool wrap) const;

  std::unique_ptr<Font> regular;
  std::unique_ptr<Font> boldFont;
  std::string folder;
};

}  // namespace engine
