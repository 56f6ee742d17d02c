// The interface's painted pictures are kept in the data folder: a start after the first reads them
// instead of painting them, and a kept picture that no longer fits (another version of the game,
// a shade that changed, a damaged file) is painted again and kept anew.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "scenes/PictureCache.h"
#include "scenes/Sprites.h"

namespace {

constexpr int SIZE = 32;

class PictureCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/swerve-pictures-XXXXXX";
    folder = mkdtemp(pattern);
    PictureCache::SetFolder(folder, "1.0");
  }
  void TearDown() override {
    PictureCache::SetFolder({}, {});
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }

  // The picture of a disc of the colour, with the number of times its shade was asked.
  std::shared_ptr<Sprite> Disc(Color color, int& asked) {
    asked = 0;
    return Sprites::Draw("disc", SIZE, [color, &asked](float x, float y) {
      ++asked;
      return x * x + y * y < 0.5f ? color : Color::Clear();
    });
  }

  std::string folder;
};

// Every sample of every pixel: far more than the few probes a kept picture is checked with.
constexpr int PAINTED = SIZE * SIZE * 16;

TEST_F(PictureCacheTest, APictureIsPaintedOnceAndReadBackTheSame) {
  int asked = 0;
  const auto painted = Disc(Color::Red(), asked);
  EXPECT_GE(asked, PAINTED);
  EXPECT_TRUE(std::filesystem::exists(folder + "/disc-32x32.rgba"));
  const auto read = Disc(Color::Red(), asked);
  EXPECT_LT(asked, 100) << "read from the kept picture, not painted";
  EXPECT_EQ(read->texture->GetPixels(), painted->texture->GetPixels());
  EXPECT_NE(read->texture->GetVersion(), 0u);
}

TEST_F(PictureCacheTest, AKeptPictureThatNoLongerFitsIsPaintedAgainAndKeptAnew) {
  const struct {
    const char* why;
    void (*spoil)(const std::string& file);
    Color color;
  } cases[] = {
      {"its shade changed", [](const std::string&) {}, Color::Blue()},
      {"another version kept it", [](const std::string&) { PictureCache::SetFolder(PictureCache::GetFolder(), "2.0"); }, Color::Red()},
      {"its file was cut short", [](const std::string& file) { std::filesystem::resize_file(file, 100); }, Color::Red()},
      {"its file was overwritten",
       [](const std::string& file) {
         std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(SIZE * SIZE * 4 + 200, 'x');
       },
       Color::Red()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    TearDown();
    SetUp();
    int asked = 0;
    Disc(Color::Red(), asked);
    c.spoil(folder + "/disc-32x32.rgba");
    const auto again = Disc(c.color, asked);
    EXPECT_GE(asked, PAINTED) << "painted again";
    EXPECT_EQ(again->texture->GetPixel(SIZE / 2, SIZE / 2).r, c.color.r);
    Disc(c.color, asked);
    EXPECT_LT(asked, 100) << "and kept anew";
  }
}

TEST_F(PictureCacheTest, WithoutAFolderNothingIsKept) {
  PictureCache::SetFolder({}, {});
  int asked = 0;
  Disc(Color::Red(), asked);
  Disc(Color::Red(), asked);
  EXPECT_GE(asked, PAINTED);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
