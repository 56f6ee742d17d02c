// The before-track prize screen of the game's menu scene: its lines, elements and options for a
// stored chance, each option taken, and the rewarded videos that pay for them in every outcome.
#include <cmath>
#include <string>
#include <vector>

#include "content/CarData.h"
#include "content/VehicleAbility.h"
#include "helpers/Misc.h"
#include "platform/Animator.h"
#include "menus/PrizeScreenFixture.h"

namespace {

using testing::ElementsAre;

constexpr int RETRO = 2;  // "Retro", a camera effect
const std::string VIDEO_FAILED = "The advertisement could not be loaded. Check your internet connection.";
const std::string VIDEO_SKIPPED = "The reward needs the whole video: watch it to the end to get it.";
const Color GOLD{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
const Color BRONZE = Misc::BRONZE;

int FirstWinnableCar() { return CarData::GetWinnableCars().front()->GetCarId(); }

bool SameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f && a.a == b.a;
}

// The options wrapped in the attention animation, in order.
std::vector<std::string> AnimatedOptions(SceneObject& panel) {
  std::vector<std::string> animated;
  for (Transform* child : panel.GetTransform().GetChildren()) {
    Animator* wrapper = child->GetSceneObject().GetComponent<Animator>();
    if (!child->GetSceneObject().IsActiveSelf() || !wrapper) continue;
    EXPECT_TRUE(wrapper->IsInState(PrizeScreen::BUTTON_ATTENTION_STATE));
    animated.push_back(child->GetSceneObject().GetComponentInChildren<Text>()->GetText());
  }
  return animated;
}

// A garage race (chance 0.5 = the required chance with four prizes left) for a car: the car is
// first, drawn on the holder for the element's picture, the coins at difficulty 0.5 of the
// Medium band (1,000 to 1,600: base 1,300) for second and third.
TEST_F(PrizeScreenTest, AGarageRaceShowsItsLinesTheCarOnTheHolderAndTheGoblets) {
  PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, FirstWinnableCar());
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Difficulty Text")), "Mode: Medium + 50%");
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Vehicles Text")), "Special Prizes: 0 / 4");
  EXPECT_FALSE(BeforeTrackPanel("_Summary Panel").IsActiveSelf()) << "no summary before a race";

  const std::vector<Element> elements = Elements(BeforeTrackPanel("_Prizes Panel"));
  ASSERT_EQ(elements.size(), 3u);
  EXPECT_EQ(elements[0].content, "car");
  EXPECT_EQ(elements[1].content, "x650");
  EXPECT_EQ(elements[2].content, "x325");
  const char* goblets[] = {"1st", "2nd", "3rd"};
  const Color colors[] = {GOLD, Color::White(), BRONZE};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(elements[i].goblet, goblets[i]);
    EXPECT_TRUE(SameColor(elements[i].gobletColor, colors[i])) << goblets[i];
  }
  EXPECT_EQ(CarOnHolder(), FirstWinnableCar());
  for (Transform* model : Named("_Car2RederTextureCarHolder").GetTransform().GetChildren()) {
    EXPECT_EQ(model->GetSceneObject().GetLayer(), PrizeScreens::CAR_PICTURE_LAYER) << "only the holder's camera draws the car";
  }

  // 0.5 has 0 in its third and fourth decimals, and a garage race carries no optional reward.
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Easier Reward", "Coins x 5"));
  RunFrames(1);  // the attention animation starts at the next animation step
  EXPECT_THAT(AnimatedOptions(BeforeTrackPanel("_Modify Reward Panel")), ElementsAre("Coins x 5"));
  EXPECT_THAT(ButtonTexts(BeforeTrackPanel("_Bottom Options Panel")), ElementsAre("Start"));

  // Leaving for the world screen and coming back shows the same rewards.
  Press("_Back");
  ASSERT_EQ(MenuNavigator::currentMenuId, SELECTED_WORLD_SCREEN);
  Press("_Race Button");
  EXPECT_EQ(CarOnHolder(), FirstWinnableCar());
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("car", "x650", "x325"));
  EXPECT_EQ(Named("_Car2RederTextureCarHolder").GetTransform().GetChildCount(), 1) << "one car model, the old one gone";
}

