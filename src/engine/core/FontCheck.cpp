/*
 * Decides whether a TrueType file can be given to the rasterizer, by walking the tables the
 * rasterizer reads and testing the offsets, counts and glyph numbers in them. The directory comes
 * first and yields a Bytes range for each table; the header check then stores the glyph count and
 * the offset format that the later checks rely on. The first problem is thrown as a FontProblem
 * and ends the walk, and IsUsableFont turns it into false and a message.
 */
#include "engine/core/FontCheck.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace engine {

namespace {

// A type of its own, so IsUsableFont catches findings about the font while other exceptions, such
// as running out of memory, pass through.
struct FontProblem : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A range of the file; every read is checked against its end.
struct Bytes {
  const unsigned char* data = nullptr;
  std::size_t size = 0;

  void Need(std::uint64_t offset, std::uint64_t length, const char* what) const {
    // The length is compared with what remains after the offset, because offset + length could
    // wrap around. With size 100, offset 96 and length 4 pass and length 5 fails; the first test
    // keeps size - offset from going below zero.
    if (offset > size || length > size - offset) throw FontProblem(std::string(what) + " lies outside the file");
  }
  std::uint16_t U16(std::uint64_t offset, const char* what) const {
    Need(offset, 2, what);
    // Font files store the high byte first: bytes 01 02 give 258.
    return static_cast<std::uint16_t>(data[offset] << 8 | data[offset + 1]);
  }
  std::int16_t S16(std::uint64_t offset, const char* what) const { return static_cast<std::int16_t>(U16(offset, what)); }
  std::uint32_t U32(std::uint64_t offset, const char* what) const {
    Need(offset, 4, what);
    // The casts come before the shifts: a byte would be promoted to int, where 0x80 << 24 does not
    // fit.
    return static_cast<std::uint32_t>(data[offset]) << 24 | static_cast<std::uint32_t>(data[offset + 1]) << 16 |
           static_cast<std::uint32_t>(data[offset + 2]) << 8 | data[offset + 3];
  }
  Bytes Sub(std::uint64_t offset, std::uint64_t length, const char* what) const {
    Need(offset, length, what);
    // The new range points into the same memory and owns nothing, so the file's buffer must
    // outlive it; offsets inside it start again at 0.
    return {data + offset, static_cast<std::size_t>(length)};
  }
  // For an offset past the end, size - offset would wrap to a huge number, so a length of 1 is
  // passed and Need throws. An offset exactly at the end gives an empty range, whose first read
  // throws.
  Bytes From(std::uint64_t offset, const char* what) const { return Sub(offset, offset <= size ? size - offset : 1, what); }
};

// Composite glyphs may nest this deep; the rasterizer follows them by recursion.
constexpr int MAX_COMPOSITE_DEPTH = 8;
// Table entries the check looks at, at most (a real font needs well under a million).
constexpr std::uint64_t CHECK_BUDGET = 20'000'000;

class FontReader {
 public:
  explicit FontReader(Bytes file) : file(file) {}

  void Check() {
    ReadDirectory();
    CheckHeader();
    CheckMetrics();
    CheckGlyphIndex();
    // 0 means not checked yet. The list is shared by the whole loop, so a part that many composite
    // glyphs use is walked once.
    std::vector<std::uint8_t> heights(numGlyphs, 0);
    for (std::uint32_t glyph = 0; glyph < numGlyphs; ++glyph) CheckGlyph(glyph, heights);
    CheckCharacterMap();
    // An optional table that is absent has null data and is skipped.
    if (kern.data) CheckKerning();
    if (gpos.data) CheckPairPositioning();
  }

 private:
  Bytes Table(const char* tag, bool required) {
    for (std::uint32_t i = 0; i < numTables; ++i) {
      // The directory starts after a 12-byte header, with 16 bytes a record: the tag first, the
      // offset at 8, the length at 12. The comparison below reads memory directly, which relies on
      // ReadDirectory having checked the whole directory before it calls Table.
      const std::uint64_t record = 12 + 16 * std::uint64_t{i};
      if (std::memcmp(file.data + record, tag, 4) != 0) continue;
      return file.Sub(file.U32(record + 8, "a table record"), file.U32(record + 12, "a table record"), tag);
    }
    if (required) throw FontProblem(std::string("the '") + tag + "' table is missing");
    return {};
  }

