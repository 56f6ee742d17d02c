/*
 * Measures text and breaks it into positioned lines, using the advances and kerning of a regular
 * and a bold font. Open loads the fonts, and until it succeeds layouts come back empty. LayOut
 * picks a pixel size, shrinking it by trial with Fits if the style allows, then breaks the text at
 * that size and aligns the block in its box. Lines are ranges of indexes into the decoded text,
 * not copies, so they are meaningful only together with the string that was laid out.
 */
#include "engine/core/TextMetrics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/core/FontCheck.h"
#include "platform/Log.h"

namespace engine {

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;

// Reads the file; empty when it is missing, unreadable or not a regular file (a pipe would block).
std::vector<unsigned char> LoadFile(const std::string& path) {
  // With an error code, a missing path yields false here instead of an exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Read at its size at once: a font grown byte by byte would take twice its size at the peak.
  const auto size = std::filesystem::file_size(path, error);
  if (error) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A short read counts as failure, so that a truncated font is never parsed.
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return {};
  return bytes;
}

// The no-break space is left out on purpose of wrapping: a line can break only at the two
// characters tested here, or inside a word that is too long.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

// One loaded font file. The stb_truetype info points into data, so the bytes must stay unchanged
// and in place for as long as info is used.
struct TextMetrics::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  int index = 0;
  // Holds widths in font units, which do not depend on the pixel size, so one entry serves every
  // scale. It is mutable because const measuring calls fill it.
  mutable std::unordered_map<char32_t, int> advances;

  // Returns what is wrong with the file, or an empty text once the font is ready.
  std::string Load(const std::string& path, int fontIndex) {
    index = fontIndex;
    data = LoadFile(path);
    if (data.empty()) return "missing";
    std::string problem;
    // Checked before stb_truetype sees the data, since that library follows the offsets in a font
    // without comparing them with the file's size.
    if (!IsUsableFont(data.data(), data.size(), problem)) return "not a usable font: " + problem;
    if (!stbtt_InitFont(&info, data.data(), 0)) return "not a usable font";
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    return {};
  }
  int AdvanceUnits(char32_t c) const {
    auto found = advances.find(c);
    if (found != advances.end()) return found->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
    advances.emplace(c, advance);
    return advance;
  }
};

TextMetrics::TextMetrics() = default;
TextMetrics::~TextMetrics() = default;

// Success depends on the regular font alone; without the bold one, FontFor falls back to regular.
// Anything opened earlier is closed first, so a failed call does not leave the old fonts in use.
bool TextMetrics::Open(const std::string& assetDir, std::string_view module, bool quiet) {
  Close();
  folder = assetDir;
  // A damaged font is treated like a missing one.
  regular = std::make_unique<Font>();
  if (const std::string problem = regular->Load(assetDir + "/DejaVuSans.ttf", 0); !problem.empty()) {
    if (!quiet) {
      Log::Error(std::string(module) + ": no font at " + assetDir + "/DejaVuSans.ttf (" + problem + "); the interface shows no text");
    }
    regular.reset();
  }
  boldFont = std::make_unique<Font>();
  if (const std::string problem = boldFont->Load(assetDir + "/DejaVuSans-Bold.ttf", 1); !problem.empty()) {
    // The message promises the regular font as a substitute, so it is logged only when that font
    // has loaded.
    if (regular && !quiet) {
      Log::Warning(std::string(module) + ": no bold font in " + assetDir + " (" + problem + "); bold text uses the regular font");
    }
    boldFont.reset();
  }
  return regular != nullptr;
}

void TextMetrics::Close() {
  regular.reset();
  boldFont.reset();
  folder.clear();
}

// Returns null when no suitable font is loaded; LayOut and NeededHeight test for that before
// measuring.
const TextMetrics::Font* TextMetrics::FontFor(bool bold) const {
  if (bold && boldFont) return boldFont.get();
  return regular.get();
}

const stbtt_fontinfo& TextMetrics::Info(const Font& font) { return font.info; }
int TextMetrics::Index(const Font& font) { return font.index; }
float TextMetrics::Scale(const Font& font, int pixelSize) {
  // The pixel size is that of the em square, not of the ascent plus descent. With 2048 units to
  // the em, 32 pixels give a scale of 1/64, and an advance of 1024 units becomes 16 pixels.
  return stbtt_ScaleForMappingEmToPixels(&font.info, static_cast<float>(pixelSize));
}
float TextMetrics::Ascent(const Font& font, float scale) { return static_cast<float>(font.ascent) * scale; }
float TextMetrics::LineHeight(const Font& font, float scale) {
  // Descent is normally negative, being below the baseline, so subtracting it adds height: 1900,
  // -500 and a gap of 100 make 2500 units.
  return static_cast<float>(font.ascent - font.descent + font.lineGap) * scale;
}

// The advance includes the kerning towards the next character; a next of 0 means that none follows
// on the line.
float TextMetrics::Advance(const Font& font, float scale, char32_t codepoint, char32_t next) {
  float advance = static_cast<float>(font.AdvanceUnits(codepoint)) * scale;
  if (next) advance += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(codepoint), static_cast<int>(next))) * scale;
  return advance;
}

