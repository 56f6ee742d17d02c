// The whole loop of a race through the driver on the real scenes: from the world list to the
// world screen and the prize screen, its options paid by videos that are watched, skipped,
// failed or never come, the race, the reward stored and the summary with the buttons its
// outcome allows, a retry of the same rewards, and the new rewards the prize screen shows after.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/MenuNavigator.h"
#include "menus/MenuScreenId.h"
#include "support/FlowFixture.h"

namespace {

constexpr int FIRST_WORLD = 0;  // "The Ropes": Easy (coins 400 to 1,000), one special prize (chance 0.1)
const std::string VIDEO_FAILED = "The advertisement could not be loaded. Check your internet connection.";
const std::string VIDEO_SKIPPED = "The reward needs the whole video: watch it to the end to get it.";

class PrizeLoopFlow : public FlowTest {
 protected:
  PrizeLoopFlow() : FlowTest(13) {}

  // The texts shown now under an object of this name, in the order they are shown.
  std::vector<std::string> TextsUnder(const std::string& name) {
    std::vector<std::string> found;
    const Json answer = game.Ok({{"cmd", "texts"}});
    for (const Json& item : answer["texts"]) {
      const std::string path = item["path"];
      if (path.find("/" + name + "/") != std::string::npos) found.push_back(item["text"]);
    }
    return found;
  }
  // The text of the one shown object of this name.
  std::string ShownText(const std::string& name) {
    const Json answer = game.Ok({{"cmd", "find"}, {"name", name}});
    for (const Json& object : answer["objects"]) {
      if (object["activeInHierarchy"].get<bool>()) return object.value("text", std::string());
    }
    return "<not shown>";
  }
  std::vector<std::string> ShownTexts(const std::string& name) {
    std::vector<std::string> texts;
    const Json answer = game.Ok({{"cmd", "find"}, {"name", name}});
    for (const Json& object : answer["objects"]) {
      if (object["activeInHierarchy"].get<bool>()) texts.push_back(object.value("text", std::string()));
    }
    return texts;
  }
  std::vector<std::string> Options() { return TextsUnder("_Modify Reward Panel"); }
  std::vector<std::string> AnalyticsEvents() {
    std::vector<std::string> names;
    const Json answer = game.Ok({{"cmd", "analytics"}});
    for (const Json& event : answer["events"]) names.push_back(event["event"]);
    return names;
  }
  std::vector<std::string> PopupTexts(const std::string& popup) {
    const Json answer = Game();
    for (const Json& item : answer["popups"]) {
      if (item["name"] == popup) return item["texts"].get<std::vector<std::string>>();
    }
    return {};
  }
  bool PopupOpen(const std::string& popup) {
    const Json answer = Game();
    for (const Json& item : answer["popups"]) {
      if (item["name"] == popup) return true;
    }
    return false;
  }
  float StoredChance() {
    const Json chance = Stored("RewardChance");
    return chance.is_null() ? -1 : chance.get<float>();
  }
  int StoredCoins() {
    const Json coins = Stored("API_ID");
    return coins.is_null() ? 0 : coins.get<int>();
  }
  // Watches the requested video to its end card and closes it.
  void WatchTheVideo() {
    for (int i = 0; i < 30 && ShownTexts("_VideoClose").empty(); ++i) Seconds(0.5);
    Click({{"name", "_VideoClose"}});
  }
  // The coin amounts of the prepared race as the elements show them ("x700"), or "car" /
  // "ability" for a garage reward.
  std::vector<std::string> ExpectedElements(const Json& race) {
    std::vector<std::string> elements;
    for (const Json& reward : race["rewards"]) {
      if (reward["kind"] == "coins") {
        const int amount = reward["amount"];
        elements.push_back("x" + (amount >= 100000 ? std::to_string(amount / 1000) + "K" : std::to_string(amount)));
      } else {
        elements.push_back(reward["kind"]);
      }
    }
    return elements;
  }
  std::vector<std::string> ShownElements(const std::string& screen) {
    // Every element's content text after its goblet's place; a car shows "New vehicle".
    std::vector<std::string> texts = TextsUnder(screen), elements;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (texts[i] != "1st" && texts[i] != "2nd" && texts[i] != "3rd") continue;
      const std::string& content = i + 1 < texts.size() ? texts[i + 1] : "";
      elements.push_back(content == "New vehicle" ? "car" : content.rfind("The ", 0) == 0 ? "ability" : content);
    }
    return elements;
  }

