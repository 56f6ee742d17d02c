// The menus through the driver, on the real menu scene: the world list, buying worlds, the back
// key through popups and screens, a world's endless run and its way back, the options, rating.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {


// The world list as the player reads it, easiest first, equal difficulties in reverse table order.
struct ListedWorld {
  // The world's number in the button names and the stored progress keys, not its place in the
  // list.
  int id;
  const char* name;
  const char* difficulty;
  // Holds for a fresh install. The test that reads it stores progress only for world 1, which is
  // open anyway.
  bool lockedFromStart;
};
// The order of the rows is itself checked: row i must be child i of the list. Within one
// difficulty the ids fall, as in 9, 6, 3, 2 for Hard. The size is checked too, so a new world
// needs a row here.
constexpr ListedWorld LISTED[] = {
    {0, "The Ropes", "Easy", false},      {8, "Sailing Stones", "Medium", true}, {7, "Crazy Lanes", "Medium", true},
    {1, "Mediocre", "Medium", false},     {9, "Restless", "Hard", true},         {6, "Treehopper", "Hard", true},
    {3, "Reversed", "Hard", true},        {2, "Hahahard", "Hard", true},         {4, "Elitatta", "Elite", true},
    {5, "Legenberry", "Legendary", true},
};

// Adds the worlds' stored progress and buttons to the calls of FlowTest. Progress is written
// straight into the stored values, behind the back of the running menus, so the tests relaunch
// after setting it.
class MenuFlow : public FlowTest {
 protected:
  void Back() { Press("Escape"); }
  // The record is kept as JSON text inside a string value, so it is dumped here and parsed again
  // in StoredProgress. The rewards are the number of special prizes won, which decides the
  // percentage and whether endless mode is open.
  void SetProgress(int worldId, bool unlocked, int rewards, int hiscore) {
    const Json record = {{"id", worldId}, {"unlockedWorld", unlocked}, {"rewardsUnlocked", rewards}, {"hiscore", hiscore}};
    game.Ok({{"cmd", "setpref"}, {"key", "WorldProgress_" + std::to_string(worldId)}, {"string", record.dump()}});
  }
  Json StoredProgress(int worldId) {
    const Json value = Stored("WorldProgress_" + std::to_string(worldId));
    // A world without a record gives null, because reading a string out of null would throw. Tests
    // compare with Json() to show that nothing was written.
    return value.is_null() ? Json() : Json::parse(value.get<std::string>());
  }
  // The texts shown on one world button, by the names of its labels.
  Json ButtonPart(int worldId, const char* part) {
    // The part may itself be a path, as in "_Locked/_Coin Text", to reach a label deeper in the
    // button.
    return Find(MenuScreenPath(WORLD_LIST_SCREEN) + "/_WorldButtons/_World Button " + std::to_string(worldId) + "/" + part);
  }
  int BuyWorldEvents(int worldId) { return EventCount("BuyWorld", {{"WorldId", worldId}}); }

  // The screen rectangles of the named objects (the first of each name, or the one at a path
  // when the name has a '/') are inside the screen and do not overlap, at each size.
  void ExpectApartAndOnScreen(const std::vector<std::string>& parts) {
    // Two landscape and two portrait shapes. The last size stays set when the helper returns, so
    // whatever a test does next happens at 1024x768.
    for (const auto& [width, height] : {std::pair{1280, 720}, std::pair{720, 1280}, std::pair{480, 854}, std::pair{1024, 768}}) {
      game.Ok({{"cmd", "resize"}, {"w", width}, {"h", height}});
      // Gives the layout a frame at the new size before the rectangles are read.
      Frames(1);
      std::vector<std::array<double, 4>> rects;
      for (const std::string& part : parts) {
        // Names such as "_Back" and "_Screen Title" appear on more than one screen, and a search
        // by name would take the first. A path picks the one meant.
        const bool byPath = part.find('/') != std::string::npos;
        const Json found = game.Ok({{"cmd", "find"}, {byPath ? "path" : "name", part}})["objects"];
        // Leaves only this helper, not the test that called it, and keeps found[0] from reading an
        // empty list.
        ASSERT_FALSE(found.empty()) << part;
        const Json rect = found[0]["screenRect"];
        // The four numbers are left, top, width and height, so the far edges below are sums.
        rects.push_back({rect[0].get<double>(), rect[1].get<double>(), rect[2].get<double>(), rect[3].get<double>()});
        const auto& r = rects.back();
        // The far edges may pass the screen by half a pixel for rounding; the near edges get no
        // such room.
        EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[0] + r[2] <= width + 0.5 && r[1] + r[3] <= height + 0.5)
            << part << " at " << width << "x" << height;
      }
      for (std::size_t a = 0; a < rects.size(); ++a) {
        // Starting at a + 1 compares each pair once and no part with itself: 8 parts make 28
        // pairs.
        for (std::size_t b = a + 1; b < rects.size(); ++b) {
          const auto& p = rects[a];
          const auto& q = rects[b];
          // Two rectangles are apart when one ends before the other begins on either axis.
          // Touching counts as apart: a part from 0 to 100 and one starting at 100 pass.
          const bool apart = p[0] + p[2] <= q[0] || q[0] + q[2] <= p[0] || p[1] + p[3] <= q[1] || q[1] + q[3] <= p[1];
          EXPECT_TRUE(apart) << parts[a] << " and " << parts[b] << " overlap at " << width << "x" << height;
        }
      }
    }
  }
};

