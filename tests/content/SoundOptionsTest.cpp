// The player's volume and mute: stored at every change, heard at once, back after a relaunch.
#include <gtest/gtest.h>

#include "content/ContentFixture.h"
#include "content/SoundOptions.h"
#include "platform/AudioListener.h"
#include "platform/PlayerPrefs.h"

namespace {

class SoundOptionsTest : public ContentTest {};

// The volume from the config is only a default: loading must not write it, or a later change of
// the config would not reach this player.
TEST_F(SoundOptionsTest, AFreshInstallHasTheConfigsVolumeAndStoresNothing) {
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(SoundOptions::GetVolume(), 0.8f);
  EXPECT_FALSE(SoundOptions::IsMuted());
  EXPECT_FALSE(PlayerPrefs::HasKey(SoundOptions::VOLUME_KEY));
  EXPECT_FALSE(PlayerPrefs::HasKey(SoundOptions::MUTED_KEY));
}

TEST_F(SoundOptionsTest, EveryChangeIsStoredAndAppliedAtOnceAndSurvivesARelaunch) {
  SoundOptions::Load();
  // A step is 0.1, so three down from 0.8 give 0.5.
  SoundOptions::StepVolume(-3);
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundOptions::VOLUME_KEY, -1), 0.5f);
  SoundOptions::SetMuted(true);
  // Muting brings the effective volume to 0 but leaves the chosen 0.5 in place, as the reload
  // below confirms.
  EXPECT_EQ(AudioListener::GetEffectiveVolume(), 0.0f);
  EXPECT_EQ(PlayerPrefs::GetInt(SoundOptions::MUTED_KEY, -1), 1);

  Relaunch();
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.8f) << "before loading, the config holds";
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.5f);
  EXPECT_TRUE(AudioListener::IsMuted());
}

TEST_F(SoundOptionsTest, TheVolumeStaysBetweenSilentAndFullOnItsSteps) {
  SoundOptions::Load();
  // Five steps up from 0.8 would be 1.3; the volume stops at 1.
  SoundOptions::StepVolume(5);
  EXPECT_FLOAT_EQ(SoundOptions::GetVolume(), 1.0f);
  SoundOptions::SetVolume(0.33f);
  SoundOptions::StepVolume(-1);
  EXPECT_FLOAT_EQ(SoundOptions::GetVolume(), 0.2f) << "0.33 is on the 0.3 step; one down is 0.2";
  SoundOptions::StepVolume(-20);
  EXPECT_FLOAT_EQ(SoundOptions::GetVolume(), 0.0f);
}

// A volume of 4 is clamped to 1, but 7 is not taken as true: a stored number that is no valid mute
// choice leaves the sound on.
TEST_F(SoundOptionsTest, StoredValuesOutOfRangeAreClampedAndOtherMuteValuesMeanSound) {
  PlayerPrefs::SetFloat(SoundOptions::VOLUME_KEY, 4.0f);
  PlayerPrefs::SetInt(SoundOptions::MUTED_KEY, 7);
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(SoundOptions::GetVolume(), 1.0f);
  EXPECT_FALSE(SoundOptions::IsMuted());
}

TEST_F(SoundOptionsTest, TheMusicHasItsOwnVolumeStoredBesideTheSoundsAndClampedOnItsSteps) {
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(SoundOptions::GetMusicVolume(), 0.6f) << "the config's";
  EXPECT_FALSE(PlayerPrefs::HasKey(SoundOptions::MUSIC_VOLUME_KEY));
  // Two steps down from 0.6 give 0.4. Only the music key is written; the sound volume keeps its
  // value and still has no key.
  SoundOptions::StepMusicVolume(-2);
  EXPECT_FLOAT_EQ(AudioListener::GetMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(AudioListener::GetVolume(), 0.8f) << "the sound volume stays";
  EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat(SoundOptions::MUSIC_VOLUME_KEY, -1), 0.4f);
  EXPECT_FALSE(PlayerPrefs::HasKey(SoundOptions::VOLUME_KEY));
  // Nine steps up from 0.4 would be 1.3, so the music stops at 1 too.
  SoundOptions::StepMusicVolume(9);
  EXPECT_FLOAT_EQ(SoundOptions::GetMusicVolume(), 1.0f);

  Relaunch();
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(AudioListener::GetMusicVolume(), 1.0f);
  // Below the range the stored music volume is clamped to 0 on loading, not replaced by the
  // config's 0.6.
  PlayerPrefs::SetFloat(SoundOptions::MUSIC_VOLUME_KEY, -3.0f);
  SoundOptions::Load();
  EXPECT_FLOAT_EQ(AudioListener::GetMusicVolume(), 0.0f);
}

}  // namespace