  // Steering: towards the nearest row's free lane (clean) or into its obstacles (badly), until
  // the run scene ends.
  void Drive(bool cleanly) {
    for (int guard = 0; guard < 30000; ++guard) {
      const Json snapshot = Game();
      if (snapshot["scene"] != 1 || !snapshot.contains("run")) return;
      const Json& run = snapshot["run"];
      const int lane = run["lane"];
      int target = lane;
      if (const Json* row = NearestRow(run)) {
        if (cleanly) {
          target = (*row)["free"];
        } else if ((*row)["free"] == lane) {
          target = lane > 0 ? lane - 1 : lane + 1;
        }
      }
      SteerTowards(target, lane, 2);
    }
    FAIL() << "the race did not end";
  }
  static std::vector<std::string> SummaryButtonsFor(int place, bool retryLeft) {
    const bool won = place >= 1 && place <= 3;
    std::vector<std::string> buttons{won ? "Claim" : "Continue"};
    if (retryLeft && place != 1) buttons.push_back(won ? "Claim & Retry" : "Retry");
    return buttons;
  }
};

TEST_F(PrizeLoopFlow, FromTheWorldListThroughTheOptionsAndARaceToTheSummaryAndNewRewards) {
  // A coin race at difficulty 0.5: 700, 350 and 175 coins; 0.5 is above 2.5 times the world's
  // required 0.1, so no special reward, and its third and fourth decimals (00) offer the coins.
  game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", 0.5}});
  game.Ok({{"cmd", "restart"}});
  Click({{"text", "Worlds"}});
  Click({{"text", "The Ropes"}});
  ASSERT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  ASSERT_EQ(Game()["world"], FIRST_WORLD);
  Click({{"name", "_Race Button"}});
  ASSERT_EQ(Game()["menu"], PRIZE_SCREEN);
  EXPECT_EQ(ShownText("_Difficulty Text"), "Mode: Easy + 50%");
  EXPECT_EQ(ShownText("_Vehicles Text"), "Special Prizes: 0 / 1");
  EXPECT_EQ(ShownTexts("_Prize Goblet Text"), (std::vector<std::string>{"1st", "2nd", "3rd"}));
  EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x700", "x350", "x175"}));
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward", "Coins x 5"}));
  EXPECT_EQ(TextsUnder("_Bottom Options Panel"), (std::vector<std::string>{"Start"}));

  // Videos that do not pay: nothing changes, and the player is told why.
  const struct {
    const char* mode;
    const char* option;
    double wait;
    const std::string& told;
  } refusals[] = {{"skip", "Coins x 5", 0.5, VIDEO_SKIPPED}, {"fail", "Reroll Reward", 0.5, VIDEO_FAILED}, {"never", "Coins x 5", 5.5, VIDEO_FAILED}};
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.mode);
    game.Ok({{"cmd", "ads"}, {"mode", refusal.mode}, {"delay", 0}});
    Click({{"text", refusal.option}});
    Seconds(refusal.wait);
    const std::vector<std::string> info = PopupTexts("_Info Popup");
    EXPECT_NE(std::find(info.begin(), info.end(), refusal.told), info.end()) << Game()["popups"].dump();
    EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x700", "x350", "x175"}));
    EXPECT_FLOAT_EQ(StoredChance(), 0.5f);
    Click({{"text", "OK"}});
    EXPECT_FALSE(PopupOpen("_Info Popup"));
  }
  EXPECT_TRUE(AnalyticsEvents().empty());

  // A watched video pays for the coins: five times every amount, and the option is gone.
  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  Click({{"text", "Coins x 5"}});
  WatchTheVideo();
  EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x3500", "x1750", "x875"}));
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward"}));
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"CoinsMultiplier"}));

  // Easier needs no video: the chance becomes 1 - (0.5 - 0.1) = 0.6 and the difficulty
  // 1 - 0.6 = 0.39999998 in single precision: 400 + 239 coins (600 x 0.39999998 truncated),
  // shown as 40%; the coins option is back since these are new rewards (0.6's decimals are 00).
  Click({{"text", "Easier Reward"}});
  EXPECT_EQ(ShownText("_Difficulty Text"), "Mode: Easy + 40%");
  EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x639", "x319", "x159"}));
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward", "Coins x 5"}));

  // A watched reroll draws a new chance and shows its rewards.
  Click({{"text", "Reroll Reward"}});
  WatchTheVideo();
  EXPECT_EQ(AnalyticsEvents(), (std::vector<std::string>{"CoinsMultiplier", "RewardReroll"}));
  const float rerolled = StoredChance();
  EXPECT_NE(rerolled, 0.6f);
  const Json race = Game()["race"];
  EXPECT_EQ(ShownElements(MenuNavigator::ScreenName(PRIZE_SCREEN)), ExpectedElements(race));

  // A race run badly into the obstacles: the reward (if any) is stored when the summary shows.
  Click({{"text", "Start"}});
  ASSERT_EQ(Scene(), 1);
  const int coinsBefore = StoredCoins();
  Drive(false);
  Frames(2);
  ASSERT_EQ(Scene(), 0);
  Json after = Game();
  ASSERT_EQ(after["menu"], PRIZE_SCREEN) << "back where the race was started";
  const int place = after["race"]["finishingPosition"];
  ASSERT_GE(place, 1);
  SCOPED_TRACE("finished " + std::to_string(place));
  const Json& won = place <= 3 ? race["rewards"][place - 1] : Json();
  const int coinsWon = won.is_object() && won["kind"] == "coins" ? won["amount"].get<int>() : 0;
  EXPECT_EQ(StoredCoins(), coinsBefore + coinsWon) << "stored before the summary is answered";
  ASSERT_TRUE(PopupOpen("_Reward Summary"));
  EXPECT_EQ(TextsUnder("_Reward Summary/_Summary Window/_Bottom Options Panel"), SummaryButtonsFor(place, true));
  EXPECT_EQ(ShownElements("_Reward Summary"), ExpectedElements(race));

  if (place != 1) {
    // The retry races the same rewards again; this time driven cleanly. It was the one retry of
    // these rewards, so the summary offers no other.
    Click({{"text", place <= 3 ? "Claim & Retry" : "Retry"}});
    ASSERT_EQ(Scene(), 1);
    EXPECT_EQ(Game()["race"]["rewards"], race["rewards"]);
    Drive(true);
    Frames(2);
    ASSERT_EQ(Scene(), 0);
    after = Game();
    const int second = after["race"]["finishingPosition"];
    EXPECT_EQ(second, 1) << "at race speed without a hit";
    EXPECT_EQ(TextsUnder("_Reward Summary/_Summary Window/_Bottom Options Panel"), SummaryButtonsFor(second, false));
  }
  EXPECT_EQ(ShownText("_Summary Text").rfind("You finished in 1st place and win ", 0), 0u);

  // Closing the summary after a finished race draws new rewards, which the prize screen shows.
  const bool carWon = race["rewards"][0]["kind"] != "coins";
  Click({{"text", "Claim"}});
  if (carWon) {
    EXPECT_TRUE(PopupOpen("_YesNo Popup"));
    Click({{"text", "No"}});
  }
  EXPECT_FALSE(PopupOpen("_Reward Summary"));
  EXPECT_NE(StoredChance(), rerolled);
  const Json next = Game()["race"];
  EXPECT_EQ(next["percentageCompleted"], 0.0);
  EXPECT_EQ(ShownElements(MenuNavigator::ScreenName(PRIZE_SCREEN)), ExpectedElements(next));
  EXPECT_EQ(ShownText("_Vehicles Text"), carWon ? "Special Prizes: 1 / 1" : "Special Prizes: 0 / 1");
}

