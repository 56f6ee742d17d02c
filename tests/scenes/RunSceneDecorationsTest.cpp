// The decorations inside a real endless run: the run rules' pickups start the animations, the
// sky is one of the run's skies, and nothing of the decorations stands on the road.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "helpers/Misc.h"
#include "menus/MenuNavigator.h"
#include "platform/Animator.h"
#include "platform/RenderSettings.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "run/CheckpointHandler.h"
#include "scenes/PickupAnimations.h"
#include "scenes/RunScene.h"
#include "scenes/Skies.h"
#include "support/RunFixture.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"

namespace {

// Plays a seeded endless run and checks what its decorations do. Tests call the run rules' pickup
// methods through the shared pointer, step frames, and then count the active children of the
// animation canvases. Others check that the scene holds one of each manager, uses one of the run's
// skies, and clears the managers' static instances when the menu is loaded.
class RunSceneDecorationsTest : public RunTest {
 protected:
  void SetUp() override {
    RunTest::SetUp();
    LoadRun(NO_WORLD, true);
    rules = CheckpointHandler::INSTANCE;
    ASSERT_NE(rules, nullptr);
  }

  // Only children that are themselves active count as playing; inactive ones are skipped, and a
  // canvas that isn't found gives an empty list, so callers assert an exact size.
  static std::vector<SceneObject*> Playing(const char* canvasName) {
    std::vector<SceneObject*> playing;
    const SceneObject* canvas = SceneObject::Find(canvasName);
    if (!canvas) return playing;
    for (Transform* child : canvas->GetTransform().GetChildren()) {
      if (child->GetSceneObject().IsActiveSelf()) playing.push_back(&child->GetSceneObject());
    }
    return playing;
  }

  CheckpointHandler* rules = nullptr;
};

TEST_F(RunSceneDecorationsTest, CoinPickupShowsTheCoinsItAdded) {
  // A few checkpoints in, so that a coin pickup is worth something.
  while (rules->GetScore() < 45) rules->IncrementScore();
  RunFrames(1);
  // Read after the frame has run, so that the difference below is only what OnCoinHit added and
  // not part of the score loop's effects.
  const int before = CoinsManager::GetCoins();
  rules->OnCoinHit();
  const int added = CoinsManager::GetCoins() - before;
  ASSERT_GT(added, 0);
  RunFrames(1);
  const std::vector<SceneObject*> playing = Playing("_CoinAnimations");
  ASSERT_EQ(playing.size(), 1u);
  EXPECT_EQ(playing.front()->GetComponentInChildren<Text>()->GetText(), "+" + Misc::AmountToString(added));
  EXPECT_TRUE(playing.front()->GetComponent<Animator>()->IsInState(PickupAnimations::COIN_ANIMATION_STATE));
}

TEST_F(RunSceneDecorationsTest, LifePickupsShowHeartsThatGoWhenTheyEnd) {
  rules->OnPointHit();
  RunFrames(2);
  rules->OnPointHit();
  RunFrames(1);
  EXPECT_EQ(Playing("_HeartAnimations").size(), 2u);
  // The division is cut to whole frames; the two extra make up for that and carry both hearts past
  // their end.
  RunFrames(static_cast<int>(PickupAnimations::HEART_ANIMATION_LENGTH / FRAME) + 2);
  EXPECT_TRUE(Playing("_HeartAnimations").empty());
  // Ended hearts are switched off but stay as children: the second was shown while the first still
  // played, so there are two.
  EXPECT_EQ(HeartAnimationManager::INSTANCE->GetTransform().GetChildCount(), 2);
}

TEST_F(RunSceneDecorationsTest, RunHasOneOfEachManagerAndOneOfItsSkies) {
  for (const char* name : {"_CoinAnimations", "_HeartAnimations", "_Sky", "_WorldBender", "_Scenery"}) {
    int found = 0;
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      // A decoration may be a root or sit below one, so both places add to the same count.
      if (root->GetName() == name) ++found;
      if (root->GetTransform().FindChild(name)) ++found;
    }
    EXPECT_EQ(found, 1) << name;
  }
  const std::vector<std::shared_ptr<Material>>& skies = Skies::RunSkies();
  EXPECT_NE(std::find(skies.begin(), skies.end(), RenderSettings::GetSkybox()), skies.end());
}

TEST_F(RunSceneDecorationsTest, LeavingTheRunUnpublishesTheManagers) {
  ASSERT_NE(CoinAnimationManager::INSTANCE, nullptr);
  ASSERT_NE(HeartAnimationManager::INSTANCE, nullptr);
  SceneManager::LoadScene(MENU_SCENE_INDEX);
  RunFrames(1);
  EXPECT_EQ(CoinAnimationManager::INSTANCE, nullptr);
  EXPECT_EQ(HeartAnimationManager::INSTANCE, nullptr);
}

}  // namespace
