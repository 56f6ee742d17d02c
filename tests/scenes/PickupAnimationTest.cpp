// The coin-gain and heart animations of a run: the amount shown, several at once, and the
// clones going back to their pools and coming out again.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "helpers/SceneObjectPool.h"
#include "platform/Animator.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "scenes/PickupAnimations.h"
#include "scenes/UiBuilder.h"
#include "support/EngineFixture.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"

namespace {

// Drives the two managers frame by frame and reads the results from outside. The active children
// of a manager's object are the animations on show, while the pool's count tells how many clones
// wait. Showing an animation takes a clone out at once, without a frame in between. The clone goes
// back, inactive, during the frames that carry its clip past the end, so each test runs enough
// frames before it counts again.
class PickupAnimationTest : public EngineTest {
 protected:
  // The two managers on canvases of their own, as the run scene has them, after their first frame.
  void SetUp() override {
    EngineTest::SetUp();
    // Each manager gets a canvas to itself, so that the children counted under one are its own
    // clones and never those of the other.
    SceneObject& coinCanvas = ui::CreateCanvas("_CoinAnimations");
    coins = &coinCanvas.AddComponent<CoinAnimationManager>();
    coins->coinAnimationTemplate = &PickupAnimations::CoinAnimation();
    SceneObject& heartCanvas = ui::CreateCanvas("_HeartAnimations");
    hearts = &heartCanvas.AddComponent<HeartAnimationManager>();
    hearts->heartAnimationTemplate = &PickupAnimations::HeartAnimation();
    // The templates must be assigned before this frame, since a manager that starts without one
    // throws. After it both instances are published and both pools filled.
    RunFrames(1);
  }

  // Frames that take an animation of this length past its end.
  static int FramesFor(float seconds) { return static_cast<int>(std::ceil(seconds / FRAME)) + 2; }

  // Idle clones stay children of the manager too, so the child count alone does not tell what is
  // showing; the active flag does. The result follows the order of the children, on which the
  // tests that index it rely.
  static std::vector<SceneObject*> ActiveChildren(const Component& manager) {
    std::vector<SceneObject*> active;
    for (Transform* child : manager.GetTransform().GetChildren()) {
      if (child->GetSceneObject().IsActiveSelf()) active.push_back(&child->GetSceneObject());
    }
    return active;
  }

  // The clone must have a Text on it or below it, as the result is dereferenced unchecked; only
  // coin clones are passed here.
  static std::string ShownText(const SceneObject& clone) { return clone.GetComponentInChildren<Text>()->GetText(); }

  // Not owned: both point at components of scene objects, and must not be used once a test has
  // destroyed those objects.
  CoinAnimationManager* coins = nullptr;
  HeartAnimationManager* hearts = nullptr;
};

TEST_F(PickupAnimationTest, ManagersPublishThemselvesBeforeTheFirstPickup) {
  EXPECT_EQ(CoinAnimationManager::INSTANCE, coins);
  EXPECT_EQ(HeartAnimationManager::INSTANCE, hearts);
  ASSERT_NE(coins->GetPool(), nullptr);
  ASSERT_NE(hearts->GetPool(), nullptr);
  // Compared by address, which holds because the accessor hands out the same template object as it
  // did in SetUp.
  EXPECT_EQ(coins->GetPool()->GetTemplate(), &PickupAnimations::CoinAnimation());
  EXPECT_EQ(hearts->GetPool()->GetTemplate(), &PickupAnimations::HeartAnimation());
  // Cloned up front and waiting, so that the first pickups of a run make no clone.
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), CoinAnimationManager::ANIMATIONS_AT_ONCE);
  EXPECT_EQ(hearts->GetPool()->GetPooledCount(), HeartAnimationManager::ANIMATIONS_AT_ONCE);
  EXPECT_TRUE(ActiveChildren(*coins).empty());
}

TEST_F(PickupAnimationTest, CoinAnimationShowsPlusAndTheShortAmount) {
  // Amounts up to 99999 here appear in full; 150000 is cut to thousands and 12000000 to millions.
  const std::pair<int, const char*> cases[] = {{1, "+1"}, {250, "+250"}, {99999, "+99999"}, {150000, "+150K"}, {12000000, "+12M"}};
  for (const auto& [amount, text] : cases) {
    coins->ShowCoinAnimation(amount);
    RunFrames(1);
    const std::vector<SceneObject*> shown = ActiveChildren(*coins);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(ShownText(*shown.back()), text) << amount;
    // Lets the clone finish before the next amount, so that each round finds a single active child
    // and back() is the one just shown.
    RunFrames(FramesFor(PickupAnimations::COIN_ANIMATION_LENGTH));
  }
}