// World 1 is stored as complete and world 0 is left fresh, so the same labels are seen both full
// and empty: 100% and three stars against 0% and none.
TEST_F(MenuFlow, TheWorldListShowsEveryWorldEasiestFirstWithItsDifficultyStarsAndPrice) {
  SetProgress(1, true, 3, 1000000);  // Mediocre: every special prize, every star
  Relaunch();
  Click({{"name", "_Worlds"}});
  ASSERT_EQ(Game()["menu"], WORLD_LIST_SCREEN);
  // Depth 1 lists the buttons without their contents, in the order of the list, which is what the
  // loop compares.
  const Json tree = game.Ok({{"cmd", "tree"}, {"root", "_WorldButtons"}, {"depth", 1}})["tree"];
  // Must stop the test on a mismatch, since the loop indexes the children by the size of the
  // table.
  ASSERT_EQ(tree["children"].size(), std::size(LISTED));
  for (std::size_t i = 0; i < std::size(LISTED); ++i) {
    const ListedWorld& world = LISTED[i];
    SCOPED_TRACE(world.name);
    EXPECT_EQ(tree["children"][i]["name"], "_World Button " + std::to_string(world.id));
    EXPECT_EQ(ButtonPart(world.id, "_World Name Text")["text"], world.name);
    EXPECT_EQ(ButtonPart(world.id, "_Mode Text")["text"], world.difficulty);
    EXPECT_EQ(ButtonPart(world.id, "_Locked")["active"], world.lockedFromStart);
    if (world.lockedFromStart) {
      // Checked only for locked worlds, as the price label sits inside the lock part of the
      // button.
      EXPECT_EQ(ButtonPart(world.id, "_Locked/_Coin Text")["text"], "25,000");
    }
  }
  // The difficulty colours: Easy #32FF00, Medium #F0FF00, Elite #FF0000, Legendary #00F4FF.
  const std::pair<int, std::array<double, 4>> colours[] = {
      {0, {50.0 / 255, 1, 0, 1}}, {1, {240.0 / 255, 1, 0, 1}}, {4, {1, 0, 0, 1}}, {5, {0, 244.0 / 255, 1, 1}}};
  // Compared with a tolerance because fractions such as 50/255 have no exact binary value.
  for (const auto& [worldId, rgba] : colours) {
    const Json colour = ButtonPart(worldId, "_Mode Text")["color"];
    for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(colour[i].get<double>(), rgba[i], 1e-6) << worldId;
  }
  EXPECT_EQ(ButtonPart(1, "_Completion Text")["text"], "100%");
  EXPECT_EQ(ButtonPart(1, "_Fill Back/_Fill Image")["fill"], 1.0);
  EXPECT_EQ(ButtonPart(0, "_Completion Text")["text"], "0%");
  const auto filledStars = [&](int worldId) {
    int filled = 0;
    // A star counts as filled by its picture, not by being active: each comparison adds 1 when the
    // sprite is "star" and 0 otherwise, a missing star included.
    for (int star = 1; star <= 3; ++star) filled += ButtonPart(worldId, ("_Stars/Star " + std::to_string(star)).c_str())["sprite"] == "star";
    return filled;
  };
  EXPECT_EQ(filledStars(1), 3);
  EXPECT_EQ(filledStars(0), 0);
}

