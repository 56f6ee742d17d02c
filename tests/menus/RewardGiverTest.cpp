// The reward giver and the reward summary on the game's menu scene: a race started from the prize
// screen ends with each outcome; what is given and stored before the summary shows, the summary's
// line and buttons, claiming, retrying, and the rewards the prize screen shows afterwards.
#include <string>
#include <vector>

#include "content/CarData.h"
#include "content/CoinsManager.h"
#include "content/GarageManager.h"
#include "content/CarSettings.h"
#include "content/CameraEffectAbility.h"
#include "prizes/CarReward.h"
#include "menus/PrizeScreenFixture.h"

namespace {

using testing::ElementsAre;

int FirstWinnableCar() { return CarData::GetWinnableCars().front()->GetCarId(); }

// A garage race for the first winnable car in the four-prize world (chance 0.5, difficulty 0.5):
// a car, 650 and 325 coins.
class RewardGiverTest : public PrizeScreenTest {
 protected:
  void OpenCarRace() {
    PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, FirstWinnableCar());
    OpenPrizeScreen(FourPrizeWorld(), 0.5f);
    car = FirstWinnableCar();
  }
  std::string SummaryLine() { return TextOf(AfterTrackPanel("_Summary Panel")); }
  int car = -1;
};

TEST_F(RewardGiverTest, EachOutcomeGivesItsRewardBeforeTheSummaryAndOffersTheRetryItAllows) {
  const struct {
    const char* name;
    int place;
    float percentage;
    std::vector<std::string> buttons;
    const char* line;  // "" when the summary line is hidden
    int coinsWon;
    bool carWon;
    bool newRewardsOnClose;
  } cases[] = {
      {"before half the race", 0, 0.3f, {"Continue", "Retry"}, "", 0, false, false},
      {"exactly half the race", 0, 0.5f, {"Continue", "Retry"}, "", 0, false, true},
      {"after half without finishing", 0, 0.8f, {"Continue", "Retry"}, "", 0, false, true},
      {"1st", 1, 1.0f, {"Claim"}, "You finished in 1st place and win a vehicle.", 0, true, true},
      {"2nd", 2, 1.0f, {"Claim", "Claim & Retry"}, "You finished in 2nd place and win 650 coins.", 650, false, true},
      {"4th", 4, 1.0f, {"Continue", "Retry"}, "You finished in 4th place and win nothing.", 0, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FreshInstall();
    OpenCarRace();
    RaceFromPrizeScreen(c.place, c.percentage);

    // Given and stored before anything is pressed.
    EXPECT_EQ(CoinsManager::GetCoins(), c.coinsWon);
    EXPECT_EQ(PlayerPrefs::GetInt("API_ID", 0), c.coinsWon);
    EXPECT_EQ(CarData::GetCarData(car)->IsOwned(), c.carWon);
    EXPECT_EQ(FourPrizeWorld().GetWorldProgress().GetRewardsUnlocked(), c.carWon ? 1 : 0);
    EXPECT_FALSE(RewardGiver::previousGameWasTrackGame);

    ASSERT_TRUE(Summary().IsOpen());
    EXPECT_EQ(SummaryButtons(), c.buttons);
    EXPECT_EQ(AfterTrackPanel("_Summary Panel").IsActiveSelf(), c.line[0] != '\0');
    if (c.line[0]) {
      EXPECT_EQ(SummaryLine(), c.line);
    }
    EXPECT_FALSE(AfterTrackPanel("_Modify Reward Panel").IsActiveSelf()) << "no options after a race";
    EXPECT_THAT(Contents(AfterTrackPanel("_Prizes Panel")), ElementsAre("car", "x650", "x325"));

    // The before-track screen behind the summary waits for it to close before it fills.
    EXPECT_EQ(MenuNavigator::currentMenuId, PRIZE_SCREEN);
    EXPECT_TRUE(Contents(BeforeTrackPanel("_Prizes Panel")).empty());
    EXPECT_TRUE(ButtonTexts(BeforeTrackPanel("_Bottom Options Panel")).empty());
    Click(AfterTrackPanel("_Bottom Options Panel"), c.buttons.front());
    RunFrames(1);
    EXPECT_FALSE(Summary().IsOpen());
    if (c.newRewardsOnClose) {
      EXPECT_NE(Prizes().GetRewardChance(), 0.5f);
      EXPECT_EQ(Prizes().PercentageOfPreviousRaceCompleted, 0.0f);
    } else {
      EXPECT_EQ(Prizes().GetRewardChance(), 0.5f);
    }
    // The prize screen shows what is prepared now: a new car after the first place is won, or the
    // coin prizes of the new chance.
    const Rewards& now = *Prizes().GetStoredRaceRewards();
    const std::vector<std::string> shown = Contents(BeforeTrackPanel("_Prizes Panel"));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0] == "car", dynamic_cast<const CarReward*>(now.GetRewards()[0].get()) != nullptr);
    if (!c.newRewardsOnClose) {
      EXPECT_THAT(shown, ElementsAre("car", "x650", "x325"));
      EXPECT_EQ(CarOnHolder(), car);
    }
    if (c.carWon && shown[0] == "car") {
      EXPECT_NE(CarOnHolder(), car) << "the won car is not offered again";
    }
  }
}