TEST_F(PickupAnimationTest, CloneJoinsTheManagerKeepingItsLayoutAndPlaysTheCoinState) {
  // The manager's object is moved: the clone keeps its own local placement under it.
  coins->GetTransform().SetLocalPosition(Vec3(40, 0, 0));
  coins->ShowCoinAnimation(150000);
  const std::vector<SceneObject*> shown = ActiveChildren(*coins);
  ASSERT_EQ(shown.size(), 1u);
  SceneObject& clone = *shown.front();
  EXPECT_FALSE(clone.IsTemplate());
  // Had the clone kept its world placement when it joined the manager, its local position would be
  // off by the manager's shift of 40.
  EXPECT_EQ(clone.GetTransform().GetLocalPosition(), PickupAnimations::CoinAnimation().GetTransform().GetLocalPosition());
  const RectTransform& layout = *clone.GetComponent<RectTransform>();
  const RectTransform& authored = *PickupAnimations::CoinAnimation().GetComponent<RectTransform>();
  EXPECT_EQ(layout.anchorMin, authored.anchorMin);
  EXPECT_EQ(layout.anchoredPosition, authored.anchoredPosition);
  RunFrames(1);
  EXPECT_TRUE(clone.GetComponent<Animator>()->IsInState(PickupAnimations::COIN_ANIMATION_STATE));
  // Once under way, it has risen (the interface's y runs downwards).
  RunFrames(20);
  EXPECT_LT(clone.GetComponent<RectTransform>()->anchoredPosition.y, authored.anchoredPosition.y);
}

TEST_F(PickupAnimationTest, TwoCoinPickupsInQuickSuccessionShowTwoAnimations) {
  coins->ShowCoinAnimation(5);
  // Six frames are fewer than the clip lasts, so the first animation is still active when the
  // second begins and needs a clone of its own.
  RunFrames(6);
  coins->ShowCoinAnimation(150000);
  RunFrames(1);
  const std::vector<SceneObject*> shown = ActiveChildren(*coins);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_EQ(ShownText(*shown[0]), "+5");
  EXPECT_EQ(ShownText(*shown[1]), "+150K");
  for (SceneObject* clone : shown) {
    EXPECT_TRUE(clone->GetComponent<Animator>()->IsInState(PickupAnimations::COIN_ANIMATION_STATE));
  }
  // The first one started earlier and is further through its clip.
  EXPECT_GT(shown[0]->GetComponent<Animator>()->GetStateTime(), shown[1]->GetComponent<Animator>()->GetStateTime());
}

TEST_F(PickupAnimationTest, FinishedCoinAnimationIsInactiveAndReusedByTheNextPickup) {
  coins->ShowCoinAnimation(40);
  const std::vector<SceneObject*> first = ActiveChildren(*coins);
  ASSERT_EQ(first.size(), 1u);
  SceneObject* clone = first.front();
  // The id is kept as well as the pointer, because a new clone could be created at the address of
  // a destroyed one.
  const ObjectId id = clone->GetInstanceId();

  // Still running just before its end, back in the pool just after.
  // The pool was warmed before the first frame.
  const int warm = CoinAnimationManager::ANIMATIONS_AT_ONCE;
  // If the clip holds n whole frames, this stops at n - 3, where the clone must still be out; the
  // six frames below reach n + 3, past the end.
  RunFrames(static_cast<int>(PickupAnimations::COIN_ANIMATION_LENGTH / FRAME) - 3);
  EXPECT_TRUE(clone->IsActiveSelf());
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), warm - 1);
  RunFrames(6);
  EXPECT_FALSE(clone->IsActiveSelf());
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), warm);

  coins->ShowCoinAnimation(7);
  const std::vector<SceneObject*> second = ActiveChildren(*coins);
  ASSERT_EQ(second.size(), 1u);
  // The clone that came back last is taken first, even when others wait in the pool.
  EXPECT_EQ(second.front()->GetInstanceId(), id);
  EXPECT_EQ(ShownText(*second.front()), "+7");
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), warm - 1);
  // One clone out and the rest pooled add up to the warmed number, so the second pickup made no
  // new clone.
  EXPECT_EQ(coins->GetTransform().GetChildCount(), warm);
  // It plays from the start again, fully visible.
  RunFrames(1);
  EXPECT_TRUE(second.front()->GetComponent<Animator>()->IsInState(PickupAnimations::COIN_ANIMATION_STATE));
  EXPECT_LT(second.front()->GetComponent<Animator>()->GetStateTime(), 0.1f);
  EXPECT_FLOAT_EQ(second.front()->GetComponentInChildren<Text>()->GetColor().a, 1.0f);
}