// The price is 25,000, so 30000 coins leave 5000. The state is checked at the question, after the
// answer and after a relaunch, to tell when the coins go and that the loss is stored.
TEST_F(MenuFlow, BuyingALockedWorldAsksTakesTheCoinsStoresItAndOpensItsScreen) {
  SetCoins(30000);
  Click({{"name", "_Worlds"}});
  Click({{"name", "_World Button 2"}});
  // The texts come in order, the message first and then the buttons.
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"Unlock the Hahahard world for 25,000 coins?", "Yes", "No"}));
  // The question alone must not take any coins.
  EXPECT_EQ(Game()["coins"], 30000);
  Click({{"text", "Yes"}});
  const Json state = Game();
  EXPECT_EQ(state["coins"], 5000);
  EXPECT_EQ(state["menu"], SELECTED_WORLD_SCREEN);
  EXPECT_EQ(state["world"], 2);
  // The stack holds the screens behind the current one, so the world's own screen is not in it.
  EXPECT_EQ(state["backStack"], Json::array({MAIN_MENU_SCREEN, WORLD_LIST_SCREEN}));
  EXPECT_EQ(state["popups"], Json::array());
  // Read from the stored values and not from the running game, so it shows that the purchase was
  // written.
  EXPECT_EQ(StoredProgress(2)["unlockedWorld"], true);
  EXPECT_EQ(BuyWorldEvents(2), 1);
  Relaunch();
  EXPECT_EQ(Game()["coins"], 5000) << "the coins were stored at once";
}

// One coin short of the price, the closest case that must be refused.
TEST_F(MenuFlow, TooFewCoinsOnlyTellThePlayerAndBackClosesOnlyThatMessage) {
  SetCoins(24999);
  Click({{"name", "_Worlds"}});
  Click({{"name", "_World Button 2"}});
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"You don't have enough money.", "OK"}));
  // One press may remove only one layer. If the menu saw the same key, the world list would close
  // along with the message.
  Back();
  const Json state = Game();
  EXPECT_EQ(state["popups"], Json::array());
  EXPECT_EQ(state["menu"], WORLD_LIST_SCREEN) << "the back key closed only the message";
  EXPECT_EQ(state["coins"], 24999);
  // The world had no record before, so even a record saying "locked" would fail here.
  EXPECT_EQ(StoredProgress(2), Json()) << "nothing stored";
  EXPECT_EQ(BuyWorldEvents(2), 0);
  EXPECT_EQ(ButtonPart(2, "_Locked")["active"], true);
  Back();
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
}

TEST_F(MenuFlow, AWorldsEndlessRunReturnsToItsScreenWithTheBackStackUnchanged) {
  // With its only prize won the world is complete, which opens endless mode. The hiscore of 0
  // makes any score above 0 a new one.
  SetProgress(0, true, 1, 0);  // The Ropes: its one special prize won, endless open
  Relaunch();
  Click({{"name", "_Worlds"}});
  Click({{"text", "The Ropes"}});
  ASSERT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  Click({{"name", "_Endless Button"}});
  Frames(2);
  ASSERT_EQ(Game()["scene"], 1);
  EXPECT_EQ(Game()["world"], 0);
  EXPECT_EQ(Game()["endless"], true);
  // No key is pressed, so the run ends by itself at a hit. The bound of 3000 rounds of 5 frames,
  // 250 seconds at a sixtieth each, keeps the test from hanging if the revive screen never comes.
  for (int i = 0; i < 3000 && !Game()["run"]["reviveScreen"].get<bool>(); ++i) Frames(5);
  // Read while the run is still up, before declining the revive leads back to the menus.
  const int score = Game()["run"]["score"].get<int>();
  ASSERT_GT(score, 0) << "rows passed before the first hit";
  Click({{"name", "_ReviveNo"}});
  Frames(3);
  const Json state = Game();
  ASSERT_EQ(state["scene"], 0);
  EXPECT_EQ(state["menu"], SELECTED_WORLD_SCREEN);
  EXPECT_EQ(state["world"], 0);
  // The same stack as before the run: coming back must not push the screens a second time, or Back
  // would need extra presses.
  EXPECT_EQ(state["backStack"], Json::array({MAIN_MENU_SCREEN, WORLD_LIST_SCREEN}));
  const Json hiscore = game.Ok({{"cmd", "find"}, {"name", "_Hiscore Text"}})["objects"];
  // Exactly one label may carry the name, so the text below is surely that of the world's screen.
  ASSERT_EQ(hiscore.size(), 1u);
  EXPECT_EQ(hiscore[0]["text"], "NEW HISCORE: " + std::to_string(score));
  EXPECT_EQ(StoredProgress(0)["hiscore"], score);
  ASSERT_FALSE(Game()["result"].is_null()) << "the run's result lies over the world screen";
  // The result is the top layer, so the first Back takes only that and the second leaves the
  // world's screen.
  Back();
  EXPECT_TRUE(Game()["result"].is_null()) << "Back closes the result first";
  EXPECT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  Back();
  EXPECT_EQ(Game()["menu"], WORLD_LIST_SCREEN);
}

