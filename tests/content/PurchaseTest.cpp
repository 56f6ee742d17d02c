// Buying with coins: the question first, the coins taken and stored only on yes; the start-up
// check of the prize counts.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "content/CoinsManager.h"
#include "content/ContentFixture.h"
#include "content/Global.h"
#include "content/Popups.h"
#include "content/World.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "support/FaultyDisk.h"

namespace {

// Stand in for the menu scene's popups: they keep what they were asked and the pending yes.
struct RecordingPopups : IInfoPopup, IYesNoPopup {
  void OpenInfoPopup(const std::string& text, std::function<void()>) override { infos.push_back(text); }
  // Keeps the yes without calling it, so that a test can look at the state between the question
  // and the answer. The callback for no is dropped.
  void OpenYesNoPopup(const std::string& text, std::function<void()> onYes, std::function<void()>) override {
    questions.push_back(text);
    yes = std::move(onYes);
  }
  std::vector<std::string> infos;
  std::vector<std::string> questions;
  std::function<void()> yes;
};

class PurchaseTest : public ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    Popups::SetInfo(&popups);
    Popups::SetYesNo(&popups);
  }
  // The popups are members of this test registered by address, so they are taken out again before
  // the fixture ends and no pointer to them is left behind.
  void TearDown() override {
    Popups::ClearInfo(&popups);
    Popups::ClearYesNo(&popups);
    ContentTest::TearDown();
  }
  // Goes through the store, so that the saved balance and the one in memory are equal when a test
  // begins.
  void SetBalance(int coins) {
    PlayerPrefs::SetInt(CoinsManager::COINS_KEY, coins);
    CoinsManager::LoadCoins();
  }

  RecordingPopups popups;
  // Counts how often the purchase callback ran, so that a double purchase shows up as well as a
  // missing one.
  int bought = 0;
};

// One coin short is enough to refuse: there is no question, only the message, and neither balance
// changes.
TEST_F(PurchaseTest, TooFewCoinsOnlyTellThePlayer) {
  SetBalance(24999);
  CoinsManager::Buy(25000, "Unlock?", [&] { ++bought; });
  EXPECT_EQ(popups.infos, std::vector<std::string>{"You don't have enough money."});
  EXPECT_TRUE(popups.questions.empty());
  EXPECT_EQ(CoinsManager::GetCoins(), 24999);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 24999);
  EXPECT_EQ(bought, 0);
}

// The price equal to the balance is the boundary: it is allowed and leaves 0. The coins are
// already gone when the callback runs, but the question alone takes nothing.
TEST_F(PurchaseTest, ExactlyEnoughCoinsAskAndAYesTakesThemAllAndStoresTheBalance) {
  SetBalance(25000);
  CoinsManager::Buy(25000, "Unlock the Hahahard world for 25,000 coins?", [&] {
    ++bought;
    EXPECT_EQ(CoinsManager::GetCoins(), 0) << "the coins are taken before the purchase happens";
  });
  EXPECT_EQ(popups.questions, std::vector<std::string>{"Unlock the Hahahard world for 25,000 coins?"});
  EXPECT_EQ(CoinsManager::GetCoins(), 25000) << "nothing changes before the answer";
  popups.yes();
  EXPECT_EQ(bought, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 0);
  EXPECT_TRUE(popups.infos.empty());
}

// Counts the store's commits: each syncs the write-ahead log once.
class PurchaseCommitTest : public PurchaseTest {
 protected:
  FaultyDisk disk;
};

TEST_F(PurchaseCommitTest, AYesStoresTheCoinsAndWhatTheyBoughtInOneCommit) {
#ifdef __EMSCRIPTEN__
  GTEST_SKIP() << "the browser's store keeps a rollback journal, not a write-ahead log";
#endif
  // The 40 coins above the price show after the relaunch that the price was subtracted and the
  // balance not just set to 0.
  SetBalance(25000 + 40);
  World& world = World::GetWorld(3);
  CoinsManager::Buy(25000, "Unlock?", [&world] { world.GetWorldProgress().SetAndSaveUnlockedWorld(true); });
  // Read right before the answer, so that the commits of setting the balance are not counted.
  const int before = disk.logSyncs;
  popups.yes();
  // One sync means that the price and the unlocked world reach the disk together; with two, a
  // crash in between could keep one without the other.
  EXPECT_EQ(disk.logSyncs - before, 1);
  Relaunch();
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY), 40);
  // The world is fetched again after the relaunch, so that its progress comes from the store and
  // not from the object bought above.
  EXPECT_TRUE(World::GetWorld(3).GetWorldProgress().IsUnlockedWorld());
}

TEST_F(PurchaseTest, WithoutPopupsInTheSceneNothingIsBoughtAndTheQuestionIsLogged) {
  // With no one to put the question to, Buy must not take silence for a yes: the coins stay and
  // the question goes to the log.
  Popups::ClearYesNo(&popups);
  SetBalance(100);
  engine::Engine::TakeLogLines();
  CoinsManager::Buy(50, "Buy this car for 50 coins?", [&] { ++bought; });
  EXPECT_EQ(bought, 0);
  EXPECT_EQ(CoinsManager::GetCoins(), 100);
  const auto lines = engine::Engine::TakeLogLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("Buy this car for 50 coins?"), std::string::npos);
}

TEST_F(PurchaseTest, TheShippedTablesAgreeOnThePrizeCountsSoStartingShowsNothing) {
  SceneObject::Create("_Global").AddComponent<Global>();
  RunFrames(1);
  EXPECT_TRUE(popups.infos.empty());
  // The shipped tables agree, so the text for a mismatch is checked by calling the function
  // directly with 30 and 31.
  EXPECT_EQ(Global::PrizeCountWarning(30, 31),
            "There are 30 prizes available, but a player should be able to acquire exactly 31 prizes.");
}

}  // namespace