// A retry keeps the rewards; after a run that reached half the race it uses up the one retry, so
// a second 2nd place offers "Claim" only.
TEST_F(RewardGiverTest, ARetryFromSecondPlaceThenSecondAgainOffersClaimOnly) {
  OpenCarRace();
  RaceFromPrizeScreen(2, 1.0f);
  EXPECT_EQ(CoinsManager::GetCoins(), 650);
  ASSERT_THAT(SummaryButtons(), ElementsAre("Claim", "Claim & Retry"));
  Click(AfterTrackPanel("_Bottom Options Panel"), "Claim & Retry");
  EXPECT_TRUE(Summary().IsOpen()) << "not closed: its close action would renew the rewards";
  RunFrames(1);
  ASSERT_EQ(SceneManager::GetActiveSceneIndex(), RUN_SCENE_INDEX) << "the race loads again without a video";
  EXPECT_EQ(Prizes().GetRewardChance(), 0.5f) << "the same rewards";

  FinishRace(2, 1.0f);
  EXPECT_EQ(CoinsManager::GetCoins(), 1300) << "the second 2nd place is paid too";
  EXPECT_THAT(SummaryButtons(), ElementsAre("Claim"));
}

// Before half the race the retry is always there and never used up.
TEST_F(RewardGiverTest, RetriesBeforeHalfTheRaceAreUnlimited) {
  OpenCarRace();
  RaceFromPrizeScreen(0, 0.2f);
  for (int attempt = 0; attempt < 3; ++attempt) {
    ASSERT_THAT(SummaryButtons(), ElementsAre("Continue", "Retry"));
    Click(AfterTrackPanel("_Bottom Options Panel"), "Retry");
    RunFrames(1);
    FinishRace(0, 0.4f);
  }
  EXPECT_EQ(Prizes().GetRewardChance(), 0.5f);
}

// The retry of these rewards used up: a run ended before half the race still offers one, a run
// that reached exactly half does not.
TEST_F(RewardGiverTest, AfterTheRetryIsUsedOnlyARunShortOfHalfTheRaceOffersAnother) {
  OpenCarRace();
  RaceFromPrizeScreen(2, 1.0f);
  Click(AfterTrackPanel("_Bottom Options Panel"), "Claim & Retry");
  RunFrames(1);
  FinishRace(0, 0.4999f);
  ASSERT_THAT(SummaryButtons(), ElementsAre("Continue", "Retry"));
  Click(AfterTrackPanel("_Bottom Options Panel"), "Retry");
  RunFrames(1);
  FinishRace(0, 0.5f);
  EXPECT_THAT(SummaryButtons(), ElementsAre("Continue")) << "half the race counts as reached";
}