  void ReadDirectory() {
    const std::uint32_t version = file.U32(0, "the header");
    if (version == 0x4F54544F) throw FontProblem("CFF outlines are not supported");
    if (version != 0x00010000 && version != 0x74727565) throw FontProblem("not a TrueType font");
    numTables = file.U16(4, "the header");
    // With 10 tables the file must hold at least 12 + 160 = 172 bytes.
    file.Need(12, 16 * std::uint64_t{numTables}, "the table directory");
    // Tables the rasterizer never reads must fit too: a file cut short is damaged all the same.
    for (std::uint32_t i = 0; i < numTables; ++i) {
      const std::uint64_t record = 12 + 16 * std::uint64_t{i};
      file.Need(file.U32(record + 8, "a table record"), file.U32(record + 12, "a table record"), "a table");
    }
    head = Table("head", true);
    hhea = Table("hhea", true);
    hmtx = Table("hmtx", true);
    maxp = Table("maxp", true);
    cmap = Table("cmap", true);
    loca = Table("loca", true);
    glyf = Table("glyf", true);
    kern = Table("kern", false);
    gpos = Table("GPOS", false);
  }

  void CheckHeader() {
    // Covers the fixed part of the table in one go, including the fields read below at 18 and 50.
    head.Need(0, 54, "the 'head' table");
    const std::uint16_t unitsPerEm = head.U16(18, "head");
    if (unitsPerEm < 16 || unitsPerEm > 16384) throw FontProblem("the units per em are out of range");
    // 0 means 2-byte entries in 'loca', 1 means 4-byte entries; GlyphOffset picks its reading by
    // this.
    longOffsets = head.S16(50, "head");
    if (longOffsets != 0 && longOffsets != 1) throw FontProblem("the glyph index format is unknown");
    numGlyphs = maxp.U16(4, "maxp");
    if (numGlyphs == 0) throw FontProblem("the font has no glyphs");
  }

  void CheckMetrics() {
    hhea.Need(0, 36, "the 'hhea' table");
    const std::uint32_t longMetrics = hhea.U16(34, "hhea");
    // Also keeps numGlyphs - longMetrics below from wrapping.
    if (longMetrics == 0 || longMetrics > numGlyphs) throw FontProblem("the count of glyph metrics is wrong");
    // The first longMetrics glyphs have 4 bytes each and the rest 2: 10 glyphs with 3 long metrics
    // need 12 + 14 = 26 bytes.
    hmtx.Need(0, 4 * std::uint64_t{longMetrics} + 2 * std::uint64_t{numGlyphs - longMetrics}, "the glyph metrics");
  }

  std::uint64_t GlyphOffset(std::uint32_t glyph) const {
    // The short format stores half the offset, so an entry of 50 means byte 100.
    return longOffsets ? loca.U32(4 * std::uint64_t{glyph}, "loca") : 2 * std::uint64_t{loca.U16(2 * std::uint64_t{glyph}, "loca")};
  }

  void CheckGlyphIndex() {
    std::uint64_t previous = 0;
    // Runs one past the last glyph, because a glyph ends where the next begins: 3 glyphs need 4
    // offsets.
    for (std::uint32_t glyph = 0; glyph <= numGlyphs; ++glyph) {
      const std::uint64_t offset = GlyphOffset(glyph);
      // Offsets may repeat, which marks a glyph without an outline, but may not fall: CheckGlyph
      // subtracts neighbours and counts on the result not wrapping.
      if (offset < previous || offset > glyf.size) throw FontProblem("the glyph index points outside the outlines");
      previous = offset;
    }
  }

