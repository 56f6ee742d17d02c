#include "engine/sdl/TextRenderer.h"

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
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

#include "engine/sdl/FontCheck.h"
#include "platform/Log.h"

namespace engine::sdl {

namespace {

constexpr int GLYPH_PADDING = 1;
constexpr int MAX_PIXEL_SIZE = 512;
constexpr int MAX_OUTLINE = 16;
constexpr char32_t REPLACEMENT = 0xFFFD;

// Reads the file; empty when it is missing, unreadable or not a regular file (a pipe would block).
std::vector<unsigned char> LoadFile(const std::string& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return {};
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  // Read at its size at once: a font grown byte by byte would take twice its size at the peak.
  const auto size = std::filesystem::file_size(path, error);
  if (error) return {};
  std::vector<unsigned char> bytes(static_cast<std::size_t>(size));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return {};
  return bytes;
}

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

struct TextRenderer::Font {
  std::vector<unsigned char> data;
  stbtt_fontinfo info{};
  int ascent = 0, descent = 0, lineGap = 0;
  int index = 0;
  mutable std::unordered_map<char32_t, int> advances;

  // Returns what is wrong with the file, or an empty text once the font is ready.
  std::string Load(const std::string& path, int fontIndex) {
    index = fontIndex;
    data = LoadFile(path);
    if (data.empty()) return "missing";
    std::string problem;
    if (!IsUsableFont(data.data(), data.size(), problem)) return "not a usable font: " + problem;
    if (!stbtt_InitFont(&info, data.data(), 0)) return "not a usable font";
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
    return {};
  }
  float Scale(int pixelSize) const { return stbtt_ScaleForMappingEmToPixels(&info, static_cast<float>(pixelSize)); }
  float LineHeight(float scale) const { return static_cast<float>(ascent - descent + lineGap) * scale; }
  int AdvanceUnits(char32_t c) const {
    auto found = advances.find(c);
    if (found != advances.end()) return found->second;
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info, static_cast<int>(c), &advance, &bearing);
    advances.emplace(c, advance);
    return advance;
  }
};

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(const std::string& assetDir) {
  // A damaged font is treated like a missing one.
  regular = std::make_unique<Font>();
  if (const std::string problem = regular->Load(assetDir + "/DejaVuSans.ttf", 0); !problem.empty()) {
    Log::Error("FrontEnd: no font at " + assetDir + "/DejaVuSans.ttf (" + problem + "); the interface shows no text");
    regular.reset();
  }
  boldFont = std::make_unique<Font>();
  if (const std::string problem = boldFont->Load(assetDir + "/DejaVuSans-Bold.ttf", 1); !problem.empty()) {
    if (regular) Log::Warning("FrontEnd: no bold font in " + assetDir + " (" + problem + "); bold text uses the regular font");
    boldFont.reset();
  }
  glGenTextures(1, &atlas);
  glBindTexture(GL_TEXTURE_2D, atlas);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
  // Cleared where it is, rather than from 4 MB of zeros made for the upload.
  GLuint clearing = 0;
  glGenFramebuffers(1, &clearing);
  glBindFramebuffer(GL_FRAMEBUFFER, clearing);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, atlas, 0);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glDeleteFramebuffers(1, &clearing);
  // Glyphs are drawn at their rasterized size on whole pixels, so nearest sampling is exact.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ClearAtlas();
  return regular != nullptr;
}

void TextRenderer::Close() {
  if (atlas) glDeleteTextures(1, &atlas);
  atlas = 0;
  glyphs.clear();
  regular.reset();
  boldFont.reset();
}

bool TextRenderer::HasFonts() const { return regular != nullptr; }

std::u32string TextRenderer::DecodeUtf8(std::string_view text) {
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
      ++i;
      continue;
    }
    out.push_back(c);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

void TextRenderer::ClearAtlas() {
  glyphs.clear();
  shelfX = shelfY = shelfHeight = 0;
  ++generation;
}