// The complete world is opened first on purpose. Both worlds are shown on the same screen, so an
// open state left over from The Ropes would wrongly unlock Mediocre.
TEST_F(MenuFlow, AWorldWithSpecialPrizesLeftKeepsItsEndlessModeLockedEvenAfterACompleteOne) {
  SetProgress(0, true, 1, 0);  // The Ropes: complete
  SetProgress(1, true, 2, 0);  // Mediocre: 2 of 3
  Relaunch();
  const auto active = [&](const char* name) {
    const Json objects = game.Ok({{"cmd", "find"}, {"name", name}})["objects"];
    // False also when the object is missing or found twice, so a false here does not tell hidden
    // from absent. That is why the locked text is looked up again below, with its count.
    return objects.size() == 1 && objects[0]["activeInHierarchy"].get<bool>();
  };
  Click({{"name", "_Worlds"}});
  // The button's bar fills by the share of special prizes won.
  EXPECT_NEAR(ButtonPart(1, "_Fill Back/_Fill Image")["fill"].get<double>(), 2.0 / 3.0, 1e-6);
  // Two of three is 66.67 percent, rounded to the nearest whole number, while the bar keeps the
  // exact share.
  EXPECT_EQ(ButtonPart(1, "_Completion Text")["text"], "67%");
  Click({{"text", "The Ropes"}});
  EXPECT_FALSE(active("_Endless Locked"));
  EXPECT_FALSE(active("_Endless Locked Text"));
  EXPECT_TRUE(active("_Endless Score Panel"));
  EXPECT_FALSE(active("_Last Score Panel")) << "no endless run here yet";
  const Json hiscore = game.Ok({{"cmd", "find"}, {"name", "_Hiscore Text"}})["objects"];
  EXPECT_EQ(hiscore[0]["text"], "Hiscore: 0");
  Back();
  Click({{"text", "Mediocre"}});
  EXPECT_EQ(game.Ok({{"cmd", "find"}, {"name", "_Vehicles Text"}})["objects"][0]["text"], "Special Prizes: 2 / 3 (67%)");
  EXPECT_TRUE(active("_Endless Locked"));
  const Json lockedText = game.Ok({{"cmd", "find"}, {"name", "_Endless Locked Text"}})["objects"];
  ASSERT_EQ(lockedText.size(), 1u);
  EXPECT_TRUE(lockedText[0]["activeInHierarchy"].get<bool>());
  EXPECT_EQ(lockedText[0]["text"], "Win every special prize of this world to open its endless mode.");
  EXPECT_FALSE(active("_Endless Score Panel"));
  // Closed, it looks so: dimmed all over by a veil that leaves its presses to it, with a lock.
  const std::string button = MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_WorldPanels/_Endless Panel/_Endless Buttons/_Endless Button";
  const Json veil = Find(button + "/_Endless Locked");
  // Equal rectangles mean the veil covers the whole button and nothing beyond it.
  EXPECT_EQ(veil["screenRect"], Find(button)["screenRect"]);
  // Index 3 is the alpha: the veil must be at least half opaque to read as closed.
  EXPECT_GE(veil["color"][3].get<double>(), 0.5);
  EXPECT_EQ(Find(button + "/_Endless Locked/_Lock Icon")["sprite"], "lock");
  // The veil lies over the button, yet the press must still reach it, because the button answers
  // with the reason instead of a run.
  Click({{"name", "_Endless Button"}});
  Frames(2);
  EXPECT_EQ(Game()["scene"], 0) << "no run starts";
  EXPECT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{
                              "Win every special prize of Mediocre in its races to open its endless mode (2 of 3 won so far).", "OK"}));
}

TEST_F(MenuFlow, TheMainMenusPartsNeitherOverlapNorLeaveTheScreenInEitherOrientation) {
  // An earlier hiscore together with the run played below gives the label its two lines, the
  // taller form that has to fit.
  game.Ok({{"cmd", "setpref"}, {"key", "Hiscore"}, {"int", 412}});
  Relaunch();
  Click({{"name", "_Play"}});
  for (int i = 0; i < 3000 && !Game()["run"]["reviveScreen"].get<bool>(); ++i) Frames(5);
  Click({{"name", "_ReviveNo"}});
  Frames(3);
  ASSERT_EQ(Game()["scene"], 0);
  const Json hiscore = game.Ok({{"cmd", "find"}, {"name", "_MainHiscore"}})["objects"];
  // Makes sure the label really has its tall form; with a single line the check below would prove
  // less.
  ASSERT_NE(hiscore[0]["text"].get<std::string>().find('\n'), std::string::npos) << "two lines: the last score and the hiscore";
  ExpectApartAndOnScreen({"_Title", "_Tagline", "_MainHiscore", "_MainButtons", "_AllLeaderboards", "_RateGame", "_HowToPlay",
                          "_CoinsPanel"});
}