// The high bits of the lead byte tell how many continuation bytes follow, and each of those adds
// six bits. For C3 A9 the lead leaves 3, and (3 << 6) | 0x29 gives 0xE9.
std::u32string TextMetrics::DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (lead < 0x80) {
      c = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      c = lead & 0x1F;
      extra = 1;
    } else if ((lead & 0xF0) == 0xE0) {
      c = lead & 0x0F;
      extra = 2;
    } else if ((lead & 0xF8) == 0xF0) {
      c = lead & 0x07;
      extra = 3;
    } else {
      out.push_back(REPLACEMENT);
      ++i;
      continue;
    }
    bool valid = true;
    for (int k = 1; valid && k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        valid = false;
      } else {
        c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
    }
    if (!valid) {
      out.push_back(REPLACEMENT);
      // Steps over the lead byte alone, so that the bytes after it are tried afresh. A text ending
      // in E2 82 therefore yields two replacements.
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void TextMetrics::BreakLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                             std::vector<Line>& lines) const {
  // Fills each line in turn with as much as it can hold. There is at least one line, even for an
  // empty text, and a final newline adds an empty one.
  lines.clear();
  // Trailing spaces are not counted, so that centred and right-aligned lines are placed by their
  // visible part.
  const auto measure = [&](std::size_t begin, std::size_t end) {
    while (end > begin && IsSpace(text[end - 1])) --end;
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) width += Advance(font, scale, text[i], i + 1 < end ? text[i + 1] : 0);
    return width;
  };
  std::size_t lineStart = 0;
  std::size_t lastSpace = std::u32string::npos;
  float width = 0.0f;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == U'\n') {
      lines.push_back({lineStart, i, measure(lineStart, i)});
      lineStart = i + 1;
      width = 0.0f;
      lastSpace = std::u32string::npos;
      continue;
    }
    const float advance = Advance(font, scale, c, i + 1 < text.size() ? text[i + 1] : 0);
    // A space never starts a new line but may hang over the edge. Requiring i > lineStart leaves
    // at least one character on each wrapped line, so a glyph wider than maxWidth cannot stall the
    // loop.
    if (wrap && !IsSpace(c) && width + advance > maxWidth && i > lineStart) {
      if (lastSpace != std::u32string::npos) {
        lines.push_back({lineStart, lastSpace, measure(lineStart, lastSpace)});
        // The space at the break belongs to neither line. With glyphs 10 wide and a limit of 45,
        // "aa bb" breaks at the second b into the ranges 0 to 2 and 3 to 5.
        lineStart = lastSpace + 1;
      } else {
        lines.push_back({lineStart, i, measure(lineStart, i)});
        lineStart = i;
      }
      lastSpace = std::u32string::npos;
      // The characters between the break and i have moved to the new line, so its width starts
      // with them, not at zero.
      width = measure(lineStart, i);
      for (std::size_t k = i; k > lineStart && IsSpace(text[k - 1]); --k) width += Advance(font, scale, text[k - 1], 0);
    }
    if (IsSpace(c)) lastSpace = i;
    width += advance;
  }
  lines.push_back({lineStart, text.size(), measure(lineStart, text.size())});
}

void TextMetrics::BreakBalancedLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                                     std::vector<Line>& lines) const {
  BreakLines(font, scale, text, maxWidth, wrap, lines);
  // Explicit newlines, a single line or no wrapping leave nothing to balance, and the first result
  // stands.
  if (!wrap || lines.size() < 2 || text.find(U'\n') != std::u32string::npos) return;
  // The words, as ranges of the text.
  std::vector<std::pair<std::size_t, std::size_t>> words;
  for (std::size_t i = 0; i < text.size();) {
    while (i < text.size() && IsSpace(text[i])) ++i;
    const std::size_t begin = i;
    while (i < text.size() && !IsSpace(text[i])) ++i;
    if (i > begin) words.emplace_back(begin, i);
  }
  const std::size_t count = lines.size();
  const std::size_t n = words.size();
  if (n < count) return;  // a word broken inside: keep those lines
  const auto width = [&](std::size_t first, std::size_t last) {
    float w = 0.0f;
    const std::size_t end = words[last].second;
    for (std::size_t i = words[first].first; i < end; ++i) w += Advance(font, scale, text[i], i + 1 < end ? text[i + 1] : 0);
    return w;
  };
  // The same number of lines, with the least sum of squared room left on each: the words spread
  // evenly, and no word is left alone at the end. cost[k][j]: the first j words on k lines.
  constexpr float NONE = 1e30f;
  std::vector<std::vector<float>> cost(count + 1, std::vector<float>(n + 1, NONE));
  std::vector<std::vector<std::size_t>> from(count + 1, std::vector<std::size_t>(n + 1, 0));
  cost[0][0] = 0.0f;
  for (std::size_t k = 1; k <= count; ++k) {
    // Starting at k gives every line at least one word. The last of the k lines holds words i to j
    // - 1, so for k = 2 and j = 3, i takes the values 2 and 1.
    for (std::size_t j = k; j <= n; ++j) {
      for (std::size_t i = j; i-- > k - 1;) {
        if (cost[k - 1][i] >= NONE) continue;
        const float w = width(i, j - 1);
        if (w > maxWidth) break;  // fewer words on this line only get wider going left
        const float room = maxWidth - w;
        // With glyphs 10 wide and a limit of 80, "aa bb cc dd" first breaks after cc, at a cost of
        // 0 + 60 * 60 = 3600. Breaking after bb leaves 30 on both lines and costs 1800, so it
        // wins.
        if (cost[k - 1][i] + room * room < cost[k][j]) {
          cost[k][j] = cost[k - 1][i] + room * room;
          from[k][j] = i;
        }
      }
    }
  }
  // A word wider than maxWidth fits on no line, which leaves no finite cost; the lines broken
  // inside the word are kept.
  if (cost[count][n] >= NONE) return;
  std::vector<Line> balanced(count);
  // Walks back from the last line. The step reads from[k][j] before k is lowered, because the
  // entry belongs to the line just filled in.
  for (std::size_t k = count, j = n; k > 0; j = from[k][j], --k) {
    const std::size_t i = from[k][j];
    balanced[k - 1] = {words[i].first, words[j - 1].second, width(i, j - 1)};
  }
  lines.swap(balanced);
}

