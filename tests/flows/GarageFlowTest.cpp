// The garage through the driver, on the real menu scene: browsing, buying and selecting a car by
// keys and clicks, the car's picture rig with the screen, and a run that drives the chosen car.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "menus/MenuScreenId.h"
#include "scenes/MenuScene.h"
#include "support/FlowFixture.h"

namespace {

// Drives the garage screen by keys and clicks and checks each step against the driver's state, the
// texts on the screen and the stored values. Every test enters through the main menu's Garage
// button and browses from car 1, so car ids depend on the number of steps taken. One test follows
// a purchase from the question to the run that uses the car; the others cover commands by path,
// focus and popups by keys alone, and the texts shown for the cars.
const std::string GARAGE_PATH = MenuScreenPath(GARAGE_SCREEN);

class GarageFlow : public FlowTest {
 protected:
  // Asks the driver anew at each call. A copy kept in a variable stays as it was, so it must be
  // read again after a key or click. The entry exists only while the garage is the open screen.
  Json Garage() { return Game()["garage"]; }
  bool RigShown() { return Find("_Garage Car Rig")["activeInHierarchy"].get<bool>(); }
  // The models under a holder, by name.
  std::vector<std::string> ModelsUnder(const std::string& holder) {
    std::vector<std::string> names;
    const Json tree = game.Ok({{"cmd", "tree"}, {"root", holder}, {"depth", 1}})["tree"];
    // A holder with no models may have no "children" field; the default array then gives an empty
    // list instead of an exception.
    for (const Json& child : tree.value("children", Json::array())) names.push_back(child["name"]);
    return names;
  }
};

TEST_F(GarageFlow, ACarIsBoughtAndSelectedAndTheNextRunDrivesIt) {
  // Enough for one car at 5,000: the purchase below must leave 1000, both in the game and in the
  // store.
  SetCoins(6000);
  Click({{"text", "Garage"}});
  Json garage = Garage();
  ASSERT_TRUE(garage.is_object()) << "the garage shows";
  EXPECT_EQ(Game()["menu"], GARAGE_SCREEN);
  EXPECT_EQ(garage["carId"], 1);
  EXPECT_EQ(garage["selected"], 1);
  EXPECT_EQ(garage["owned"], true);
  EXPECT_TRUE(RigShown());
  // Comparing the whole list also catches a second model left in the holder, not just a missing
  // one.
  EXPECT_EQ(ModelsUnder("_Garage Car Holder"), std::vector<std::string>{"car_1"});

  Press("Right");
  garage = Garage();
  // The list is not in id order: the car after 1 is 5.
  EXPECT_EQ(garage["carId"], 5);
  EXPECT_EQ(garage["owned"], false);
  EXPECT_EQ(garage["purchasable"], true);
  EXPECT_EQ(garage["cost"], 5000);
  EXPECT_EQ(Find(GARAGE_PATH + "/_Garage Panels/_Options Panel/_Action Button/Text")["text"], "Purchase (5,000 coins)");
  Click({{"text", "Purchase (5,000 coins)"}});
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"Do you want to buy this vehicle for 5,000 coins?", "Yes", "No"}));
  EXPECT_TRUE(RigShown()) << "the car stays under the question";
  // Under the question the garage's controls are out of reach, by path as by a tap.
  const std::string browse = game.Ok({{"cmd", "find"}, {"name", "_Browse Right"}})["objects"][0]["path"];
  std::string animationList;
  const Json lists = game.Ok({{"cmd", "find"}, {"name", "_Dropdown"}})["objects"];
  // Each ability row has a control named _Dropdown, so only the row's name in the path tells them
  // apart.
  for (const Json& list : lists) {
    if (list["path"].get<std::string>().find("_Animation Row") != std::string::npos) animationList = list["path"];
  }
  // Send is used because an error is the expected reply. Both commands are sent before the first
  // check, and a reply without an error reads as "" and fails the comparison.
  for (const Json& refused : {game.Send({{"cmd", "click"}, {"path", browse}}),
                              game.Send({{"cmd", "select"}, {"path", animationList}, {"index", 0}})}) {
    EXPECT_EQ(refused.value("error", ""), "the control is covered by 'Popup Canvas/_YesNo Popup'") << refused.dump();
  }
  EXPECT_EQ(Game()["popups"].size(), 1u) << "no list opened beside the question";
  EXPECT_EQ(Garage()["carId"], 5);
  Click({{"text", "Yes"}});
  garage = Garage();
  EXPECT_EQ(Game()["coins"], 1000);
  EXPECT_EQ(Stored("API_ID"), 1000);
  // Owned car ids are stored as one text, joined by "|".
  EXPECT_EQ(Stored("OwnedCars"), "1|5");
  EXPECT_EQ(garage["owned"], true);
  EXPECT_EQ(garage["purchasable"], false) << "an owned car is for sale no more";
  EXPECT_EQ(garage["cost"], 0);
  EXPECT_EQ(garage["selected"], 1) << "a bought car is not selected";
  EXPECT_EQ(EventCount("BuyCar", {{"CarId", 5}}), 1);

  Click({{"text", "Select"}});
  EXPECT_EQ(Garage()["selected"], 5);
  EXPECT_EQ(Stored("selected_vehicle_id"), 5);
  EXPECT_EQ(Find(GARAGE_PATH + "/_Garage Panels/_Options Panel/_Info Text")["text"], "Selected.");
  Press("Left");
  EXPECT_EQ(Garage()["carId"], 1) << "car 5 is second in the list now";

  Press("Escape");
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
  EXPECT_FALSE(Game().contains("garage"));
  EXPECT_FALSE(RigShown()) << "the back key hid the car with the screen";
  Click({{"text", "Play"}});
  Frames(3);
  ASSERT_EQ(Game()["scene"], 1);
  // Depth 2 reaches the children of the car's parts, where the model hangs.
  const Json tree = game.Ok({{"cmd", "tree"}, {"root", "_PlayerCar"}, {"depth", 2}})["tree"];
  std::vector<std::string> models;
  for (const Json& part : tree["children"]) {
    for (const Json& child : part.value("children", Json::array())) {
      const std::string name = child["name"];
      // rfind with position 0 matches only at the start of the name, so this keeps names that
      // begin with "car_".
      if (name.rfind("car_", 0) == 0) models.push_back(name);
    }
  }
  EXPECT_EQ(models, std::vector<std::string>{"car_5"}) << "the run drives the selected car";
}