TEST_F(MenuFlow, TheWorldListAndTheWorldScreenFitEveryScreenShape) {
  Click({{"name", "_Worlds"}});
  // The back button and the title are given by path because other screens have parts of the same
  // names.
  std::vector<std::string> list = {MenuScreenPath(WORLD_LIST_SCREEN) + "/_Back", MenuScreenPath(WORLD_LIST_SCREEN) + "/_Screen Title", "_CoinsPanel"};
  // Ids 0 to 9 are the ten listed worlds. With the three parts above that makes 13 rectangles and
  // 78 pairs at each size.
  for (int id = 0; id < 10; ++id) list.push_back("_World Button " + std::to_string(id));
  ExpectApartAndOnScreen(list);
  Click({{"text", "The Ropes"}});
  ExpectApartAndOnScreen({MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_Back", MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_World Name Text", "_Vehicles Text", "_Race Panel", "_Endless Panel",
                          "_CoinsPanel"});
}

TEST_F(MenuFlow, TheOptionsFitEveryScreenShape) {
  Click({{"name", "_Options"}});
  const std::string at = MenuScreenPath(OPTIONS_SCREEN) + "/";
  // Only whole rows are compared here. A row and its own contents would overlap by nature, so the
  // choices inside the resolution row get a call of their own.
  ExpectApartAndOnScreen({at + "_Back", at + "_Screen Title", "_CoinsPanel", "_CameraToggle", "_RenderScaleRow", "_GhostsToggle",
                          "_MuteToggle", "_VolumeRow", "_MusicRow"});
  // The label and the three choices share one row, which is tightest on the narrow screens.
  ExpectApartAndOnScreen({at + "_OptionRows/_RenderScaleRow/Label", "_RenderScale100", "_RenderScale75", "_RenderScale50"});
}

TEST_F(MenuFlow, KeysAloneReachAWorldScreenAndComeBack) {
  // The focus is on Play from the start, without any key pressed first.
  EXPECT_EQ(Focused(), MenuScreenPath(MAIN_MENU_SCREEN) + "/_MainButtons/_Play");
  Press("Down");
  EXPECT_EQ(Focused(), MenuScreenPath(MAIN_MENU_SCREEN) + "/_MainButtons/_Worlds");
  Press("Return");
  ASSERT_EQ(Game()["menu"], WORLD_LIST_SCREEN);
  EXPECT_EQ(Focused(), MenuScreenPath(WORLD_LIST_SCREEN) + "/_WorldButtons/_World Button 0") << "the first world takes the focus";
  Press("Return");
  ASSERT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);
  EXPECT_EQ(Game()["world"], 0);
  // A fresh install has endless mode closed, and the focus goes to the race button.
  EXPECT_EQ(Focused(), MenuScreenPath(SELECTED_WORLD_SCREEN) + "/_WorldPanels/_Race Panel/_Race Button");
  Press("Escape");
  EXPECT_EQ(Game()["menu"], WORLD_LIST_SCREEN);
  Press("Escape");
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
}

