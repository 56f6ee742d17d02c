// The driver protocol against the real game binary: answers, errors, and going on after them.
#include <gtest/gtest.h>

#include "support/FlowFixture.h"

namespace {

// Starts a game process for each test, sends it commands as JSON and checks the answers, so no
// state passes from one test to the next. Within a test the order of commands matters, since they
// all act on the same running game. Ok is used where a command should succeed, Send where the
// answer may be an error to look at, and SendLine for raw text that need not be JSON at all.
TEST(DriverProtocol, StateAnswersOneLine) {
  DriverProcess game;
  const Json state = game.Ok({{"cmd", "state"}});
  EXPECT_EQ(state["scene"], 0);
  EXPECT_EQ(state["frame"], 0);
  EXPECT_EQ(state["timeScale"], 1.0);
  EXPECT_TRUE(state["logs"].is_array());
}

TEST(DriverProtocol, BadLinesGetAnErrorNamingTheFaultAndTheGameGoesOn) {
  struct Case {
    const char* line;
    const char* errorStart;
  };
  const Case cases[] = {
      {"{not json", "malformed JSON"},
      {"[1,2]", "a request must be a JSON object"},
      {R"({"nocmd":1})", "missing field 'cmd'"},
      {R"({"cmd":"fly"})", "unknown command 'fly'"},
      {R"({"cmd":"frames"})", "missing field 'n'"},
      {R"({"cmd":"frames","n":"ten"})", "field 'n' must be an integer"},
      {R"({"cmd":"key","key":"Q","action":"press"})", "unknown key 'Q'"},
      {R"({"cmd":"click","text":"No such button"})", "no active button shows 'No such button'"},
      {R"({"cmd":"start","endless":true,"world":42})", "no world 42"},
      {R"({"cmd":"screenshot","path":"/tmp/x.png"})", "screenshots need a window"},
      {"", "an empty line is not a request"},
      {" \t ", "an empty line is not a request"},
  };
  // One process takes all the lines, so each case also shows that the game outlived the one before
  // it.
  DriverProcess game;
  for (const Case& c : cases) {
    const Json answer = game.SendLine(c.line);
    ASSERT_TRUE(answer.is_object()) << c.line;
    EXPECT_EQ(answer["ok"], false) << c.line;
    // rfind with position 0 can match only at the very start, so this is a prefix test: the
    // wording after the prefix is free to vary.
    EXPECT_EQ(answer.value("error", "").rfind(c.errorStart, 0), 0u) << c.line << " -> " << answer.dump();
  }
  // Counting starts at frame 0, so exactly 5 here means that none of the refused lines moved the
  // game on, the faulty "frames" requests included.
  EXPECT_EQ(game.Ok({{"cmd", "frames"}, {"n", 5}})["frame"], 5);
}

TEST(DriverProtocol, ARunSceneThatFailsToStartAnswersWithTheReason) {
  // A race without a world has no rewards prepared for it: its track cannot start.
  DriverProcess game;
  // Send rather than Ok, because the failure is the expected answer. The checks below want the
  // message to name both the step that failed and what it was missing.
  const Json answer = game.Send({{"cmd", "start"}, {"endless", false}, {"world", nullptr}});
  EXPECT_EQ(answer["ok"], false);
  const std::string error = answer.value("error", "");
  EXPECT_EQ(error.rfind("the run scene did not start: ", 0), 0u) << error;
  EXPECT_NE(error.find("ObjectSpawner.Awake failed"), std::string::npos) << error;
  EXPECT_NE(error.find("PrizeManager"), std::string::npos) << error;
  // The same line is in the log, as an error.
  const Json state = game.Ok({{"cmd", "state"}});
  // Texts and levels are parallel lists matched by index, so their sizes must agree before the
  // loop reads them together.
  ASSERT_EQ(state["logs"].size(), state["logLevels"].size());
  bool logged = false;
  for (std::size_t i = 0; i < state["logs"].size(); ++i) {
    // The search runs from the log into the answer: the answer puts its own prefix before the
    // reason, so a log line is looked for inside it. If several lines match, the last one decides.
    if (error.find(state["logs"][i].get<std::string>()) != std::string::npos) logged = state["logLevels"][i] == "error";
  }
  EXPECT_TRUE(logged) << state.dump();
}

TEST(DriverProtocol, ARunOverWithinItsFirstFrameAnswersWhy) {
  DriverProcess game;
  // With a step of 60 seconds, the first frame alone takes more time than the run lasts.
  game.Ok({{"cmd", "step"}, {"dt", 60}});
  const Json answer = game.Send({{"cmd", "start"}, {"endless", true}, {"world", nullptr}});
  EXPECT_EQ(answer.value("error", ""),
            "the run scene did not start: the run ended in its first frame: a step of 60 seconds is longer than the run lasted "
            "(set a shorter step)");
  // Back to a usual step in the same process: the failed start must not keep a later one from
  // working.
  game.Ok({{"cmd", "step"}, {"dt", 1.0 / 60}});
  EXPECT_EQ(game.Ok({{"cmd", "start"}, {"endless", true}, {"world", nullptr}})["game"]["scene"], 1);
}

TEST(DriverProtocol, ValuesTheGameHoldsReachItWhenSetWhileItRuns) {
  DriverProcess game;
  game.Ok({{"cmd", "frames"}, {"n", 2}});
  // Set with no restart, so the coin count and its text on the menu must both follow at once.
  game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 6000}});
  EXPECT_EQ(game.Ok({{"cmd", "game"}})["coins"], 6000);
  EXPECT_EQ(game.Ok({{"cmd", "find"}, {"name", "_CoinsText"}})["objects"][0]["text"], "x6000");
  game.Ok({{"cmd", "setpref"}, {"key", "OwnedCars"}, {"string", "1|10"}});
  game.Ok({{"cmd", "setpref"}, {"key", "WorldProgress_3"}, {"string", R"({"id":3,"unlockedWorld":true,"rewardsUnlocked":0,"hiscore":0})"}});

  // Buying car 5 stores the whole list of owned cars, car 10 in it.
  game.Ok({{"cmd", "click"}, {"name", "_Garage"}});
  game.Ok({{"cmd", "frames"}, {"n", 2}});
  game.Ok({{"cmd", "click"}, {"name", "_Browse Right"}});
  EXPECT_EQ(game.Ok({{"cmd", "game"}})["garage"]["carId"], 10) << "owned cars come first";
  // Moves on from car 10, the last of the owned cars, to car 5, which the next two clicks buy.
  game.Ok({{"cmd", "click"}, {"name", "_Browse Right"}});
  game.Ok({{"cmd", "click"}, {"name", "_Action Button"}});
  game.Ok({{"cmd", "click"}, {"name", "_Yes"}});
  game.Ok({{"cmd", "key"}, {"key", "Escape"}, {"action", "press"}});
  game.Ok({{"cmd", "frames"}, {"n", 2}});
  // A run's start stores the coins the game holds; the world's progress is the one set.
  game.Ok({{"cmd", "start"}, {"endless", true}, {"world", 3}});
  const Json prefs = game.Ok({{"cmd", "prefs"}})["prefs"];
  Json stored = Json::object();
  // The prefs come as a list of entries; keyed by name they can be looked up directly.
  for (const Json& entry : prefs) stored[entry["key"].get<std::string>()] = entry["value"];
  EXPECT_EQ(stored["OwnedCars"], "1|10|5") << "in the garage's order before the bought car moved up";
  // 6000 coins were set and 1000 are left, so the purchase took 5000. A start that stored an
  // outdated count would show here.
  EXPECT_EQ(stored["API_ID"], 1000);
  // Looks for this one field only, so the rest of the stored progress may be written differently
  // from the text set above.
  EXPECT_NE(stored["WorldProgress_3"].get<std::string>().find("\"unlockedWorld\":true"), std::string::npos);
}