TEST_F(PickupAnimationTest, PoolGrowsToTheLargestNumberShownTogether) {
  // The pickups start two frames apart, so all three overlap and none can reuse the clone of
  // another.
  for (int i = 0; i < 3; ++i) {
    coins->ShowCoinAnimation(i + 1);
    RunFrames(2);
  }
  RunFrames(FramesFor(PickupAnimations::COIN_ANIMATION_LENGTH));
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), 3);
  EXPECT_EQ(coins->GetTransform().GetChildCount(), 3);
  coins->ShowCoinAnimation(9);
  coins->ShowCoinAnimation(9);
  // Two of the three clones are taken without a frame between them, leaving one; the child count
  // stays at 3, so nothing was cloned.
  EXPECT_EQ(coins->GetPool()->GetPooledCount(), 1);
  EXPECT_EQ(coins->GetTransform().GetChildCount(), 3);
}

TEST_F(PickupAnimationTest, HeartAnimationsRunTogetherAndAreReused) {
  hearts->ShowHeartAnimation();
  RunFrames(3);
  hearts->ShowHeartAnimation();
  RunFrames(1);
  const std::vector<SceneObject*> shown = ActiveChildren(*hearts);
  ASSERT_EQ(shown.size(), 2u);
  for (SceneObject* clone : shown) {
    EXPECT_TRUE(clone->GetComponent<Animator>()->IsInState(PickupAnimations::HEART_ANIMATION_STATE));
  }
  // Counted from the second start, which also covers the first animation, begun three frames
  // earlier.
  RunFrames(FramesFor(PickupAnimations::HEART_ANIMATION_LENGTH));
  EXPECT_TRUE(ActiveChildren(*hearts).empty());
  EXPECT_EQ(hearts->GetPool()->GetPooledCount(), 2);

  // Last in, first out: the clone that finished last comes back first.
  hearts->ShowHeartAnimation();
  const std::vector<SceneObject*> again = ActiveChildren(*hearts);
  ASSERT_EQ(again.size(), 1u);
  // shown[1] started later and so returned to the pool last, which puts it on top.
  EXPECT_EQ(again.front(), shown[1]);
}

TEST_F(PickupAnimationTest, PausedGameHoldsTheAnimation) {
  hearts->ShowHeartAnimation();
  RunFrames(1);
  Time::SetTimeScale(0.0f);
  // Frames go by for longer than the whole clip, but with the time scale at 0 the clip does not
  // advance, so the heart is still out afterwards.
  RunFrames(FramesFor(PickupAnimations::HEART_ANIMATION_LENGTH));
  EXPECT_EQ(ActiveChildren(*hearts).size(), 1u);
  Time::SetTimeScale(1.0f);
  RunFrames(FramesFor(PickupAnimations::HEART_ANIMATION_LENGTH));
  EXPECT_TRUE(ActiveChildren(*hearts).empty());
}

TEST_F(PickupAnimationTest, InstanceIsClearedOnlyByTheManagerItNames) {
  SceneObject& newer = ui::CreateCanvas("_NewerCoins");
  CoinAnimationManager& second = newer.AddComponent<CoinAnimationManager>();
  second.coinAnimationTemplate = &PickupAnimations::CoinAnimation();
  // In its first frame the second manager takes over the instance, although the first is still
  // alive.
  RunFrames(1);
  EXPECT_EQ(CoinAnimationManager::INSTANCE, &second);
  // The older manager goes: the live one stays published.
  SceneObject::Destroy(coins->GetSceneObject());
  // Destruction takes effect as the frame runs. A manager that cleared the instance without
  // checking whether it names itself would wipe out the newer one here.
  RunFrames(1);
  EXPECT_EQ(CoinAnimationManager::INSTANCE, &second);
  SceneObject::Destroy(newer);
  SceneObject::Destroy(hearts->GetSceneObject());
  RunFrames(1);
  EXPECT_EQ(CoinAnimationManager::INSTANCE, nullptr);
  EXPECT_EQ(HeartAnimationManager::INSTANCE, nullptr);
}

TEST_F(PickupAnimationTest, ManagerWithoutTemplateFailsAtItsFirstFrame) {
  // Adding the component does not throw yet, which leaves the caller time to assign the template;
  // the check comes with the first frame and its exception passes out through RunFrames.
  ui::CreateCanvas("_Broken").AddComponent<HeartAnimationManager>();
  EXPECT_THROW(RunFrames(1), std::logic_error);
}

}  // namespace