TEST_F(MenuFlow, TheCameraToggleStoresEachChangeAtOnce) {
  Click({{"name", "_Options"}});
  ASSERT_EQ(Game()["menu"], OPTIONS_SCREEN);
  const auto stored = [&] { return Stored("cam_follows_car"); };
  // Nothing is written until the player changes the option.
  EXPECT_EQ(stored(), Json());
  EXPECT_EQ(game.Ok({{"cmd", "select"}, {"name", "_CameraToggle"}, {"value", true}})["value"], true);
  // The flag is stored as the number 1 or 0. Turning it off writes 0 and does not remove the
  // entry, so a choice stays distinct from no choice.
  EXPECT_EQ(stored(), 1);
  game.Ok({{"cmd", "select"}, {"name", "_CameraToggle"}, {"value", false}});
  EXPECT_EQ(stored(), 0);
  // Left on for the relaunch, so that the mark found afterwards comes from the stored value.
  game.Ok({{"cmd", "select"}, {"name", "_CameraToggle"}, {"value", true}});
  Relaunch();
  Click({{"name", "_Options"}});
  const Json check = game.Ok({{"cmd", "find"}, {"path", MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_CameraToggle/_Box/_Check"}})["objects"];
  ASSERT_EQ(check.size(), 1u);
  EXPECT_EQ(check[0]["activeInHierarchy"], true) << "the stored option shows on the toggle";
}

TEST_F(MenuFlow, TheGhostToggleShowsAndStoresTheGhostOption) {
  Click({{"name", "_Options"}});
  const std::string check = MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_GhostsToggle/_Box/_Check";
  // Looks at the check mark inside the toggle, which is what the player sees, and not at the
  // toggle's value.
  const auto shown = [&] {
    const Json found = game.Ok({{"cmd", "find"}, {"path", check}})["objects"];
    return found.size() == 1 && found[0]["activeInHierarchy"].get<bool>();
  };
  // A missing entry means on, so the 0 stored below is needed to remember that ghosts were turned
  // off.
  EXPECT_TRUE(shown()) << "ghosts are shown until the player turns them off";
  EXPECT_EQ(game.Ok({{"cmd", "select"}, {"name", "_GhostsToggle"}, {"value", false}})["value"], false);
  EXPECT_EQ(Stored("ghosts_shown"), 0);
  Relaunch();
  Click({{"name", "_Options"}});
  EXPECT_FALSE(shown()) << "the stored choice shows on the toggle";
  game.Ok({{"cmd", "select"}, {"name", "_GhostsToggle"}, {"value", true}});
  EXPECT_EQ(Stored("ghosts_shown"), 1);
}

// The 3D resolution the options screen shows chosen: the one choice whose mark is on, or -1.
int ShownRenderScale(DriverProcess& game) {
  int shown = -1;
  for (int percent : {100, 75, 50}) {
    const Json mark = game.Ok({{"cmd", "find"}, {"path", MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_RenderScaleRow/_RenderScale" +
                                                             std::to_string(percent) + "/_Chosen"}})["objects"];
    // A missing mark is treated like one that is off, so a renamed object ends as -1 and fails the
    // test that asked.
    if (mark.size() != 1 || !mark[0]["activeInHierarchy"].get<bool>()) continue;
    if (shown != -1) return -1;  // two marks on
    shown = percent;
  }
  return shown;
}

TEST_F(MenuFlow, TheChosenResolutionIsStoredAppliedAtOnceAndBackAfterARelaunch) {
  Click({{"name", "_Options"}});
  EXPECT_EQ(ShownRenderScale(game), 100) << "full resolution on a fresh install";
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["renderScale"], 1.0);
  // Full resolution is only a default: it shows as chosen, but is not stored until the player
  // picks something.
  EXPECT_EQ(StoredEntry(game, "render_scale"), Json());
  // Keys alone: down from the camera toggle onto the choices (under their label), left to the first,
  // along them, and press.
  const std::string row = MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_RenderScaleRow/";
  Press("Down");
  // Any of the three choices may take the focus here; only the row is required.
  ASSERT_EQ(Focused().rfind(row, 0), 0u) << Focused();
  // With three choices, at most two steps to the left reach the first.
  for (int i = 0; i < 2 && Focused() != row + "_RenderScale100"; ++i) Press("Left");
  EXPECT_EQ(Focused(), row + "_RenderScale100");
  for (const auto& [key, focus] : {std::pair{"Right", "_RenderScale75"}, std::pair{"Right", "_RenderScale50"}}) {
    Press(key);
    EXPECT_EQ(Focused(), row + focus) << key;
  }
  // Focus and choice are separate: the focus is now on 50, and only Return applies it.
  EXPECT_EQ(ShownRenderScale(game), 100) << "moving the focus chooses nothing";
  Press("Return");
  EXPECT_EQ(ShownRenderScale(game), 50);
  const Json screen = game.Ok({{"cmd", "screen"}});
  EXPECT_EQ(screen["renderScale"], 0.5);
  EXPECT_EQ(screen["drawnRenderScale"], Json()) << "no window here";
  // Stored as a whole percentage, 50, while the screen reports the factor 0.5.
  EXPECT_EQ(StoredEntry(game, "render_scale"), (Json{{"key", "render_scale"}, {"type", "int"}, {"value", 50}}));

  Relaunch();
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["renderScale"], 0.5) << "applied at start-up, before the options are shown";
  Click({{"name", "_Play"}});
  Frames(2);
  ASSERT_EQ(Game()["scene"], 1);
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["renderScale"], 0.5) << "the run draws at the choice";
  // The second relaunch leaves the run and shows that the stored choice also survives a session in
  // which it was not touched.
  Relaunch();
  Click({{"name", "_Options"}});
  EXPECT_EQ(ShownRenderScale(game), 50);
  Click({{"name", "_RenderScale75"}});
  EXPECT_EQ(game.Ok({{"cmd", "screen"}})["renderScale"], 0.75);
  EXPECT_EQ(StoredEntry(game, "render_scale")["value"], 75);
}