// A coin race at difficulty 0.25 (chance 0.75) carries the pending ability as "SPECIAL Reward";
// a watched video makes it the first prize of a garage race at difficulty 0.5.
TEST_F(PrizeScreenTest, TheSpecialRewardPaidByAWatchedVideoBecomesTheFirstPrize) {
  PlayerPrefs::SetInt(PrizeManager::NEXT_ABILITY_REWARD, RETRO);
  OpenPrizeScreen(FourPrizeWorld(), 0.75f);
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Difficulty Text")), "Mode: Medium + 25%");
  // Base 1,000 + 600 x 0.25 = 1,150; halves truncated.
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x1150", "x575", "x287"));
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Easier Reward", "SPECIAL Reward"));
  RunFrames(1);  // the attention animation starts at the next animation step
  EXPECT_THAT(AnimatedOptions(BeforeTrackPanel("_Modify Reward Panel")), ElementsAre("SPECIAL Reward"));

  SetVideos(engine::AdMode::READY);
  ClickOption("SPECIAL Reward");
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x1150", "x575", "x287")) << "not before the end";
  WatchVideoToTheEnd();
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("The retro camera effect", "x650", "x325"));
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Difficulty Text")), "Mode: Medium + 50%");
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Easier Reward")) << "taken; never the coins with an optional reward";
  EXPECT_THAT(AnalyticsEvents(), ElementsAre("GarageReward"));
  EXPECT_EQ(InfoText(), "");
}

// With one prize left (required 0.1) a chance of 0.5 is a coin race at 0.5 without an optional
// reward, and 0.5's third and fourth decimals (00) offer the coins option.
TEST_F(PrizeScreenTest, TheCoinsOptionMultipliesEveryCoinPrizeByFive) {
  LeavePrizes(FourPrizeWorld(), 1);
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Vehicles Text")), "Special Prizes: 3 / 4");
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x1300", "x650", "x325"));
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Easier Reward", "Coins x 5"));
  SetVideos(engine::AdMode::READY);
  ClickOption("Coins x 5");
  WatchVideoToTheEnd();
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x6500", "x3250", "x1625"));
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Easier Reward"));
  EXPECT_THAT(AnalyticsEvents(), ElementsAre("CoinsMultiplier"));
}

// "Easier Reward" needs no video: from 0.0625 it goes to 0 (the chance becomes 1), after which it
// is no longer offered.
TEST_F(PrizeScreenTest, EasierRewardNeedsNoVideoAndStopsAtDifficultyZero) {
  LeavePrizes(FourPrizeWorld(), 1);
  OpenPrizeScreen(FourPrizeWorld(), 0.9375f);
  // 0.0625 x 100 rounded up.
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Difficulty Text")), "Mode: Medium + 7%");
  ClickOption("Easier Reward");
  EXPECT_FALSE(engine::LocalAdvertisement::Get().IsShowing());
  EXPECT_EQ(TextOf(BeforeTrackPanel("_Difficulty Text")), "Mode: Medium + 0%");
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x1000", "x500", "x250"));
  // The chance is 1 now, whose third and fourth decimals (00) offer the coins.
  EXPECT_THAT(Options(), ElementsAre("Reroll Reward", "Coins x 5"));
  EXPECT_TRUE(AnalyticsEvents().empty());
}