  // Returns how deep the glyph's composite parts nest (1 for an outline of its own).
  int CheckGlyph(std::uint32_t glyph, std::vector<std::uint8_t>& heights) {
    constexpr std::uint8_t VISITING = 255;
    // The mark is set before the parts are followed, so a part that leads back to this glyph finds
    // it here instead of recursing without end.
    if (heights[glyph] == VISITING) throw FontProblem("a composite glyph is built from itself");
    if (heights[glyph] != 0) return heights[glyph];
    heights[glyph] = VISITING;
    const std::uint64_t begin = GlyphOffset(glyph);
    const Bytes outline = glyf.Sub(begin, GlyphOffset(glyph + 1) - begin, "a glyph");
    int height = 1;
    // An empty outline, such as a space, is valid and keeps height 1.
    if (outline.size > 0) {
      outline.Need(0, 10, "a glyph's box");
      const std::int16_t contours = outline.S16(0, "a glyph");
      if (contours >= 0) {
        CheckSimpleGlyph(outline, static_cast<std::uint32_t>(contours));
      } else {
        // A composite of plain outlines has height 2, and a composite that uses it has height 3.
        height = 1 + CheckCompositeGlyph(outline, heights);
      }
    }
    if (height > MAX_COMPOSITE_DEPTH) throw FontProblem("composite glyphs nest too deep");
    heights[glyph] = static_cast<std::uint8_t>(height);
    return height;
  }

  static void CheckSimpleGlyph(const Bytes& outline, std::uint32_t contours) {
    if (contours == 0) return;
    // The end points of the contours take 2 bytes each after the 10-byte box, and the length of
    // the instructions follows them. For 2 contours that length is at 14 and the last end point at
    // 12; an end point of 7 means 8 points, as they are numbered from 0.
    const std::uint64_t instructions = 10 + 2 * std::uint64_t{contours};
    const std::uint32_t points = 1u + outline.U16(instructions - 2, "a glyph's contours");
    std::uint64_t at = instructions + 2 + outline.U16(instructions, "a glyph's instructions");
    // Flags, with repeats, then the x and y coordinates, whose sizes the flags give.
    std::uint64_t coordinateBytes = 0;
    for (std::uint32_t point = 0; point < points;) {
      const std::uint8_t flags = outline.Sub(at++, 1, "a glyph's flags").data[0];
      std::uint32_t count = 1;
      // Bit 8 says that the next byte counts further points with the same flags: a 3 there covers
      // 4 points in all.
      if (flags & 8) count += outline.Sub(at++, 1, "a glyph's flags").data[0];
      count = std::min(count, points - point);  // a repeat past the last point is not read
      // Bit 2 gives x one byte; without it, bit 16 means x is unchanged and takes none, and
      // otherwise it takes two. Bits 4 and 32 do the same for y, so flags of 34 (2 + 32) cost 1 +
      // 0 bytes a point and flags of 1 cost 4.
      const std::uint64_t x = (flags & 2) ? 1 : (flags & 16) ? 0 : 2;
      const std::uint64_t y = (flags & 4) ? 1 : (flags & 32) ? 0 : 2;
      coordinateBytes += (x + y) * count;
      point += count;
    }
    outline.Need(at, coordinateBytes, "a glyph's points");
  }

  // Returns the deepest nesting of the parts.
  int CheckCompositeGlyph(const Bytes& outline, std::vector<std::uint8_t>& heights) {
    std::uint64_t at = 10;
    int deepest = 0;
    for (bool more = true; more;) {
      const std::uint16_t flags = outline.U16(at, "a composite glyph");
      const std::uint16_t part = outline.U16(at + 2, "a composite glyph");
      // A part takes 4 bytes for its flags and glyph number, then 4 or 2 for its placement, then
      // 0, 2, 4 or 8 for its scaling. With flags 0x21 it takes 8 bytes and, by bit 0x20, another
      // part follows.
      at += 4 + ((flags & 1) ? 4 : 2);
      at += (flags & 8) ? 2 : (flags & 0x40) ? 4 : (flags & 0x80) ? 8 : 0;
      // Since at grows by 6 or more each time round, this bound also ends a list whose last part
      // never clears the continue bit.
      outline.Need(0, at, "a composite glyph");
      // Must come before CheckGlyph, which uses the number as an index into heights without
      // testing it.
      if (part >= numGlyphs) throw FontProblem("a composite glyph names a missing glyph");
      deepest = std::max(deepest, CheckGlyph(part, heights));
      more = flags & 0x20;
    }
    return deepest;
  }