bool TextRenderer::Pack(int width, int height, int& x, int& y) {
  const int w = width + GLYPH_PADDING, h = height + GLYPH_PADDING;
  if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
  if (shelfX + w > ATLAS_SIZE) {
    shelfY += shelfHeight;
    shelfX = 0;
    shelfHeight = 0;
  }
  if (shelfY + h > ATLAS_SIZE) return false;
  x = shelfX;
  y = shelfY;
  shelfX += w;
  shelfHeight = std::max(shelfHeight, h);
  return true;
}

const TextRenderer::Glyph& TextRenderer::GetGlyph(const Font& font, int pixelSize, char32_t codepoint, int outline) {
  outline = std::clamp(outline, 0, MAX_OUTLINE);
  const std::uint64_t key = (static_cast<std::uint64_t>(font.index) << 56) | (static_cast<std::uint64_t>(outline) << 48) |
                            (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
  auto found = glyphs.find(key);
  if (found != glyphs.end()) return found->second;
  const float scale = font.Scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&font.info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
  Glyph glyph;
  const int coreWidth = std::max(0, x1 - x0), coreHeight = std::max(0, y1 - y0);
  const bool visible = coreWidth > 0 && coreHeight > 0;
  glyph.width = visible ? coreWidth + 2 * outline : 0;
  glyph.height = visible ? coreHeight + 2 * outline : 0;
  glyph.offsetX = x0 - outline;
  glyph.offsetY = y0 - outline;
  if (glyph.width > 0 && glyph.height > 0) {
    if (!Pack(glyph.width, glyph.height, glyph.x, glyph.y)) {
      // The atlas is full: start it afresh; text laid out earlier this frame may flicker once.
      ClearAtlas();
      if (!Pack(glyph.width, glyph.height, glyph.x, glyph.y)) glyph.width = glyph.height = 0;
    }
  }
  if (glyph.width > 0 && glyph.height > 0) {
    scratch.assign(static_cast<std::size_t>(coreWidth) * coreHeight, 0);
    stbtt_MakeCodepointBitmap(&font.info, scratch.data(), coreWidth, coreHeight, coreWidth, scale, scale,
                              static_cast<int>(codepoint));
    if (outline > 0) Dilate(coreWidth, coreHeight, outline);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.width, glyph.height, GL_RED, GL_UNSIGNED_BYTE, scratch.data());
    ++uploads;
  }
  glyph.ready = true;
  return glyphs.emplace(key, glyph).first->second;
}

void TextRenderer::Dilate(int width, int height, int radius) {
  // The outline is the glyph's coverage spread over a disc: each pixel takes the strongest
  // coverage within the radius. Baked once, it costs one quad per glyph when drawn. The disc is
  // a stack of rows, one for each offset dy, as wide as the disc is there: the strongest coverage
  // of every row of the glyph over each half width is found first, growing by one pixel a side
  // from the last, and each pixel then takes the strongest of its disc's rows.
  const int outWidth = width + 2 * radius, outHeight = height + 2 * radius;
  const auto at = [](int row, int column, int rowWidth) { return static_cast<std::size_t>(row) * rowWidth + column; };
  const std::size_t plane = static_cast<std::size_t>(outWidth) * height;
  std::vector<std::uint8_t> spans(plane * static_cast<std::size_t>(radius + 1), 0);
  for (int sy = 0; sy < height; ++sy) {
    for (int x = 0; x < outWidth; ++x) {
      const int sx = x - radius;
      std::uint8_t best = sx >= 0 && sx < width ? scratch[at(sy, sx, width)] : 0;
      spans[at(sy, x, outWidth)] = best;
      for (int half = 1; half <= radius; ++half) {
        if (sx - half >= 0 && sx - half < width) best = std::max(best, scratch[at(sy, sx - half, width)]);
        if (sx + half >= 0 && sx + half < width) best = std::max(best, scratch[at(sy, sx + half, width)]);
        spans[plane * static_cast<std::size_t>(half) + at(sy, x, outWidth)] = best;
      }
    }
  }
  // The disc's half width at each offset: the widest dx with dx * dx + dy * dy <= r * r + r.
  std::vector<int> halfWidth(static_cast<std::size_t>(2 * radius + 1));
  for (int dy = -radius; dy <= radius; ++dy) {
    int half = 0;
    while ((half + 1) * (half + 1) + dy * dy <= radius * radius + radius) ++half;
    halfWidth[static_cast<std::size_t>(dy + radius)] = half;
  }
  std::vector<std::uint8_t> grown(static_cast<std::size_t>(outWidth) * outHeight, 0);
  for (int y = 0; y < outHeight; ++y) {
    for (int x = 0; x < outWidth; ++x) {
      std::uint8_t best = 0;
      for (int dy = -radius; dy <= radius && best < 255; ++dy) {
        const int sy = y - radius + dy;
        if (sy < 0 || sy >= height) continue;
        best = std::max(best, spans[plane * static_cast<std::size_t>(halfWidth[static_cast<std::size_t>(dy + radius)]) + at(sy, x, outWidth)]);
      }
      grown[at(y, x, outWidth)] = best;
    }
  }
  scratch = std::move(grown);
}

