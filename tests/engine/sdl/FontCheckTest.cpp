// Damaged fonts: the check refuses them before the rasterizer reads them, and the interface goes on
// without text (one log line) as it does when the font is missing.
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <random>

#include "FrontEndFixture.h"
#include "engine/core/FontCheck.h"
#include "engine/sdl/TextRenderer.h"

namespace {

namespace fs = std::filesystem;
using engine::IsUsableFont;

// A file that cannot be opened gives an empty vector, not an error, so the tests check the size
// first where an empty font would make the result meaningless.
std::vector<unsigned char> ReadFont(const std::string& name) {
  std::ifstream file(std::string(SWERVE_ASSET_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Each call starts from an empty reason and overwrites problem even when the font is usable, so
// text left from an earlier font cannot satisfy a later check.
bool Usable(const std::vector<unsigned char>& font, std::string* problem = nullptr) {
  std::string reason;
  const bool usable = IsUsableFont(font.data(), font.size(), reason);
  if (problem) *problem = reason;
  return usable;
}

// Font files store numbers with the high byte first. Nothing is range-checked: at + 1 must lie
// inside the font, and bits of value above the low 16 are dropped.
void PutU16(std::vector<unsigned char>& font, std::size_t at, unsigned value) {
  font[at] = static_cast<unsigned char>(value >> 8);
  font[at + 1] = static_cast<unsigned char>(value);
}

// The offset of a table in the font, found through its directory.
std::size_t TableOffset(const std::vector<unsigned char>& font, const char* tag) {
  const unsigned tables = font[4] << 8 | font[5];
  for (unsigned i = 0; i < tables; ++i) {
    // The directory follows a 12-byte header in records of 16 bytes: the tag at 0 and the table's
    // offset at 8. Record 2 thus starts at 44 and its offset is read from 52 to 55.
    const std::size_t record = 12 + 16 * i;
    if (std::equal(tag, tag + 4, font.begin() + static_cast<long>(record))) {
      // The top byte is widened before the shift, since a byte of 0x80 or more shifted by 24 would
      // not fit a signed int.
      return static_cast<std::size_t>(font[record + 8]) << 24 | font[record + 9] << 16 | font[record + 10] << 8 | font[record + 11];
    }
  }
  ADD_FAILURE() << "no table " << tag;
  return 0;
}

TEST(FontCheck, TheGameFontsAreUsable) {
  for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
    const std::vector<unsigned char> font = ReadFont(name);
    // A missing or cut asset stops the test here, so it is not mistaken for a good font that the
    // check refused.
    ASSERT_GT(font.size(), 100000u) << name;
    std::string problem;
    EXPECT_TRUE(Usable(font, &problem)) << name << ": " << problem;
  }
}

TEST(FontCheck, DamagedFontsAreRefused) {
  const std::vector<unsigned char> good = ReadFont("DejaVuSans.ttf");
  ASSERT_FALSE(good.empty());
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
  };
  std::vector<Case> cases;
  // The cuts fall from inside the header and directory to just before the end: of 200000 bytes
  // they leave about 20, 2000, 100000, 180000 and 199800.
  for (double share : {0.0001, 0.01, 0.5, 0.9, 0.999}) {
    cases.push_back({"truncated", std::vector<unsigned char>(good.begin(), good.begin() + static_cast<long>(good.size() * share))});
  }
  // The fixed seed gives the same noise on every run, so a failure can be repeated.
  std::mt19937 random(17);
  std::vector<unsigned char> noise(good.size());
  for (auto& byte : noise) byte = static_cast<unsigned char>(random());
  cases.push_back({"random bytes", noise});
  std::vector<unsigned char> header = noise;
  header[0] = 0, header[1] = 1, header[2] = 0, header[3] = 0;  // a TrueType header over noise
  cases.push_back({"random tables", header});
  std::vector<unsigned char> manyTables = good;
  // Offset 4 holds the table count. A directory of 65535 records would take 12 + 16 * 65535 =
  // 1048572 bytes.
  PutU16(manyTables, 4, 0xFFFF);
  cases.push_back({"more tables than the file holds", manyTables});
  std::vector<unsigned char> loca = good;
  PutU16(loca, TableOffset(good, "loca") + 2, 0xFFFF);  // the second glyph starts far beyond the outlines
  cases.push_back({"glyph index past the outlines", loca});
  std::vector<unsigned char> metrics = good;
  // Offset 34 of hhea is the count of horizontal metrics, which must not exceed the font's glyph
  // count.
  PutU16(metrics, TableOffset(good, "hhea") + 34, 0xFFFF);
  cases.push_back({"more metrics than glyphs", metrics});
  std::vector<unsigned char> em = good;
  // Offset 18 of head is the units per em, for which the TrueType format allows 16 to 16384.
  PutU16(em, TableOffset(good, "head") + 18, 1);
  cases.push_back({"one unit per em", em});

  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(Usable(c.bytes, &problem)) << c.name << " (" << c.bytes.size() << " bytes)";
    EXPECT_FALSE(problem.empty()) << c.name;
  }
}

class DamagedFontTest : public FrontEndTest {
 protected:
  std::string FontFolder(const std::vector<unsigned char>& regular) {
    const std::string folder = dataDir + "/fonts";
    fs::create_directories(folder);
    std::ofstream(folder + "/DejaVuSans.ttf", std::ios::binary)
        .write(reinterpret_cast<const char*>(regular.data()), static_cast<std::streamsize>(regular.size()));
    // The bold font stays intact, so a failure to open can only come from the regular one.
    // copy_file throws when its target exists, so a test can call this once per data folder.
    fs::copy_file(std::string(SWERVE_ASSET_DIR) + "/DejaVuSans-Bold.ttf", folder + "/DejaVuSans-Bold.ttf");
    return folder;
  }
};

TEST_F(DamagedFontTest, ADamagedFontIsTreatedLikeAMissingOneWithOneLogLine) {
  std::vector<unsigned char> truncated = ReadFont("DejaVuSans.ttf");
  truncated.resize(truncated.size() / 2);
  const std::string folder = FontFolder(truncated);
  // Taking the lines empties what the setup logged, so the count below is that of Open alone.
  engine::Engine::TakeLogLines();

  engine::sdl::TextRenderer text;
  EXPECT_FALSE(text.Open(folder));
  EXPECT_FALSE(text.HasFonts());
  const std::vector<std::string> lines = engine::Engine::TakeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("DejaVuSans.ttf"), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("not a usable font"), std::string::npos) << lines[0];
  text.Close();
}

TEST_F(DamagedFontTest, AFontThatIsAPipeOrAFolderDoesNotHoldUpTheStart) {
  const std::string folder = dataDir + "/odd";
  fs::create_directories(folder + "/DejaVuSans.ttf");
  // Opening a pipe to read waits until someone opens it to write, and no one does here: a plain
  // open would hang the test instead of failing it.
  ASSERT_EQ(mkfifo((folder + "/DejaVuSans-Bold.ttf").c_str(), 0600), 0);
  engine::Engine::TakeLogLines();
  engine::sdl::TextRenderer text;
  EXPECT_FALSE(text.Open(folder));
  EXPECT_EQ(engine::Engine::TakeLogLines().size(), 1u);
  text.Close();
}

}  // namespace
