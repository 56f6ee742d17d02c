// The ghost option as the options screen will set it, and what a stored value reads as.
#include <gtest/gtest.h>

#include "content/ContentFixture.h"
#include "content/GhostOptions.h"

namespace {

using GhostOptionsTest = ContentTest;

// With no stored value ghosts are shown. The choice is kept as 0 or 1, and reading with a default
// of -1 tells a stored 0 from an absent key. After the relaunch the getter finds the choice
// without a separate load call.
TEST_F(GhostOptionsTest, GhostsAreShownUntilThePlayerTurnsThemOffAndTheChoiceIsStored) {
  EXPECT_TRUE(GhostOptions::AreGhostsShown());
  GhostOptions::SetGhostsShown(false);
  EXPECT_FALSE(GhostOptions::AreGhostsShown());
  EXPECT_EQ(PlayerPrefs::GetInt(GhostOptions::GHOSTS_SHOWN_KEY, -1), 0);
  Relaunch();
  EXPECT_FALSE(GhostOptions::AreGhostsShown()) << "the choice outlives the session";
  GhostOptions::SetGhostsShown(true);
  EXPECT_EQ(PlayerPrefs::GetInt(GhostOptions::GHOSTS_SHOWN_KEY, -1), 1);
}

// Text in place of a number counts as no choice, even the word "off", so ghosts are shown.
TEST_F(GhostOptionsTest, AStoredValueThatIsNoChoiceShowsGhostsWithALogLine) {
  PlayerPrefs::SetString(GhostOptions::GHOSTS_SHOWN_KEY, "off");
  engine::Engine::TakeLogLines();
  EXPECT_TRUE(GhostOptions::AreGhostsShown());
  EXPECT_EQ(engine::Engine::TakeLogLines(),
            std::vector<std::string>{"GhostOptions: the stored ghost option is not a whole number, not 0 or 1; ghosts are shown"});
  EXPECT_EQ(PlayerPrefs::GetString(GhostOptions::GHOSTS_SHOWN_KEY), "off") << "it stays until the player chooses";
}

}  // namespace