  // A file made to take hours to check is as unusable as a damaged one.
  void Spend(std::uint64_t steps) const {
    // Tested before the subtraction, because budget is unsigned and would wrap. The character map
    // and pair positioning checks draw on the same sum for the whole font.
    if (steps > budget) throw FontProblem("the font's tables are too large to check");
    budget -= steps;
  }

  void CheckGlyphId(std::uint32_t glyph) const {
    if (glyph >= numGlyphs) throw FontProblem("the character map names a missing glyph");
  }

  void CheckCharacterMap() {
    const std::uint32_t subtables = cmap.U16(2, "cmap");
    for (std::uint32_t i = 0; i < subtables; ++i) {
      Spend(1);
      // Records of 8 bytes start at byte 4: the platform comes first, and the map's offset from
      // the start of 'cmap' is 4 bytes further on.
      const std::uint16_t platform = cmap.U16(4 + 8 * std::uint64_t{i}, "cmap");
      if (platform != 0 && platform != 3) continue;  // the rasterizer reads only Unicode maps
      // The map's own length field is not consulted: its range runs to the end of 'cmap'.
      CheckMap(cmap.From(cmap.U32(8 + 8 * std::uint64_t{i}, "cmap"), "a character map"));
    }
  }

  void CheckMap(const Bytes& map) const {
    switch (map.U16(0, "a character map")) {
      case 0:
        // Format 0 has one byte per character code, for 256 codes after a 6-byte header.
        for (std::uint64_t code = 0; code < 256; ++code) CheckGlyphId(map.Sub(6 + code, 1, "a character map").data[0]);
        return;
      case 4: return CheckSegmentMap(map);
      case 6: {
        // Format 6 lists glyphs for a run of consecutive codes. Which codes they are does not
        // matter here, as just the glyph numbers are checked.
        const std::uint32_t count = map.U16(8, "a character map");
        for (std::uint32_t k = 0; k < count; ++k) CheckGlyphId(map.U16(10 + 2 * std::uint64_t{k}, "a character map"));
        return;
      }
      case 12:
      case 13: {
        const std::uint32_t groups = map.U32(12, "a character map");
        // Establishes that the groups are really present before the loop, so a false count cannot
        // make it longer than the file allows.
        map.Need(16, 12 * std::uint64_t{groups}, "a character map");
        for (std::uint64_t k = 0; k < groups; ++k) {
          const std::uint64_t group = 16 + 12 * k;
          const std::uint32_t first = map.U32(group, "cmap"), last = map.U32(group + 4, "cmap"), glyph = map.U32(group + 8, "cmap");
          if (last < first) throw FontProblem("a character map group is reversed");
          // A format 12 group maps its codes to consecutive glyphs; a format 13 group to one.
          const std::uint64_t highest = map.U16(0, "cmap") == 12 ? std::uint64_t{glyph} + (last - first) : glyph;
          // Codes 65 to 90 starting at glyph 10 reach glyph 35 in format 12 and stay at 10 in
          // format 13. As the glyphs of a group rise, testing the highest covers them all; the sum
          // is 64 bits wide, so it cannot wrap.
          if (highest >= numGlyphs) throw FontProblem("the character map names a missing glyph");
        }
        return;
      }
      default:
        throw FontProblem("a character map has an unknown format");
    }
  }