TEST_F(PrizeLoopFlow, TheOptionsPaidForAndTheRetryUsedSurviveARelaunchUntilTheRewardsAreDrawnAnew) {
  game.Ok({{"cmd", "ads"}, {"mode", "ready"}, {"delay", 0}});
  game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", 0.5}});
  Relaunch();
  OpenThePrizeScreen();
  Click({{"text", "Coins x 5"}});
  WatchTheVideo();
  ASSERT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x3500", "x1750", "x875"}));
  Relaunch();
  OpenThePrizeScreen();
  EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x3500", "x1750", "x875"})) << "paid for, still taken";
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward"}));
  EXPECT_EQ(Stored("RewardOptions"), "0.5|coins");
  EXPECT_EQ(Game()["race"]["coinsMultiplied"], true);
  // Easier rewards are new rewards: the coins are offered again, and stay so after a relaunch.
  Click({{"text", "Easier Reward"}});
  Relaunch();
  OpenThePrizeScreen();
  EXPECT_EQ(ShownTexts("_Coin Text"), (std::vector<std::string>{"x639", "x319", "x159"}));
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward", "Coins x 5"}));

  // The special reward: 0.2 is above the world's required 0.1 and at most 2.5 times it.
  game.Ok({{"cmd", "setpref"}, {"key", "RewardChance"}, {"float", 0.2}});
  Relaunch();
  OpenThePrizeScreen();
  ASSERT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward", "SPECIAL Reward"}));
  Click({{"text", "SPECIAL Reward"}});
  WatchTheVideo();
  const Json special = Game()["race"];
  ASSERT_NE(special["rewards"][0]["kind"], "coins");
  Relaunch();
  OpenThePrizeScreen();
  EXPECT_EQ(Game()["race"]["rewards"], special["rewards"]) << "the garage reward is still the first place's";
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward"}));
  EXPECT_EQ(Game()["race"]["specialTaken"], true);

  // The one retry, used from the summary of a race driven badly, stays used through a relaunch
  // in the middle of the retried race.
  Click({{"text", "Start"}});
  Drive(false);
  Frames(2);
  ASSERT_EQ(Scene(), 0);
  const int place = Game()["race"]["finishingPosition"];
  ASSERT_GT(place, 1) << "driven into the obstacles";
  Click({{"text", place <= 3 ? "Claim & Retry" : "Retry"}});
  ASSERT_EQ(Scene(), 1);
  Relaunch();
  OpenThePrizeScreen();
  const Json retried = Game()["race"];
  EXPECT_EQ(retried["rewards"], special["rewards"]) << "the same rewards, not yet raced to their end";
  EXPECT_EQ(retried["canRetry"], false);
  EXPECT_EQ(Stored("RewardOptions"), "0.2|special,retried");

  // A value the game cannot read takes no option and loses nothing else.
  game.Ok({{"cmd", "setpref"}, {"key", "RewardOptions"}, {"string", "coins x 5"}});
  game.Ok({{"cmd", "state"}});
  Relaunch();
  const Json logs = game.Ok({{"cmd", "state"}})["logs"];
  EXPECT_NE(logs.dump().find("Prizes: the stored reward options \\\"coins x 5\\\" are unreadable"), std::string::npos) << logs.dump();
  OpenThePrizeScreen();
  EXPECT_EQ(Game()["race"]["canRetry"], true);
  EXPECT_FLOAT_EQ(StoredChance(), 0.2f);
  EXPECT_EQ(Options(), (std::vector<std::string>{"Reroll Reward", "Easier Reward", "SPECIAL Reward"}));
}

}  // namespace
