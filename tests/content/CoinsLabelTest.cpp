// The coin balance on the scene's label, and that coins picked up are stored before they can be lost.
#include <gtest/gtest.h>

#include "content/CoinsManager.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "support/EngineFixture.h"

namespace {

class CoinsLabelTest : public GameTest {
 protected:
  // The manager is added while its object is inactive, so that the label pointer is set before
  // activation starts it. The label is also kept in the fixture, where the tests read it.
  CoinsManager& MakeManager() {
    SceneObject& label = SceneObject::Create("_CoinsText");
    Text& text = label.AddComponent<Text>();
    SceneObject& object = SceneObject::Create("_Coins");
    object.SetActive(false);
    CoinsManager& manager = object.AddComponent<CoinsManager>();
    manager.coinsTextInGame = &text;
    object.SetActive(true);
    this->text = &text;
    return manager;
  }
  Text* text = nullptr;
};

// 1250 is shown in full while 150000 is shortened to "x150K". After the first frame the label is
// checked without another one, so AddCoins itself has to refresh it.
TEST_F(CoinsLabelTest, TheLabelShowsTheShortAmountAndFollowsEveryChange) {
  PlayerPrefs::SetInt(CoinsManager::COINS_KEY, 1250);
  CoinsManager::LoadCoins();
  MakeManager();
  RunFrames(1);
  EXPECT_EQ(text->GetText(), "x1250");
  CoinsManager::AddCoins(150000 - 1250, false);
  EXPECT_EQ(text->GetText(), "x150K");
  // Taking away more than there is stops at 0.
  CoinsManager::AddCoins(-1000000, false);
  EXPECT_EQ(text->GetText(), "x0");
}

// Three separate moments store the balance: 60 when focus is lost, 70 on going to the background
// and 75 at shutdown.
TEST_F(CoinsLabelTest, CoinsPickedUpAreStoredWhenTheGameLosesFocusGoesAwayOrEnds) {
  MakeManager();
  RunFrames(1);
  CoinsManager::AddCoins(60, false);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 0) << "a pickup alone does not store";
  engine::Engine::SetFocus(false);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 60);
  // Focus comes back first, so that the next store is due to the background change alone.
  engine::Engine::SetFocus(true);
  CoinsManager::AddCoins(10, false);
  engine::Engine::SetBackground(true);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 70);
  engine::Engine::SetBackground(false);
  CoinsManager::AddCoins(5, false);
  // Quitting tears the scene down; the balance is on disk for the next launch.
  engine::Engine::Shutdown();
  StartEngine();
  CoinsManager::LoadCoins();
  EXPECT_EQ(CoinsManager::GetCoins(), 75);
}

}  // namespace