// Claiming a car asks whether to select it; yes selects it. Claiming coins asks nothing.
TEST_F(RewardGiverTest, ClaimingACarAsksToSelectItAndCoinsAskNothing) {
  OpenCarRace();
  RaceFromPrizeScreen(1, 1.0f);
  Click(AfterTrackPanel("_Bottom Options Panel"), "Claim");
  EXPECT_FALSE(Summary().IsOpen());
  EXPECT_EQ(QuestionText(), "Select your won vehicle? (You can change it in the garage.)");
  EXPECT_NE(GarageManager::GetSelectedVehicle().GetCarId(), car);
  Press("_Yes");
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), car);
  EXPECT_EQ(PlayerPrefs::GetInt(GarageManager::SELECTED_VEHICLE_KEY, -1), car);

  FreshInstall();
  OpenCarRace();
  RaceFromPrizeScreen(3, 1.0f);
  EXPECT_EQ(CoinsManager::GetCoins(), 325);
  Click(AfterTrackPanel("_Bottom Options Panel"), "Claim");
  EXPECT_FALSE(Summary().IsOpen());
  EXPECT_EQ(QuestionText(), "");
}

// Claiming an ability asks whether to select it in the player's ability selection.
TEST_F(RewardGiverTest, ClaimingAnAbilityAsksToSelectIt) {
  constexpr int RETRO = 2;
  PlayerPrefs::SetInt(PrizeManager::NEXT_ABILITY_REWARD, RETRO);
  OpenPrizeScreen(FourPrizeWorld(), 0.5f);
  RaceFromPrizeScreen(1, 1.0f);
  EXPECT_TRUE(VehicleAbility::GetAbility(RETRO)->IsUnlocked());
  EXPECT_EQ(SummaryLine(), "You finished in 1st place and win the retro camera effect.");
  Click(AfterTrackPanel("_Bottom Options Panel"), "Claim");
  EXPECT_EQ(QuestionText(), "Select your won ability? (You can change it in the garage.)");
  Press("_Yes");
  EXPECT_EQ(static_cast<VehicleAbility*>(Global::GetCarSettings().GetCameraEffect()), VehicleAbility::GetAbility(RETRO));
}

// The back key closes the summary like its button, with the same close action.
TEST_F(RewardGiverTest, BackClosesTheSummaryAndRenewsTheRewards) {
  OpenCarRace();
  RaceFromPrizeScreen(5, 1.0f);
  ASSERT_TRUE(Summary().IsOpen());
  BackKey();
  EXPECT_FALSE(Summary().IsOpen());
  EXPECT_EQ(MenuNavigator::currentMenuId, PRIZE_SCREEN) << "only the popup closed";
  EXPECT_NE(Prizes().GetRewardChance(), 0.5f);
}

// Winning the world's last special prize opens its message before the summary, so Back closes
// the summary first and the message stays.
TEST_F(RewardGiverTest, TheEndlessModeMessageOpensBeforeTheSummaryAndOutlastsIt) {
  LeavePrizes(FourPrizeWorld(), 1);
  PlayerPrefs::SetInt(PrizeManager::NEXT_CAR_REWARD, FirstWinnableCar());
  OpenPrizeScreen(FourPrizeWorld(), 0.05f);  // at most the required 0.1: a garage race
  RaceFromPrizeScreen(1, 1.0f);
  EXPECT_TRUE(FourPrizeWorld().GetWorldProgress().Completed100Percent());
  EXPECT_EQ(InfoText(), "Congratulations! You have unlocked endless mode.");
  const std::vector<PopupMenu*> open = MenuNavigator::INSTANCE->GetOpenPopupMenus();
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0], InfoPopupMenu::INSTANCE);
  EXPECT_EQ(open[1], &Summary());
  BackKey();
  EXPECT_FALSE(Summary().IsOpen());
  EXPECT_EQ(InfoText(), "Congratulations! You have unlocked endless mode.");
}

// After an endless run the summary does not open and nothing is given.
TEST_F(RewardGiverTest, AnEndlessRunEndsWithoutSummary) {
  OpenCarRace();
  Prizes().FinishingPosition = 1;
  RewardGiver::previousGameWasTrackGame = false;
  LoadMenus();
  EXPECT_FALSE(Summary().IsOpen());
  EXPECT_FALSE(CarData::GetCarData(car)->IsOwned());
  EXPECT_EQ(Prizes().GetLastGivenRewards(), nullptr);
}

}  // namespace