float TextRenderer::Advance(const Font& font, float scale, char32_t codepoint, char32_t next) const {
  float advance = static_cast<float>(font.AdvanceUnits(codepoint)) * scale;
  if (next) advance += static_cast<float>(stbtt_GetCodepointKernAdvance(&font.info, static_cast<int>(codepoint), static_cast<int>(next))) * scale;
  return advance;
}

void TextRenderer::BreakLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                              std::vector<Line>& lines) const {
  lines.clear();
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
    if (wrap && !IsSpace(c) && width + advance > maxWidth && i > lineStart) {
      if (lastSpace != std::u32string::npos) {
        lines.push_back({lineStart, lastSpace, measure(lineStart, lastSpace)});
        lineStart = lastSpace + 1;
      } else {
        lines.push_back({lineStart, i, measure(lineStart, i)});
        lineStart = i;
      }
      lastSpace = std::u32string::npos;
      width = measure(lineStart, i);
      for (std::size_t k = i; k > lineStart && IsSpace(text[k - 1]); --k) width += Advance(font, scale, text[k - 1], 0);
    }
    if (IsSpace(c)) lastSpace = i;
    width += advance;
  }
  lines.push_back({lineStart, text.size(), measure(lineStart, text.size())});
}

void TextRenderer::BreakBalancedLines(const Font& font, float scale, const std::u32string& text, float maxWidth, bool wrap,
                                      std::vector<Line>& lines) const {
  BreakLines(font, scale, text, maxWidth, wrap, lines);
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
    for (std::size_t j = k; j <= n; ++j) {
      for (std::size_t i = j; i-- > k - 1;) {
        if (cost[k - 1][i] >= NONE) continue;
        const float w = width(i, j - 1);
        if (w > maxWidth) break;  // fewer words on this line only get wider going left
        const float room = maxWidth - w;
        if (cost[k - 1][i] + room * room < cost[k][j]) {
          cost[k][j] = cost[k - 1][i] + room * room;
          from[k][j] = i;
        }
      }
    }
  }
  if (cost[count][n] >= NONE) return;
  std::vector<Line> balanced(count);
  for (std::size_t k = count, j = n; k > 0; j = from[k][j], --k) {
    const std::size_t i = from[k][j];
    balanced[k - 1] = {words[i].first, words[j - 1].second, width(i, j - 1)};
  }
  lines.swap(balanced);
}