// Every way a video can fail to pay for "Reroll Reward" changes nothing and says why (a skipped
// video that the reward needs it whole, the others that it could not be loaded); a watched one
// draws a new chance and records the event.
TEST_F(PrizeScreenTest, RerollRewardIsPaidOnlyByAWatchedVideo) {
  const struct {
    const char* name;
    engine::AdMode mode;
    double delay;
    bool rerolled;
    std::string told;
  } cases[] = {
      {"watched", engine::AdMode::READY, 0, true, ""},
      {"ready after 4 s, then watched", engine::AdMode::READY, 4, true, ""},
      {"skipped", engine::AdMode::SKIP, 0, false, VIDEO_SKIPPED},
      {"failed", engine::AdMode::FAIL, 0, false, VIDEO_FAILED},
      {"not ready within 5 s", engine::AdMode::READY, 6, false, VIDEO_FAILED},
      {"never ready", engine::AdMode::NEVER, 0, false, VIDEO_FAILED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Relaunch();
    PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, FirstWinnableCar());
    OpenPrizeScreen(FourPrizeWorld(), 0.5f);
    const std::size_t eventsBefore = AnalyticsEvents().size();
    SetVideos(c.mode, c.delay);
    ClickOption("Reroll Reward");
    WatchVideoToTheEnd();
    if (c.rerolled) {
      EXPECT_NE(Prizes().GetRewardChance(), 0.5f);
      EXPECT_EQ(PlayerPrefs::GetFloat(PrizeManager::REWARD_CHANCE_KEY, -1), Prizes().GetRewardChance()) << "stored";
      EXPECT_EQ(AnalyticsEvents().size(), eventsBefore + 1);
      EXPECT_EQ(AnalyticsEvents().back(), "RewardReroll");
      EXPECT_EQ(InfoText(), "");
    } else {
      EXPECT_EQ(Prizes().GetRewardChance(), 0.5f);
      EXPECT_EQ(CarOnHolder(), FirstWinnableCar());
      EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("car", "x650", "x325"));
      EXPECT_EQ(AnalyticsEvents().size(), eventsBefore);
      EXPECT_EQ(InfoText(), c.told);
    }
  }
}

// A second press while the first video is still awaited or playing asks for no second video and
// pays once.
TEST_F(PrizeScreenTest, ASecondPressWhileAVideoIsUnderwayIsIgnored) {
  LeavePrizes(FourPrizeWorld(), 1);
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  SetVideos(engine::AdMode::READY, 1);
  ClickOption("Coins x 5");
  ClickOption("Coins x 5");
  RunFrames(90);
  ASSERT_TRUE(engine::LocalAdvertisement::Get().IsShowing());
  WatchVideoToTheEnd();
  EXPECT_THAT(AnalyticsEvents(), ElementsAre("CoinsMultiplier"));
  EXPECT_THAT(Contents(BeforeTrackPanel("_Prizes Panel")), ElementsAre("x6500", "x3250", "x1625")) << "multiplied once";
  EXPECT_EQ(InfoText(), "");
}

// A video that ends after the player has started the race changes nothing of the race under way.
TEST_F(PrizeScreenTest, AVideoEndingAfterTheRaceStartedChangesNothing) {
  LeavePrizes(FourPrizeWorld(), 1);
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  const int finishScore = Prizes().GetRaceFinishScore();
  SetVideos(engine::AdMode::READY, 1);
  ClickOption("Reroll Reward");
  Click(BeforeTrackPanel("_Bottom Options Panel"), "Start");
  RunFrames(1);
  ASSERT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  WatchVideoToTheEnd();
  EXPECT_EQ(Prizes().GetRewardChance(), 0.5f);
  EXPECT_EQ(Prizes().GetRaceFinishScore(), finishScore);
  EXPECT_TRUE(AnalyticsEvents().empty());
}

// "Start" starts the race in the selected world with the rewards on show.
TEST_F(PrizeScreenTest, StartLoadsTheRaceWithTheRewardsShown) {
  PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, FirstWinnableCar());
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  const std::shared_ptr<Rewards> shown = Prizes().GetStoredRaceRewards();
  Click(BeforeTrackPanel("_Bottom Options Panel"), "Start");
  RunFrames(1);
  EXPECT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX);
  EXPECT_FALSE(Global::endlessGame);
  EXPECT_EQ(Global::world, &FourPrizeWorld());
  EXPECT_EQ(Prizes().GetStoredRaceRewards(), shown);
}

}  // namespace