// The size the layout shows the first text of that name at, canvas units (0 when it shows none).
double ShownFontSize(DriverProcess& game, const std::string& name) {
  const Json layout = game.Ok({{"cmd", "layout"}});
  for (const Json& element : layout["elements"]) {
    const std::string path = element["path"];
    // The path must end in a slash and the whole name, so "Label" does not match "_BigLabel". The
    // name may hold a slash itself, as in "_CameraToggle/Label". The size check keeps the
    // subtraction from wrapping around.
    if (path.size() > name.size() && path.compare(path.size() - name.size() - 1, name.size() + 1, "/" + name) == 0 && element.contains("text")) {
      return element["fontSize"].get<double>();
    }
  }
  // A size of 0 stands for not found, which the callers' checks above 0 or against a real size
  // turn into a failure.
  return 0;
}

TEST_F(MenuFlow, TheChosenTextSizeShowsEveryTextLargerAtOnceIsStoredAndStaysAfterARelaunch) {
  Click({{"name", "_HowToPlay"}});
  // Measured at the usual size before anything is chosen, as the reference for the relaunch at the
  // end.
  const double usual = ShownFontSize(game, "_HowToPlayText");
  ASSERT_GT(usual, 0.0);
  Press("Escape");
  Click({{"name", "_Options"}});
  EXPECT_EQ(game.Ok({{"cmd", "find"}, {"path", MenuScreenPath(OPTIONS_SCREEN) + "/_OptionRows/_TextSizeRow/_TextSize100/_Chosen"}})["objects"][0]
                ["activeInHierarchy"],
            true);
  const double label = ShownFontSize(game, "_CameraToggle/Label");
  Click({{"name", "_TextSize150"}});
  EXPECT_EQ(game.Ok({{"cmd", "layout"}})["textScale"], 1.5);
  // The whole unit of tolerance leaves room for rounding: a label of 30 may show from 44 to 46.
  EXPECT_NEAR(ShownFontSize(game, "_CameraToggle/Label"), label * 1.5, 1.0) << "the options' own texts grow at once";
  EXPECT_EQ(StoredEntry(game, "text_size"), (Json{{"key", "text_size"}, {"type", "int"}, {"value", 150}}));
  Relaunch();
  Click({{"name", "_HowToPlay"}});
  // A text on another screen, read without opening the options first, so the size must come from
  // the stored value at start-up.
  EXPECT_NEAR(ShownFontSize(game, "_HowToPlayText"), usual * 1.5, 1.0) << "applied at start-up";
}

TEST_F(MenuFlow, ADamagedStoredResolutionDrawsAtFullResolutionAndLosesNothingElse) {
  // Two numbers that are not among the choices, then values of the wrong type. The text "50" and
  // the fraction 0.5 look like a valid choice but must not be taken as one.
  const std::pair<const char*, Json> damaged[] = {{"int", 60}, {"int", 0}, {"string", "50"}, {"float", 0.5}};
  for (const auto& [type, value] : damaged) {
    SCOPED_TRACE(value.dump());
    // The type is used as the field's name, so the same request stores an int, a string or a
    // float.
    game.Ok({{"cmd", "setpref"}, {"key", "render_scale"}, {type, value}});
    game.Ok({{"cmd", "setpref"}, {"key", "sound_volume"}, {"float", 0.3}});
    // The coins are read back from this key below. With the volume it shows that one bad entry
    // does not spoil the others.
    game.Ok({{"cmd", "setpref"}, {"key", "API_ID"}, {"int", 1234}});
    game.Ok({{"cmd", "state"}});  // the log so far
    Relaunch();
    const Json state = game.Ok({{"cmd", "state"}});
    int warnings = 0;
    for (std::size_t i = 0; i < state["logs"].size(); ++i) {
      if (state["logs"][i].get<std::string>().rfind("DisplayOptions: ", 0) != 0) continue;
      ++warnings;
      // The texts and their levels are two lists of the same order, matched by index.
      EXPECT_EQ(state["logLevels"][i], "warning");
    }
    EXPECT_EQ(warnings, 1) << state["logs"].dump();
    EXPECT_EQ(game.Ok({{"cmd", "screen"}})["renderScale"], 1.0);
    EXPECT_EQ(Game()["coins"], 1234);
    Click({{"name", "_Options"}});
    EXPECT_EQ(ShownRenderScale(game), 100);
    EXPECT_EQ(game.Ok({{"cmd", "find"}, {"name", "_VolumeText"}})["objects"][0]["text"], "30%");
    // The bad value is ignored, not replaced, so start-up writes nothing over it.
    EXPECT_EQ(StoredEntry(game, "render_scale")["value"], value) << "kept until the player chooses";
    // Needed after the last round, where the click on the options below starts from the main menu.
    // The earlier rounds relaunch anyway.
    Back();
  }
  Click({{"name", "_Options"}});
  Click({{"name", "_RenderScale75"}});
  // The entry was a float after the last round, so the new choice must replace its type as well as
  // its value.
  EXPECT_EQ(StoredEntry(game, "render_scale"), (Json{{"key", "render_scale"}, {"type", "int"}, {"value", 75}}));
}