bool TextRenderer::Fits(const Font& font, int pixelSize, const std::u32string& text, const Rect& rect, bool wrap) const {
  const float scale = font.Scale(pixelSize);
  std::vector<Line> lines;
  BreakLines(font, scale, text, rect.width, wrap, lines);
  if (static_cast<float>(lines.size()) * font.LineHeight(scale) > rect.height + 0.5f) return false;
  return std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= rect.width + 0.5f; });
}

float TextRenderer::Layout(std::string_view utf8, const TextStyle& style, const Rect& rect, std::vector<GlyphQuad>& out) {
  const std::size_t first = out.size();
  const unsigned startGeneration = generation;
  const float size = LayoutOnce(utf8, style, rect, out);
  if (generation != startGeneration) {
    // The atlas was cleared half way: lay out again so that every quad points at a live glyph.
    out.resize(first);
    return LayoutOnce(utf8, style, rect, out);
  }
  return size;
}

float TextRenderer::LayoutOnce(std::string_view utf8, const TextStyle& style, const Rect& rect, std::vector<GlyphQuad>& out) {
  if (!regular || utf8.empty()) return 0.0f;
  const Font& font = style.bold && boldFont ? *boldFont : *regular;
  const std::u32string text = DecodeUtf8(utf8);
  int size = std::clamp(static_cast<int>(std::lround(style.pixelSize)), 1, MAX_PIXEL_SIZE);
  if (style.bestFit && !Fits(font, size, text, rect, style.wrap)) {
    int low = std::clamp(static_cast<int>(std::lround(style.minPixelSize)), 1, size);
    int high = size - 1;
    int best = low;
    while (low <= high) {
      const int middle = (low + high) / 2;
      if (Fits(font, middle, text, rect, style.wrap)) {
        best = middle;
        low = middle + 1;
      } else {
        high = middle - 1;
      }
    }
    size = best;
  }
  const float scale = font.Scale(size);
  std::vector<Line> lines;
  BreakBalancedLines(font, scale, text, rect.width, style.wrap, lines);
  const float lineHeight = font.LineHeight(scale);
  const float total = lineHeight * static_cast<float>(lines.size());
  const int anchor = static_cast<int>(style.alignment);
  const int column = anchor % 3;  // left, centre, right
  const int row = anchor / 3;     // upper, middle, lower
  float top = rect.y;
  if (row == 1) top = rect.y + (rect.height - total) * 0.5f;
  if (row == 2) top = rect.y + rect.height - total;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& line = lines[k];
    const float baseline = std::round(top + lineHeight * static_cast<float>(k) + static_cast<float>(font.ascent) * scale);
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) pen = rect.x + rect.width - line.width;
    pen = std::round(pen);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = text[i];
      if (!IsSpace(c)) {
        const Glyph glyph = GetGlyph(font, size, c, 0);
        if (glyph.width > 0) {
          const float inv = 1.0f / static_cast<float>(ATLAS_SIZE);
          const auto place = [&](const Glyph& g, Rect& screen, Vec2& uvTopLeft, Vec2& uvBottomRight) {
            screen = {std::round(pen) + static_cast<float>(g.offsetX), baseline + static_cast<float>(g.offsetY),
                      static_cast<float>(g.width), static_cast<float>(g.height)};
            uvTopLeft = {static_cast<float>(g.x) * inv, static_cast<float>(g.y) * inv};
            uvBottomRight = {static_cast<float>(g.x + g.width) * inv, static_cast<float>(g.y + g.height) * inv};
          };
          GlyphQuad quad;
          place(glyph, quad.screen, quad.uvTopLeft, quad.uvBottomRight);
          if (style.outlinePixels > 0) {
            const Glyph grown = GetGlyph(font, size, c, style.outlinePixels);
            place(grown, quad.outlineScreen, quad.outlineUvTopLeft, quad.outlineUvBottomRight);
          }
          out.push_back(quad);
        }
      }
      pen += Advance(font, scale, c, i + 1 < line.end ? text[i + 1] : 0);
    }
  }
  return static_cast<float>(size);
}

}  // namespace engine::sdl