TEST_F(GarageFlow, ControlsAreReachedByPathAloneAndAListIndexOutsideTheListOpensNothing) {
  Click({{"text", "Garage"}});
  const std::string browse = game.Ok({{"cmd", "find"}, {"name", "_Browse Right"}})["objects"][0]["path"];
  // The reply names the control that was clicked, which shows that the path led to that very one.
  EXPECT_EQ(game.Ok({{"cmd", "click"}, {"path", browse}})["clicked"], browse);
  Frames(2);
  EXPECT_EQ(Garage()["carId"], 5);

  std::string cameraList;
  const Json lists = game.Ok({{"cmd", "find"}, {"name", "_Dropdown"}})["objects"];
  for (const Json& list : lists) {
    if (list["path"].get<std::string>().find("_Camera Effect Row") != std::string::npos) cameraList = list["path"];
  }
  // Counts only active lists and searches again at each call, so the same check serves before and
  // after a choice.
  const auto openLists = [&] {
    const Json found = game.Ok({{"cmd", "find"}, {"name", "Dropdown List"}})["objects"];
    return std::count_if(found.begin(), found.end(), [](const Json& list) { return list["activeInHierarchy"].get<bool>(); });
  };
  // The list has two entries, so 0 and 1 are valid and 2 is the first index past the end.
  const Json refused = game.Send({{"cmd", "select"}, {"path", cameraList}, {"index", 2}});
  EXPECT_EQ(refused.value("error", ""), "field 'index' is outside the list") << "Default and Retro only";
  EXPECT_EQ(openLists(), 0) << "no list was opened";
  EXPECT_EQ(game.Ok({{"cmd", "select"}, {"path", cameraList}, {"index", 0}})["value"], 0);
  Frames(1);
  EXPECT_EQ(openLists(), 0) << "the list closed with its choice";
}