TEST(DriverProtocol, StoredValuesCanBeSetReadAndSurviveARestart) {
  DriverProcess game;
  game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 1250}});
  game.Ok({{"cmd", "setpref"}, {"key", "OwnedCars"}, {"string", "1|5"}});
  // Unlike the test before, this one restarts the game, so the values read next have to come from
  // what was stored.
  game.Ok({{"cmd", "restart"}});
  const Json coins = StoredEntry(game, "API_ID");
  EXPECT_EQ(coins.value("type", ""), "int");
  EXPECT_EQ(coins.value("value", Json()), 1250);
  const Json cars = StoredEntry(game, "OwnedCars");
  EXPECT_EQ(cars.value("type", ""), "string");
  EXPECT_EQ(cars.value("value", Json()), "1|5");
  game.Ok({{"cmd", "delpref"}, {"key", "API_ID"}});
  // A default Json is null, which is what StoredEntry gives for a key that is no longer there.
  EXPECT_EQ(StoredEntry(game, "API_ID"), Json());
}

TEST(DriverProtocol, ResizingChangesTheOrientationAsAWindowDoes) {
  DriverProcess game;
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["orientation"], "landscapeLeft");
  // Taller than wide, 720 by 1280, makes it portrait; no separate command sets the orientation.
  EXPECT_EQ(game.Ok({{"cmd", "resize"}, {"w", 720}, {"h", 1280}})["orientation"], "portrait");
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["width"], 720);
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["dpi"], 96) << "the headless screen's density";
  game.Ok({{"cmd", "resize"}, {"w", 1080}, {"h", 2400}, {"dpi", 420}});
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["dpi"], 420);
  // Swaps the sides and leaves out the density, so the 420 set just before has to remain.
  game.Ok({{"cmd", "resize"}, {"w", 2400}, {"h", 1080}});
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["dpi"], 420) << "a resize without a density keeps it";
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["safeArea"], Json::array({0, 0, 2400, 1080})) << "no notch reported";
  game.Ok({{"cmd", "resize"}, {"w", 1080}, {"h", 2400}, {"insets", {0, 90, 0, 40}}});
  // The insets are left 0, top 90, right 0 and bottom 40. The safe area therefore starts at y 90,
  // keeps the full width of 1080 and is 2400 - 90 - 40 = 2270 high.
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["safeArea"], Json::array({0, 90, 1080, 2270}));
  // Two insets instead of four are refused with an error that gives the range and the order.
  EXPECT_EQ(game.Send({{"cmd", "resize"}, {"w", 1080}, {"h", 2400}, {"insets", {0, 90}}})["error"],
            "field 'insets' must be four numbers from 0 to 4096 (left, top, right, bottom)");
}

}  // namespace