bool TextMetrics::Fits(const Font& font, int pixelSize, const std::u32string& text, float width, float height, bool wrap) const {
  const float scale = Scale(font, pixelSize);
  std::vector<Line> lines;
  BreakLines(font, scale, text, width, wrap, lines);
  // Half a pixel of tolerance, here and for the width, keeps rounding from rejecting a text that
  // just fits.
  if (static_cast<float>(lines.size()) * LineHeight(font, scale) > height + 0.5f) return false;
  return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= width + 0.5f; });
}

TextMetrics::Layout TextMetrics::LayOut(const std::u32string& text, const TextStyle& style, float width, float height) const {
  Layout layout;
  const Font* font = FontFor(style.bold);
  if (!font || text.empty()) return layout;
  int size = std::clamp(static_cast<int>(std::lround(style.pixelSize)), 1, MAX_PIXEL_SIZE);
  // Searches by halving for the largest size that fits, taking it that a smaller size fits
  // wherever a larger one does. With a minimum of 10 and a size of 34 it tries 21 first, then 27
  // if that fits. If nothing fits, best remains the minimum.
  if (style.bestFit && !Fits(*font, size, text, width, height, style.wrap)) {
    int low = std::clamp(static_cast<int>(std::lround(style.minPixelSize)), 1, size);
    int high = size - 1;
    int best = low;
    while (low <= high) {
      const int middle = (low + high) / 2;
      if (Fits(*font, middle, text, width, height, style.wrap)) {
        best = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    size = best;
  }
  layout.pixelSize = size;
  // Tested again, because the minimum may have been chosen without fitting.
  layout.fits = Fits(*font, size, text, width, height, style.wrap);
  const float scale = Scale(*font, size);
  // Balancing keeps the number of lines, so the height that Fits accepted still holds.
  BreakBalancedLines(*font, scale, text, width, style.wrap, layout.lines);
  layout.lineHeight = LineHeight(*font, scale);
  const float total = layout.lineHeight * static_cast<float>(layout.lines.size());
  // The arithmetic relies on the alignment values running row by row, three to a row: 5 gives
  // column 2 and row 1, the middle right.
  const int anchor = static_cast<int>(style.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  // Too tall a block gets a negative top and spills equally at both ends: 120 in a height of 100
  // starts at -10.
  if (row == 1) layout.top = (height - total) * 0.5f;
  if (row == 2) layout.top = height - total;
  // Both start at the opposite edge, so that the lines pull them out to the extent they cover.
  float left = width, right = 0.0f;
  for (const Line& line : layout.lines) {
    float pen = 0.0f;
    if (column == 1) pen = (width - line.width) * 0.5f;
    if (column == 2) pen = width - line.width;
    left = std::min(left, pen);
    right = std::max(right, pen + line.width);
  }
  layout.ink = {left, layout.top, std::max(0.0f, right - left), total};
  return layout;
}

// Measures at the style's full size, without the shrinking of bestFit. Plain breaking is enough,
// since balancing would give the same number of lines.
float TextMetrics::NeededHeight(const std::u32string& text, const TextStyle& style, float width) const {
  const Font* font = FontFor(style.bold);
  if (!font || text.empty()) return 0.0f;
  const int size = std::clamp(static_cast<int>(std::lround(style.pixelSize)), 1, MAX_PIXEL_SIZE);
  const float scale = Scale(*font, size);
  std::vector<Line> lines;
  BreakLines(*font, scale, text, width, style.wrap, lines);
  return static_cast<float>(lines.size()) * LineHeight(*font, scale);
}

}  // namespace engine