TEST_F(GarageFlow, KeysAloneBrowseChooseAnAbilityRowAndLeave) {
  Click({{"text", "Garage"}});
  EXPECT_EQ(Focused(), GARAGE_PATH + "/_Done") << "no action for the selected car: the focus starts on Done";
  Press("Right");
  Press("Right");
  // Two steps from car 1: first 5, then 10.
  EXPECT_EQ(Garage()["carId"], 10);
  EXPECT_EQ(Focused(), GARAGE_PATH + "/_Done") << "Left and Right browse instead of moving the focus";
  Press("Down");
  EXPECT_EQ(Focused(), GARAGE_PATH + "/_Garage Panels/_Options Panel/_Action Button");
  // No coins were set in this test, so the purchase ends in the money message instead of the
  // Yes/No question.
  Press("Return");
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"You don't have enough money.", "OK"}));
  Press("Left");
  EXPECT_EQ(Garage()["carId"], 10) << "under a popup Left and Right are the popup's";
  // Escape closes only the popup here; the garage stays open until the Escape at the end of the
  // test.
  Press("Escape");
  EXPECT_EQ(PopupTexts(), std::vector<std::string>{});
  EXPECT_EQ(Game()["menu"], GARAGE_SCREEN);
  EXPECT_EQ(Focused(), GARAGE_PATH + "/_Garage Panels/_Options Panel/_Action Button") << "back on the control that asked";
  Press("Down");
  const std::string animationList = GARAGE_PATH + "/_Garage Panels/_Options Panel/_Ability Rows/_Animation Row/_Dropdown";
  EXPECT_EQ(Focused(), animationList);
  // Return opens the list, Down moves from Default to the second entry, and the next Return
  // chooses it.
  Press("Return");
  Press("Down");
  Press("Return");  // Sideflip, not won yet
  EXPECT_EQ(PopupTexts(), (std::vector<std::string>{"You need to win this ability in race mode before you can use it.", "OK"}));
  // The locked choice was refused, so the value stays at 0, Default.
  EXPECT_EQ(Garage()["abilities"][0],
            (Json{{"kind", "Animation"}, {"entries", {"Default", "Sideflip (LOCKED)", "Hydraulics (LOCKED)"}}, {"value", 0}}));
  EXPECT_EQ(Stored("CarSettings"), "-1,-1,-1") << "the unchanged choice was stored once more";
  Press("Return");  // OK
  Press("Left");
  EXPECT_EQ(Garage()["carId"], 5) << "from a list's control Left and Right browse again";
  Press("Escape");
  EXPECT_EQ(Game()["menu"], MAIN_MENU_SCREEN);
}

// Each car has a name of its own and says what sets it apart: its class (the hardest mode it is
// fast enough for), its speed, and how it is had; a race prize not won yet says it is won in races.
TEST_F(GarageFlow, EveryCarIsNamedWithItsClassSpeedAndHowItIsHad) {
  Click({{"text", "Garage"}});
  const std::string picture = GARAGE_PATH + "/_Garage Panels/_Car Panel/_Car Picture/";
  const auto shown = [&](const char* label) { return Find(picture + label)["text"]; };
  // The rows stand in browsing order, since the loop below takes one step right after each.
  const struct {
    int carId;
    const char* name;
    const char* details;
    const char* info;  // "" when the action button shows instead
  } cars[] = {
      {1, "Little Blue", "Easy class \u00b7 speed 21 \u00b7 starter car", "Selected."},
      {5, "Yellowjack", "Medium class \u00b7 speed 33 \u00b7 5,000 coins", ""},
      {10, "Dune Hopper", "Hard class \u00b7 speed 45 \u00b7 25,000 coins", ""},
      {15, "Flamingo", "Elite class \u00b7 speed 57 \u00b7 40,000 coins", ""},
      {20, "Goldrush", "Legendary class \u00b7 speed 69 \u00b7 75,000 coins", ""},
      {27, "Skyburner", "Legendary class \u00b7 speed 72 \u00b7 150,000 coins", ""},
      {24, "Obsidian", "Legendary class \u00b7 speed 81 \u00b7 200,000 coins", ""},
      {28, "Glacier", "Legendary class \u00b7 speed 86 \u00b7 400,000 coins", ""},
      {29, "Emerald Jet", "Legendary class \u00b7 speed 89 \u00b7 500,000 coins", ""},
      {2, "Minnow", "Easy class \u00b7 speed 24 \u00b7 race prize", "Locked: win it in races."},
  };
  std::vector<std::string> names;
  for (const auto& car : cars) {
    SCOPED_TRACE(car.carId);
    const Json garage = Garage();
    // Stops the test at the first car out of order, as every later row would then be compared with
    // the wrong car.
    ASSERT_EQ(garage["carId"], car.carId);
    EXPECT_EQ(garage["name"], car.name);
    EXPECT_EQ(garage["details"], car.details);
    EXPECT_EQ(shown("_Car Name Text"), car.name);
    EXPECT_EQ(shown("_Car Details Text"), car.details);
    const Json info = Find(GARAGE_PATH + "/_Garage Panels/_Options Panel/_Info Text");
    // A hidden info text counts as "", whatever it still holds, to match the rows where the action
    // button shows.
    EXPECT_EQ(info["activeInHierarchy"].get<bool>() ? info["text"].get<std::string>() : "", car.info);
    Click({{"name", "_Browse Right"}});
  }
  // Thirty names, each its own.
  for (int i = 0; i < 30; ++i) Click({{"name", "_Browse Left"}});
  // Left must stop at the first car for this to hold: if browsing wrapped round, thirty steps in a
  // list of thirty would end where they began.
  ASSERT_EQ(Garage()["index"], 0);
  for (int i = 0; i < 30; ++i) {
    names.push_back(Garage()["name"]);
    Click({{"name", "_Browse Right"}});
  }
  // std::unique only finds equal neighbours, so the names are sorted first; it returns the end
  // when nothing was repeated.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(std::unique(names.begin(), names.end()), names.end()) << "no two cars share a name";
}

}  // namespace
