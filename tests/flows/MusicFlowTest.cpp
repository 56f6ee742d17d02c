// The game's music through the driver on the real scenes: a track for the menus and one for the
// runs, each looping, and its volume in the options beside the sounds', kept across a relaunch.
#include <gtest/gtest.h>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

class MusicFlow : public FlowTest {
 protected:
  Json Music() { return Game()["music"]; }
  std::string Shown(const char* name) { return game.Ok({{"cmd", "find"}, {"name", name}})["objects"][0]["text"]; }
};

TEST_F(MusicFlow, TheMenusAndTheRunsEachPlayTheirTrackAtTheMusicVolumeOfTheOptions) {
  EXPECT_EQ(Music()["track"], "MenuMusic");
  EXPECT_EQ(Music()["playing"], true);
  Seconds(30);
  EXPECT_EQ(Music()["playing"], true) << "it loops";

  game.Ok({{"cmd", "click"}, {"name", "_Play"}});
  Frames(3);
  ASSERT_EQ(Scene(), 1);
  EXPECT_EQ(Music()["track"], "RunMusic");
  EXPECT_EQ(Music()["playing"], true);
  game.Ok({{"cmd", "click"}, {"name", "_PauseButton"}});
  Frames(2);
  EXPECT_EQ(Music()["playing"], true) << "the music goes on over the pause screen";
  Relaunch();

  // The options: the music's own volume beside the sounds'.
  game.Ok({{"cmd", "click"}, {"name", "_Options"}});
  Frames(2);
  EXPECT_EQ(Shown("_MusicText"), "60%");
  EXPECT_EQ(Shown("_VolumeText"), "80%");
  for (int i = 0; i < 3; ++i) {
    game.Ok({{"cmd", "click"}, {"name", "_MusicDown"}});
    Frames(1);
  }
  EXPECT_EQ(Shown("_MusicText"), "30%");
  EXPECT_EQ(Shown("_VolumeText"), "80%");
  EXPECT_FLOAT_EQ(Stored("music_volume").get<float>(), 0.3f);
  EXPECT_TRUE(Stored("sound_volume").is_null());
  EXPECT_FLOAT_EQ(Music()["volume"].get<float>(), 0.3f);

  Relaunch();
  EXPECT_FLOAT_EQ(Music()["volume"].get<float>(), 0.3f) << "kept";
  game.Ok({{"cmd", "click"}, {"name", "_Options"}});
  Frames(2);
  EXPECT_EQ(Shown("_MusicText"), "30%");
}

}  // namespace
