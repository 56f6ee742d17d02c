// The options screen of the game's menu scene, opened from the main menu and worked through its
// controls: the camera option and the sound controls; and the rating control's address check.
#include <gtest/gtest.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "content/Global.h"
#include "content/SoundOptions.h"
#include "engine/core/ConfigFile.h"
#include "engine/core/Engine.h"
#include "menus/MenuSceneFixture.h"
#include "menus/OptionsManager.h"
#include "menus/RateApp.h"
#include "platform/AudioListener.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "support/EngineFixture.h"

namespace {

// Works the options screen through its controls and compares what the widgets show with the values
// in use and those in PlayerPrefs. Each test calls ShowOptionsScreen itself, which loads the menus
// and fills the widget pointers, so a test can store a value before the scene reads it. The rating
// tests need none of this: one runs a table of addresses through the check, and two press the main
// menu's control and look at the opened addresses and the log.
class OptionsTest : public MenuSceneTest<GameTest> {
 protected:
  // The menu scene over what the store holds now, and its Options button.
  void ShowOptionsScreen() {
    LoadMenus();
    Press("_Options");
    RequireScreen(OPTIONS_SCREEN);
    OptionsManager& options = *ScreenOf(OPTIONS_SCREEN).GetComponent<OptionsManager>();
    camera = options.cameraFollowsCarToggle.Get();
    mute = options.muteToggle.Get();
    volumeText = options.volumeText.Get();
    volumeBar = options.volumeBar.Get();
    // Throws because a gtest ASSERT would return from this helper alone and let the test go on
    // with a null pointer.
    if (!camera || !mute || !volumeText || !volumeBar) throw std::logic_error("the options screen lacks a control");
  }

  // Null until ShowOptionsScreen has run; the widgets belong to the loaded scene.
  Toggle* camera = nullptr;
  Toggle* mute = nullptr;
  Text* volumeText = nullptr;
  Image* volumeBar = nullptr;
};

TEST_F(OptionsTest, WithNothingStoredTheCameraOptionIsOffAndEachToggleChangeIsStoredAtOnce) {
  ShowOptionsScreen();
  EXPECT_FALSE(camera->IsOn());
  EXPECT_FALSE(Global::CameraFollowsCar(true));
  // Showing the screen must not write the default to the store.
  EXPECT_FALSE(PlayerPrefs::HasKey(OptionsManager::CAMERA_OPTION_KEY));
  Press("_CameraToggle");
  EXPECT_TRUE(camera->IsOn());
  EXPECT_TRUE(Global::cameraFollowsCar);
  // The fallback of -1 differs from both stored values, so a missing key can't pass for an option
  // that is off.
  EXPECT_EQ(PlayerPrefs::GetInt(OptionsManager::CAMERA_OPTION_KEY, -1), 1);
  Press("_CameraToggle");
  EXPECT_EQ(PlayerPrefs::GetInt(OptionsManager::CAMERA_OPTION_KEY, -1), 0);
}

TEST_F(OptionsTest, AStoredTwoCountsAsOffAndTheNextChangeWritesOneOrZero) {
  // Stored before the menus load, so that the screen starts from it. As 2 counts as off, the press
  // turns the option on and replaces the 2 with 1.
  PlayerPrefs::SetInt(OptionsManager::CAMERA_OPTION_KEY, 2);
  ShowOptionsScreen();
  EXPECT_FALSE(camera->IsOn());
  Press("_CameraToggle");
  EXPECT_EQ(PlayerPrefs::GetInt(OptionsManager::CAMERA_OPTION_KEY, -1), 1);
}

TEST_F(OptionsTest, TheSoundControlsShowAndStoreTheVolumeAndMute) {
  ShowOptionsScreen();
  EXPECT_EQ(volumeText->GetText(), "80%");
  EXPECT_FLOAT_EQ(volumeBar->GetFillAmount(), 0.8f);
  Press("_VolumeUp");
  Press("_VolumeUp");
  // From 80% the presses give 90%, 100% and 100% again. The step down then has to land on 0.9,
  // which shows that the press at the top was not counted.
  Press("_VolumeUp");
  EXPECT_EQ(volumeText->GetText(), "100%");
  Press("_VolumeDown");
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.9f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundOptions::VOLUME_KEY, -1), 0.9f);
  Press("_MuteToggle");
  EXPECT_TRUE(mute->IsOn());
  EXPECT_EQ(volumeText->GetText(), "Muted");
  // Muting acts on the effective volume, the one heard.
  EXPECT_EQ(AudioListener::GetEffectiveVolume(), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(SoundOptions::MUTED_KEY, -1), 1);
}