  void CheckSegmentMap(const Bytes& map) const {
    // The table stores twice the number of segments.
    const std::uint32_t segments = map.U16(6, "a character map") / 2u;
    if (segments == 0) throw FontProblem("a character map has no segments");
    // The rasterizer's binary search follows the search fields: they must be the ones the
    // segment count gives.
    std::uint32_t searchRange = 2;
    int selector = 0;
    while (searchRange * 2 <= segments * 2) searchRange *= 2, ++selector;
    // searchRange is twice the largest power of two that fits the segment count, and selector is
    // that power's exponent. For 5 segments they are 8 and 2, and the third field is 10 - 8 = 2.
    if (map.U16(8, "cmap") != searchRange || map.U16(10, "cmap") != selector || map.U16(12, "cmap") != 2 * segments - searchRange) {
      throw FontProblem("a character map's search fields are wrong");
    }
    // Four arrays with 2 bytes a segment follow the 14-byte header, with 2 spare bytes after the
    // first. For 5 segments they start at 14, 26, 36 and 46, and the last ends at 56.
    const std::uint64_t ends = 14, starts = ends + 2 * std::uint64_t{segments} + 2, deltas = starts + 2 * std::uint64_t{segments},
                        ranges = deltas + 2 * std::uint64_t{segments};
    map.Need(0, ranges + 2 * std::uint64_t{segments}, "a character map");
    // Starts below 0 so that a first segment may begin and end at code 0.
    std::int64_t previousEnd = -1;
    for (std::uint32_t s = 0; s < segments; ++s) {
      const std::uint32_t end = map.U16(ends + 2 * s, "cmap"), start = map.U16(starts + 2 * s, "cmap");
      // The ends must rise strictly, since a binary search over them picks the segment.
      if (static_cast<std::int64_t>(end) <= previousEnd) throw FontProblem("a character map's segments are out of order");
      if (start <= end && static_cast<std::int64_t>(start) <= previousEnd) throw FontProblem("a character map's segments overlap");
      previousEnd = end;
      const std::uint16_t delta = map.U16(deltas + 2 * s, "cmap");
      const std::uint64_t rangeAt = ranges + 2 * s;
      const std::uint16_t rangeOffset = map.U16(rangeAt, "cmap");
      if (end < start) continue;  // never matched
      // Comes after the test for an empty segment, for which end - start + 1 could wrap to a huge
      // cost.
      Spend(end - start + 1);
      for (std::uint32_t code = start; code <= end; ++code) {
        // Without a range offset the sum wraps at 16 bits: code 65 with delta 65500 gives 65565,
        // which is glyph 29. Otherwise the offset counts from its own place in the table: at byte
        // 46 with offset 4, the segment's second code reads bytes 52 and 53.
        const std::uint32_t glyph = rangeOffset == 0 ? (code + delta) & 0xFFFF
                                                     : map.U16(rangeAt + rangeOffset + 2 * std::uint64_t{code - start}, "cmap");
        CheckGlyphId(glyph);
      }
    }
  }

  void CheckKerning() const {
    if (kern.U16(2, "kern") == 0) return;
    const std::uint16_t coverage = kern.U16(8, "kern");
    if (coverage != 1) return;  // only a horizontal first table is read
    // The pairs take 6 bytes each from byte 18: 100 pairs need 618 bytes.
    kern.Need(18, 6 * std::uint64_t{kern.U16(10, "kern")}, "the kerning pairs");
  }

  // The largest coverage index a coverage table can give, or -1 when it covers nothing.
  std::int64_t MaxCoverageIndex(const Bytes& coverage) const {
    const std::uint16_t format = coverage.U16(0, "a coverage table");
    const std::uint32_t count = coverage.U16(2, "a coverage table");
    Spend(count);
    if (format == 1) {
      coverage.Need(4, 2 * std::uint64_t{count}, "a coverage table");
      // Format 1 lists glyphs, and a glyph's index is its place in the list: 5 glyphs give at most
      // 4, an empty list gives -1.
      return std::int64_t{count} - 1;
    }
    if (format != 2) return -1;
    coverage.Need(4, 6 * std::uint64_t{count}, "a coverage table");
    std::int64_t highest = -1;
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint64_t range = 4 + 6 * std::uint64_t{k};
      const std::int64_t first = coverage.U16(range, "cov"), last = coverage.U16(range + 2, "cov"), index = coverage.U16(range + 4, "cov");
      // Format 2 gives the index of each range's first glyph and counts up from there: glyphs 10
      // to 14 starting at index 3 reach 7. A reversed range covers nothing and is passed over.
      if (last >= first) highest = std::max(highest, index + last - first);
    }
    return highest;
  }

