// Text that wraps spreads its words evenly over the lines it needs: no word is left alone on a
// line of a question, at whatever width it is laid out.
#include <algorithm>
#include <vector>

#include "FrontEndFixture.h"
#include "engine/sdl/TextRenderer.h"

namespace {

struct LaidOutLine {
  float width = 0;
  int words = 0;
};

// The lines of laid-out text, from its glyph quads: a line starts where a glyph's bottom is lower
// than the line's by more than half the font size; a gap wider than a fifth of the size is a space.
std::vector<LaidOutLine> LinesOf(const std::vector<engine::sdl::GlyphQuad>& quads, float pixelSize) {
  std::vector<std::vector<Rect>> rows;
  std::vector<float> rowBottoms;
  for (const auto& quad : quads) {
    const float bottom = quad.screen.y + quad.screen.height;
    auto row = std::find_if(rowBottoms.begin(), rowBottoms.end(), [&](float b) { return std::abs(b - bottom) < pixelSize * 0.5f; });
    if (row == rowBottoms.end()) {
      rowBottoms.push_back(bottom);
      rows.emplace_back();
      row = rowBottoms.end() - 1;
    }
    rows[static_cast<std::size_t>(row - rowBottoms.begin())].push_back(quad.screen);
  }
  std::vector<LaidOutLine> lines;
  for (std::vector<Rect>& glyphs : rows) {
    std::sort(glyphs.begin(), glyphs.end(), [](const Rect& a, const Rect& b) { return a.x < b.x; });
    LaidOutLine line{glyphs.back().x + glyphs.back().width - glyphs.front().x, 1};
    for (std::size_t i = 1; i < glyphs.size(); ++i) {
      if (glyphs[i].x - (glyphs[i - 1].x + glyphs[i - 1].width) > pixelSize * 0.2f) ++line.words;
    }
    lines.push_back(line);
  }
  return lines;
}

class TextLayoutTest : public FrontEndTest {};

TEST_F(TextLayoutTest, WrappedLinesShareTheWordsAtEveryWidth) {
  engine::sdl::TextRenderer text;
  ASSERT_TRUE(text.Open(SWERVE_ASSET_DIR));
  engine::sdl::TextStyle style;
  style.pixelSize = 38;
  int wrapped = 0;
  for (float width = 270; width <= 900; width += 10) {
    std::vector<engine::sdl::GlyphQuad> quads;
    text.Layout("Watch a video to go on with 5 lives?", style, {0, 0, width, 400}, quads);
    const std::vector<LaidOutLine> lines = LinesOf(quads, style.pixelSize);
    ASSERT_FALSE(lines.empty());
    if (lines.size() < 2) continue;
    ++wrapped;
    float shortest = 1e9f, longest = 0;
    for (const LaidOutLine& line : lines) {
      EXPECT_GE(line.words, 2) << "a word alone on a line at a width of " << width;
      EXPECT_LE(line.width, width + 1) << "at a width of " << width;
      shortest = std::min(shortest, line.width);
      longest = std::max(longest, line.width);
    }
    EXPECT_GE(shortest, 0.5f * longest) << "at a width of " << width;
  }
  EXPECT_GT(wrapped, 10) << "the question wraps at the narrower widths";
  text.Close();
}

}  // namespace