TEST_F(OptionsTest, TheMusicVolumeBesideTheSoundsShowsAndStoresItsOwnSteps) {
  ShowOptionsScreen();
  OptionsManager& options = *ScreenOf(OPTIONS_SCREEN).GetComponent<OptionsManager>();
  // ShowOptionsScreen does not check the music widgets, so they are checked here before use.
  ASSERT_TRUE(options.musicText && options.musicBar);
  EXPECT_EQ(options.musicText->GetText(), "60%");
  EXPECT_FLOAT_EQ(options.musicBar->GetFillAmount(), 0.6f);
  Press("_MusicDown");
  EXPECT_EQ(options.musicText->GetText(), "50%");
  EXPECT_FLOAT_EQ(AudioListener::GetMusicVolume(), 0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundOptions::MUSIC_VOLUME_KEY, -1), 0.5f);
  EXPECT_EQ(volumeText->GetText(), "80%") << "the sound volume stays";
  // One mute control silences both volumes.
  Press("_MuteToggle");
  EXPECT_EQ(options.musicText->GetText(), "Muted");
  EXPECT_EQ(AudioListener::GetEffectiveMusicVolume(), 0.0f);
}

TEST(RateApp, OnlyAnHttpsAddressOnTheConfiguredHostIsTheStorePage) {
  const std::string host = "store.swerve.example";
  // The scheme and host match in any letter case, and a path, query or fragment may follow. The
  // host must match whole: a longer name, a port, or the host placed before an @ or in the path is
  // refused, as is an address with a space or a backslash.
  const std::pair<const char*, bool> cases[] = {
      {"https://store.swerve.example/apps/swerve-lanes", true},
      {"https://store.swerve.example", true},
      {"HTTPS://Store.Swerve.Example/apps?id=1#top", true},
      {"http://store.swerve.example/apps/swerve-lanes", false},
      {"market://details?id=game.swerve.lanes", false},
      {"https://store.swerve.example.evil.test/apps", false},
      {"https://store.swerve.example@evil.test/apps", false},
      {"https://evil.test/store.swerve.example", false},
      {"https://store.swerve.example:8443/apps", false},
      {"https://store.swerve.example/apps swerve", false},
      {"https://store.swerve.example\\@evil.test", false},
      {"https://", false},
      {"", false},
      {"javascript:alert(1)//https://store.swerve.example", false},
  };
  for (const auto& [url, accepted] : cases) EXPECT_EQ(RateApp::IsStorePageAddress(url, host), accepted) << url;
  // An empty host must not match everything; without one configured, even a well-formed address is
  // refused.
  EXPECT_FALSE(RateApp::IsStorePageAddress("https://store.swerve.example/apps", "")) << "no host configured";
}

// The main menu's "Rate the Game".
class RateAppTest : public MenuSceneTest<GameTest> {};

TEST_F(RateAppTest, TheRatingControlOpensTheConfiguredStorePage) {
  LoadMenus();
  Press("_RateGame");
  // Fatal, since the next line reads the first entry.
  ASSERT_EQ(engine::Engine::GetOpenedUrls().size(), 1u);
  EXPECT_EQ(engine::Engine::GetOpenedUrls()[0], "https://store.swerve.example/apps/swerve-lanes");
}

TEST_F(RateAppTest, AStorePageOfAnotherKindIsLoggedAndNotOpened) {
  const std::string path = dataDir + "/config.json";
  // The temporary stream closes the file at the end of this statement, so Load reads it complete.
  // The host is the usual one; it is the address that does not fit.
  std::ofstream(path) << R"({"storePage": {"url": "market://details?id=game.swerve.lanes", "host": "store.swerve.example"}})";
  engine::ConfigFile::Get().Load(path);
  LoadMenus();
  engine::Engine::TakeLogLines();
  Press("_RateGame");
  EXPECT_TRUE(engine::Engine::GetOpenedUrls().empty());
  const auto lines = engine::Engine::TakeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  // Searching backwards from position 0 can match only at the start, so this tests the line's
  // prefix.
  EXPECT_EQ(lines[0].rfind("RateApp: ", 0), 0u) << lines[0];
}

}  // namespace