  static void CheckClassTable(const Bytes& classes) {
    const std::uint16_t format = classes.U16(0, "a class table");
    // Format 1 holds one 2-byte class per glyph from byte 6; format 2, below, holds 6-byte ranges
    // from byte 4. Other formats are let through unexamined.
    if (format == 1) classes.Need(6, 2 * std::uint64_t{classes.U16(4, "a class table")}, "a class table");
    if (format == 2) classes.Need(4, 6 * std::uint64_t{classes.U16(2, "a class table")}, "a class table");
  }

  void CheckPairPositioning() const {
    if (gpos.U16(0, "GPOS") != 1 || gpos.U16(2, "GPOS") != 0) return;  // other versions are not read
    // Each offset in 'GPOS' counts from the structure that holds it, hence the nested ranges: the
    // table, a lookup list, a lookup, a pair subtable, its coverage.
    const Bytes lookups = gpos.From(gpos.U16(8, "GPOS"), "the positioning lookups");
    const std::uint32_t lookupCount = lookups.U16(0, "GPOS");
    for (std::uint32_t i = 0; i < lookupCount; ++i) {
      Spend(1);
      const Bytes lookup = lookups.From(lookups.U16(2 + 2 * std::uint64_t{i}, "GPOS"), "a positioning lookup");
      if (lookup.U16(0, "GPOS") != 2) continue;  // only pair adjustments are read
      const std::uint32_t subtables = lookup.U16(4, "GPOS");
      for (std::uint32_t k = 0; k < subtables; ++k) {
        // Many entries may point at the same bytes, so the file's size does not limit the work;
        // the budget does.
        Spend(1);
        CheckPairSubtable(lookup.From(lookup.U16(6 + 2 * std::uint64_t{k}, "GPOS"), "a pair adjustment"));
      }
    }
  }

  void CheckPairSubtable(const Bytes& table) const {
    const std::uint16_t format = table.U16(0, "GPOS");
    const std::int64_t highest = MaxCoverageIndex(table.From(table.U16(2, "GPOS"), "a coverage table"));
    // The sizes below hold for just these two value formats: 4 bytes for a pair in a pair set, 2
    // for a cell in the class table.
    if (highest < 0 || table.U16(4, "GPOS") != 4 || table.U16(6, "GPOS") != 0) return;  // nothing else is read
    if (format == 1) {
      // The pair set of every index the coverage can give is read before its count is checked.
      const std::uint32_t pairSets = table.U16(8, "GPOS");
      Spend(static_cast<std::uint64_t>(highest) + 1);
      for (std::int64_t index = 0; index <= highest; ++index) {
        const Bytes pairs = table.From(table.U16(10 + 2 * static_cast<std::uint64_t>(index), "a pair set"), "a pair set");
        const std::uint32_t count = pairs.U16(0, "a pair set");
        // With 3 pair sets and a highest index of 4, indices 3 and 4 must still have a readable
        // offset and count, but their pairs are not required.
        if (index < pairSets) pairs.Need(2, 4 * std::uint64_t{count}, "a pair set");
      }
    } else if (format == 2) {
      CheckClassTable(table.From(table.U16(8, "GPOS"), "a class table"));
      CheckClassTable(table.From(table.U16(10, "GPOS"), "a class table"));
      // One 2-byte value for each pair of classes: 10 by 20 classes need 400 bytes from byte 16.
      // Starting from a 64-bit 2 keeps the product from overflowing.
      table.Need(16, 2 * std::uint64_t{table.U16(12, "GPOS")} * table.U16(14, "GPOS"), "the class pairs");
    }
  }

  Bytes file;
  std::uint32_t numTables = 0;
  Bytes head, hhea, hmtx, maxp, cmap, loca, glyf, kern, gpos;
  std::uint32_t numGlyphs = 0;
  int longOffsets = 0;
  // Mutable so that the const checks can draw on it; a FontReader therefore serves for one Check,
  // as nothing refills it.
  mutable std::uint64_t budget = CHECK_BUDGET;
};

}  // namespace

// problem is written on failure and left as it was on success. An empty file is reported as
// unusable, because the first header read already throws.
bool IsUsableFont(const unsigned char* data, std::size_t size, std::string& problem) {
  try {
    FontReader({data, size}).Check();
    return true;
  } catch (const FontProblem& fault) {
    problem = fault.what();
    return false;
  }
}

}  // namespace engine
