#include "engine/sdl/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <stb_truetype.h>

#include "platform/Log.h"

namespace engine::sdl {

namespace {

constexpr int GLYPH_PADDING = 1;
constexpr int MAX_OUTLINE = 16;

// Newlines are left out because BreakLines handles them itself. A no-break space is not listed
// either, so a line never breaks at one.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t'; }

}  // namespace

TextRenderer::TextRenderer() = default;
TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(const std::string& assetDir) {
  metrics.Open(assetDir, "FrontEnd");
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
  return metrics.HasFonts();
}

void TextRenderer::Close() {
  if (atlas) glDeleteTextures(1, &atlas);
  atlas = 0;
  glyphs.clear();
  metrics.Close();
}

bool TextRenderer::HasFonts() const { return metrics.HasFonts(); }

// The texels are left as they are; later uploads overwrite them. Every glyph position handed out
// before this call becomes meaningless.
void TextRenderer::ClearAtlas() {
  glyphs.clear();
  shelfX = shelfY = shelfHeight = 0;
  ++generation;
}

// Fills the atlas in shelves, left to right and then downwards. x and y are written only on
// success.
bool TextRenderer::Pack(int width, int height, int& x, int& y) {
  const int w = width + GLYPH_PADDING, h = height + GLYPH_PADDING;
  if (w > ATLAS_SIZE || h > ATLAS_SIZE) return false;
  // The new shelf starts below the tallest glyph of the current one. That one can still grow
  // taller while it is being filled, as nothing lies beneath it yet.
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
  const std::uint64_t key = (static_cast<std::uint64_t>(TextMetrics::Index(font)) << 56) | (static_cast<std::uint64_t>(outline) << 48) |
                            (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
  auto found = glyphs.find(key);
  if (found != glyphs.end()) return found->second;
  const float scale = TextMetrics::Scale(font, pixelSize);
  const stbtt_fontinfo& info = TextMetrics::Info(font);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetCodepointBitmapBox(&info, static_cast<int>(codepoint), scale, scale, &x0, &y0, &x1, &y1);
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
    stbtt_MakeCodepointBitmap(&info, scratch.data(), coreWidth, coreHeight, coreWidth, scale, scale,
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

float TextRenderer::Layout(std::string_view utf8, const TextStyle& style, const Rect& rect, std::vector<GlyphQuad>& out) {
  // The list may already hold quads of other texts; a second pass drops only those added from here
  // on.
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
  const Font* font = metrics.FontFor(style.bold);
  if (!font || utf8.empty()) return 0.0f;
  const std::u32string text = DecodeUtf8(utf8);
  const TextMetrics::Layout layout = metrics.LayOut(text, style, rect.width, rect.height);
  const int size = layout.pixelSize;
  const float scale = TextMetrics::Scale(*font, size);
  const int column = static_cast<int>(style.alignment) % 3;  // left, centre, right
  for (std::size_t k = 0; k < layout.lines.size(); ++k) {
    const TextMetrics::Line& line = layout.lines[k];
    const float baseline =
        std::round(rect.y + layout.top + layout.lineHeight * static_cast<float>(k) + TextMetrics::Ascent(*font, scale));
    float pen = rect.x;
    if (column == 1) pen = rect.x + (rect.width - line.width) * 0.5f;
    if (column == 2) pen = rect.x + rect.width - line.width;
    pen = std::round(pen);
    for (std::size_t i = line.begin; i < line.end; ++i) {
      const char32_t c = text[i];
      if (!IsSpace(c)) {
        const Glyph glyph = GetGlyph(*font, size, c, 0);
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
            const Glyph grown = GetGlyph(*font, size, c, style.outlinePixels);
            place(grown, quad.outlineScreen, quad.outlineUvTopLeft, quad.outlineUvBottomRight);
          }
          out.push_back(quad);
        }
      }
      pen += TextMetrics::Advance(*font, scale, c, i + 1 < line.end ? text[i + 1] : 0);
    }
  }
  return static_cast<float>(size);
}

}  // namespace engine::sdl