TEST_F(MenuFlow, TheBackKeyClosesTheLeaderboardsAndNothingBehindThem) {
  Click({{"name", "_AllLeaderboards"}});
  // Goes by whether the object exists at all, so closing the screen has to remove it and not just
  // hide it.
  const auto shown = [&] { return !game.Ok({{"cmd", "find"}, {"name", "_Leaderboards"}})["objects"].empty(); };
  ASSERT_TRUE(shown());
  Back();
  EXPECT_FALSE(shown());
  // Back on the main menu itself asks to quit, so a key that passed through would show up as a
  // question or an exit.
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN) << "the menu did not see the key: the game did not quit";
  Click({{"name", "_Worlds"}});
  Click({{"text", "The Ropes"}});
  Click({{"name", "_Leaderboard Button"}});
  ASSERT_TRUE(shown()) << "The Ropes has a leaderboard of its own; the sign-in answered";
  const Json title = game.Ok({{"cmd", "find"}, {"name", "_LeaderboardTitle"}})["objects"];
  EXPECT_EQ(title[0]["text"], "Leaderboard");
  Back();
  EXPECT_FALSE(shown());
  EXPECT_EQ(Game()["menu"], SELECTED_WORLD_SCREEN);

  // A relaunch with sign-in failing (set before the menu's first frame, when it signs in): the
  // world's leaderboard waits for a sign-in that fails again.
  game.Ok({{"cmd", "restart"}});
  // Reports stay working, so the only failure the test sees is the sign-in.
  game.Ok({{"cmd", "services"}, {"signin", false}, {"report", true}});
  Frames(2);
  game.Ok({{"cmd", "state"}});
  Click({{"name", "_Worlds"}});
  Click({{"text", "The Ropes"}});
  Click({{"name", "_Leaderboard Button"}});
  // The click must not open an empty board; the popup checked below takes its place.
  EXPECT_FALSE(shown());
  const Json logs = game.Ok({{"cmd", "state"}})["logs"];
  EXPECT_NE(logs.dump().find("Services: Login failed"), std::string::npos) << logs.dump();
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"The leaderboard needs you signed in to the game services, and signing in "
                                                    "failed. Check your internet connection and try again.",
                                                    "OK"}))
      << "the player is told why";
}

TEST_F(MenuFlow, TheRatingControlRecordsTheStorePageInsteadOfOpeningIt) {
  Click({{"name", "_RateGame"}});
  // Comparing the whole list also shows that one click records one page.
  EXPECT_EQ(Game()["openedUrls"], Json::array({"https://store.swerve.example/apps/swerve-lanes"}));
}

TEST_F(MenuFlow, BackOnTheMainMenuAsksAndYesQuitsCleanlyWithEverythingStored) {
  SetCoins(777);
  Press("Escape");
  ASSERT_EQ(PopupTexts(), (std::vector<std::string>{"Quit the game?", "Yes", "No"}));
  // The question is a popup like the others, so Back answers it with no. It must not count as a
  // second wish to quit.
  Press("Escape");
  EXPECT_EQ(PopupTexts(), std::vector<std::string>{}) << "Back closes the question and the game goes on";
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
  // Backspace is a second back key and has to lead to the same question.
  Press("Backspace");
  ASSERT_EQ(PopupTexts(), (std::vector<std::string>{"Quit the game?", "Yes", "No"}));
  // Yes has the focus, so Return alone quits.
  EXPECT_EQ(Focused(), "Popup Canvas/_YesNo Popup/_Panel/_Yes");
  // Sent as a plain command because the game ends on this key and can answer nothing after it.
  game.Ok({{"cmd", "key"}, {"key", "Return"}, {"action", "press"}});
  // An exit code of 0 tells an orderly end from a crash.
  EXPECT_EQ(game.WaitForExit(), 0);
  // A second game on the same data directory, started only after the first has ended, so the coins
  // can come only from what was stored.
  DriverProcess relaunched(game.DataDir());
  EXPECT_EQ(relaunched.Ok({{"cmd", "game"}})["coins"], 777);
}

}  // namespace
