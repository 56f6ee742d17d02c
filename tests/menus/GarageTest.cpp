// The garage screen of the game's own menu scene, opened from the main menu and worked through
// its controls: browsing, the options of each kind of car, buying and selecting, the ability rows,
// and the car's rig that comes and goes with the screen.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "content/AnimationAbility.h"
#include "content/CarData.h"
#include "content/CarSettings.h"
#include "content/CoinsManager.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/VehicleAbility.h"
#include "engine/core/AnalyticsLog.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuSceneFixture.h"
#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "prizes/PrizeFixture.h"
#include "scenes/GarageScreen.h"

namespace {

// The garage order of a fresh install: the default car, the purchasable cars by speed, then the
// cars won in races by speed (equal speeds in table order).
const std::vector<int> FRESH_GARAGE_ORDER = {1,  5,  10, 15, 20, 27, 24, 28, 29, 2,  3,  4,  6,  7,  8,
                                             9,  11, 12, 13, 14, 16, 25, 17, 18, 19, 26, 21, 22, 23, 30};

// Plays through the garage on the real menu scene: a test prepares coins, unlocks or a stored
// choice, loads the menus, opens the garage by its button and then works its controls. What
// follows is checked on the screen, in the managers and in the stored preferences. The pressing
// helpers act only on active controls, while the reading helpers also find hidden objects under
// the garage screen. Saved state is mostly set up before LoadMenus, because the menus are built
// over what the store holds at that moment.
class GarageTest : public MenuSceneTest<PrizeTest> {
 protected:
  // From the main menu, by its Garage button.
  void OpenGarage() {
    // The helpers throw when the test is on the wrong screen, because a failed ASSERT inside a
    // helper would only leave the helper and let the test run on.
    RequireScreen(MAIN_MENU_SCREEN);
    Press("_Garage");
    RequireScreen(GARAGE_SCREEN);
    // Being on the right screen number is not enough: the garage must also have registered itself
    // as the one shown.
    if (GarageManager::GetShown() != &Garage()) throw std::logic_error("the garage screen shows no garage");
  }
  // Back to the main menu by the garage's Done.
  void LeaveGarage() {
    Press("_Done");
    RequireScreen(MAIN_MENU_SCREEN);
  }
  void Browse(bool left) { Press(left ? "_Browse Left" : "_Browse Right"); }
  void PressAction() {
    // A failed ASSERT returns from this helper only, so the press is skipped but the calling test
    // continues.
    ASSERT_TRUE(Action().GetSceneObject().IsActiveSelf()) << "no action button shown";
    Press("_Action Button");
  }
  void Answer(bool yes) { Press(yes ? "_Yes" : "_No"); }
  // Picks entry index of the kind's row as a player does: opens its list and taps the entry.
  void Pick(std::string_view kind, int entry) {
    // The entry counts from 0, which is "Default" in each row, so it is a position in the list and
    // not an ability id.
    Dropdown& row = Row(kind);
    row.OnPointerClick();
    SceneObject* list = row.GetListObject();
    // Without this check a list that failed to open would be dereferenced below.
    ASSERT_NE(list, nullptr) << "the list did not open";
    ASSERT_LT(entry, list->GetTransform().GetChildCount());
    list->GetTransform().GetChild(entry).GetSceneObject().GetComponent<Button>()->OnPointerClick();
    RunFrames(1);
  }
  static void SetBalance(int coins) {
    // The balance is stored first and then loaded, so that the manager and the store agree on it.
    PlayerPrefs::SetInt(CoinsManager::COINS_KEY, coins);
    CoinsManager::LoadCoins();
  }

  // A name that is missing under the garage throws, so a misspelt name can't pass for a hidden
  // control.
  static SceneObject& OnGarage(const std::string& name) { return Below(ScreenOf(GARAGE_SCREEN), name); }
  static GarageManager& Garage() { return *ScreenOf(GARAGE_SCREEN).GetComponent<GarageManager>(); }
  static int ShownCar() { return Garage().GetCurrentCar()->GetCarId(); }
  static Button& Action() { return *OnGarage("_Action Button").GetComponent<Button>(); }
  static std::string ActionText() { return Action().GetComponentInChildren<Text>(true)->GetText(); }
  static Color ActionColor() { return Action().GetComponentInChildren<Text>(true)->GetColor(); }
  // The hierarchy is asked, not the object's own flag, so a control under a hidden parent counts
  // as hidden too.
  static bool Visible(const std::string& name) { return OnGarage(name).IsActiveInHierarchy(); }
  // A hidden text gives "", so that words left over from another car are not taken for what the
  // player sees.
  static std::string Info() { return Visible("_Info Text") ? OnGarage("_Info Text").GetComponent<Text>()->GetText() : ""; }
  static float Alpha(const std::string& name) { return OnGarage(name).GetComponent<Image>()->GetColor().a; }
  static SceneObject& Rig() { return Named(GarageScreen::RIG_NAME); }
  static SceneObject& AbilityRows() { return OnGarage("_Ability Rows"); }
  static Dropdown& Row(std::string_view kind) {
    for (const GarageManager::AbilityRow& row : Garage().GetAbilityRows()) {
      if (row.kind == kind) return *row.dropdown;
    }
    throw std::logic_error("no row " + std::string(kind));
  }
  // The car models under the holder that stay past this frame, with their layers.
  static std::vector<std::string> ModelsOnHolder() {
    std::vector<std::string> names;
    for (Transform* child : Named(GarageScreen::CAR_HOLDER_NAME).GetTransform().GetChildren()) {
      const SceneObject& model = child->GetSceneObject();
      // An entry joins name and layer with "@", so one comparison catches a wrong car, a second
      // model or a wrong layer.
      if (!model.IsMarkedForDestroy()) names.push_back(model.GetName() + "@" + std::to_string(model.GetLayer()));
    }
    return names;
  }
  // A model as ModelsOnHolder lists it: the car's model on the garage car's layer.
  static std::string HeldModel(int carId) { return "car_" + std::to_string(carId) + "@" + std::to_string(GarageScreen::CAR_LAYER); }
  static int BuyCarEvents(int carId) {
    int count = 0;
    for (const Json& event : engine::AnalyticsLog::Get().GetEvents()) {
      // The whole payload is compared, so an event with a further field would not count. Counting,
      // rather than looking for one, also shows an event logged twice.
      if (event["event"] == "BuyCar" && event["payload"] == Json{{"CarId", carId}}) ++count;
    }
    return count;
  }
};

TEST_F(GarageTest, AFreshInstallOpensOnTheDefaultCarSelectedWithTheLeftButtonDimmed) {
  LoadMenus();
  OpenGarage();
  EXPECT_EQ(ShownCar(), 1);
  EXPECT_EQ(Info(), "Selected.");
  // The shown car is already the selected one, so there is nothing to buy or select.
  EXPECT_FALSE(Visible("_Action Button"));
  EXPECT_FALSE(Visible("_Locked Image"));
  // Car 1 is first in the list, so only the left button is dimmed, at alpha 0.4.
  EXPECT_FLOAT_EQ(Alpha("_Browse Left"), 0.4f);
  EXPECT_FLOAT_EQ(Alpha("_Browse Right"), 1.0f);
  EXPECT_EQ(ModelsOnHolder(), std::vector<std::string>{HeldModel(1)}) << "the model takes the holder's layer";
}

TEST_F(GarageTest, BrowsingWalksTheGarageListAndStopsAtItsEnds) {
  LoadMenus();
  OpenGarage();
  std::vector<int> seen{ShownCar()};
  // The order has 30 cars, so 29 steps lead from the first to the last.
  for (std::size_t i = 1; i < FRESH_GARAGE_ORDER.size(); ++i) {
    Browse(false);
    seen.push_back(ShownCar());
    // After the last step, i is 29 and i + 1 is 30, so the check for a bright right button is left
    // out there; it is dimmed at the last car.
    if (i + 1 < FRESH_GARAGE_ORDER.size()) {
      EXPECT_FLOAT_EQ(Alpha("_Browse Right"), 1.0f) << "at car " << ShownCar();
    }
    EXPECT_FLOAT_EQ(Alpha("_Browse Left"), 1.0f) << "at car " << ShownCar();
  }
  EXPECT_EQ(seen, FRESH_GARAGE_ORDER);
  EXPECT_FLOAT_EQ(Alpha("_Browse Right"), 0.4f) << "the last car";
  // A dimmed button can still be pressed, but the press must leave the car and its model as they
  // are.
  Browse(false);
  EXPECT_EQ(ShownCar(), 30) << "nothing further right";
  EXPECT_EQ(ModelsOnHolder(), std::vector<std::string>{HeldModel(30)}) << "one model at a time";
  // Twenty-nine steps left undo the walk and end at car 1, and one more must not wrap round to car
  // 30.
  for (std::size_t i = 1; i < FRESH_GARAGE_ORDER.size(); ++i) Browse(true);
  EXPECT_EQ(ShownCar(), 1);
  Browse(true);
  EXPECT_EQ(ShownCar(), 1) << "nothing further left";
}

TEST_F(GarageTest, EachKindOfCarShowsItsOptions) {
  LoadMenus();
  OpenGarage();
  Browse(false);
  ASSERT_EQ(ShownCar(), 5);
  EXPECT_EQ(ActionText(), "Purchase (5,000 coins)");
  EXPECT_EQ(ActionColor(), Color::Red());
  EXPECT_TRUE(Visible("_Locked Image"));
  EXPECT_EQ(Info(), "");
  // Car 5 is at index 1 of the order, so four steps reach index 5, car 27. Four more reach index
  // 9, car 2, the first after the purchasable cars.
  for (int i = 0; i < 4; ++i) Browse(false);
  ASSERT_EQ(ShownCar(), 27);
  EXPECT_EQ(ActionText(), "Purchase (150,000 coins)");
  for (int i = 0; i < 4; ++i) Browse(false);
  ASSERT_EQ(ShownCar(), 2) << "the first car won in races";
  EXPECT_EQ(Info(), "Locked: win it in races.");
  EXPECT_EQ(OnGarage("_Info Text").GetComponent<Text>()->GetColor(), Color::White());
  EXPECT_FALSE(Visible("_Action Button")) << "a mode car has no action";
  EXPECT_TRUE(Visible("_Locked Image"));
}

TEST_F(GarageTest, BuyingACarTakesItsPriceStoresItAndOffersToSelectIt) {
  // 6000 coins cover the price of 5,000 and leave 1000, so a price taken twice or not at all would
  // show.
  SetBalance(6000);
  LoadMenus();
  OpenGarage();
  Browse(false);
  PressAction();
  EXPECT_EQ(QuestionText(), "Do you want to buy this vehicle for 5,000 coins?");
  EXPECT_EQ(CoinsManager::GetCoins(), 6000) << "nothing is taken before the answer";
  Answer(true);
  EXPECT_EQ(CoinsManager::GetCoins(), 1000);
  EXPECT_EQ(PlayerPrefs::GetInt(CoinsManager::COINS_KEY, -1), 1000);
  // The list holds the default car as well as the new one, with the ids joined by a bar.
  EXPECT_EQ(Stored("OwnedCars"), "1|5");
  EXPECT_EQ(BuyCarEvents(5), 1);
  EXPECT_EQ(ShownCar(), 5);
  EXPECT_EQ(ActionText(), "Select");
  EXPECT_EQ(ActionColor(), Color::White());
  EXPECT_FALSE(Visible("_Locked Image"));
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 1) << "a bought car is not selected";
  // The missing key shows that buying wrote no selection, not even the default car's.
  EXPECT_EQ(Stored(std::string(GarageManager::SELECTED_VEHICLE_KEY)), "<absent>");
  // Car 5 is second in the list now; its neighbours are car 1 and the next purchasable car.
  EXPECT_FLOAT_EQ(Alpha("_Browse Right"), 1.0f);
  Browse(true);
  EXPECT_EQ(ShownCar(), 1);
  Browse(false);
  // The first step right returns to car 5 and the second goes on to car 10, so the purchase has
  // not moved car 5 in the list.
  Browse(false);
  EXPECT_EQ(ShownCar(), 10);
  Browse(true);
  // On an owned car the same button selects at once, without a question.
  PressAction();
  EXPECT_EQ(PlayerPrefs::GetInt(GarageManager::SELECTED_VEHICLE_KEY, -1), 5);
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 5);
  EXPECT_EQ(Info(), "Selected.");
  EXPECT_FALSE(Visible("_Action Button"));
  Browse(true);
  EXPECT_EQ(ActionText(), "Select") << "the default car is no longer the selected one";
}

TEST_F(GarageTest, APurchaseThatIsDeclinedOrTooDearChangesNothing) {
  struct Case {
    int balance;
    bool asked;
  } cases[] = {{6000, true}, {4999, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.balance);
    // The first case ends in the garage, while OpenGarage insists on the main menu, so each case
    // needs a fresh start. The balance is set after it.
    Relaunch();
    SetBalance(c.balance);
    LoadMenus();
    OpenGarage();
    Browse(false);
    PressAction();
    if (c.asked) {
      EXPECT_EQ(QuestionText(), "Do you want to buy this vehicle for 5,000 coins?");
      Answer(false);
    } else {
      // With too few coins the refusal comes in place of the question, so there is nothing to
      // answer.
      EXPECT_EQ(InfoText(), "You don't have enough money.");
      EXPECT_EQ(QuestionText(), "");
    }
    EXPECT_EQ(CoinsManager::GetCoins(), c.balance);
    EXPECT_EQ(Stored("OwnedCars"), "<absent>");
    EXPECT_EQ(BuyCarEvents(5), 0);
    // The label is the same whether or not the player can pay; the balance is only tested on the
    // press.
    EXPECT_EQ(ActionText(), "Purchase (5,000 coins)");
  }
}

TEST_F(GarageTest, TheYesBuysTheCarWhosePriceWasAsked) {
  SetBalance(30000);
  LoadMenus();
  OpenGarage();
  Browse(false);
  Browse(false);
  ASSERT_EQ(ShownCar(), 10);
  PressAction();
  ASSERT_EQ(QuestionText(), "Do you want to buy this vehicle for 25,000 coins?");
  // The garage now shows car 5 while the question is still about car 10. If the answer went by the
  // shown car, 25000 coins and "1|5" would result instead of 5000 and "1|10".
  Browse(true);  // only a script reaches the browse buttons under the question
  Answer(true);
  EXPECT_EQ(CoinsManager::GetCoins(), 5000);
  EXPECT_EQ(Stored("OwnedCars"), "1|10");
  EXPECT_EQ(BuyCarEvents(10), 1);
  // The purchase also brings the bought car back into view.
  EXPECT_EQ(ShownCar(), 10);
}

TEST_F(GarageTest, AbilityRowsListEveryAbilityOfTheirKindAndStoreNothingWhenBuilt) {
  // The row for this kind will then list it without the "(LOCKED)" mark, unlike the abilities left
  // locked.
  VehicleAbility::GetAbility(2)->SetUnlocked(true);  // Retro
  // Retro chosen, in a short form that any store of the choice would write out in full.
  PlayerPrefs::SetString(CarSettings::STORE_KEY, "-1,2");
  LoadMenus();
  OpenGarage();
  std::vector<std::string> kinds, titles;
  for (const GarageManager::AbilityRow& row : Garage().GetAbilityRows()) kinds.push_back(row.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"Animation", "Camera Effect", "Vehicle Effect"}));
  for (Transform* child : AbilityRows().GetTransform().GetChildren()) {
    // Rows already marked for destruction may still hang under the parent, and would be listed
    // twice beside their replacements.
    if (child->GetSceneObject().IsMarkedForDestroy()) continue;
    // Each entry is the row object's name, a space and its title, so "_Animation Row" and
    // "Animation:" give "_Animation Row Animation:".
    titles.push_back(child->GetName() + " " + child->FindChild(GarageManager::TITLE_TEXT_NAME)->GetSceneObject().GetComponent<Text>()->GetText());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"_Animation Row Animation:", "_Camera Effect Row Camera Effect:",
                                              "_Vehicle Effect Row Vehicle Effect:"}));
  EXPECT_EQ(Row("Animation").GetOptions(), (std::vector<std::string>{"Default", "Sideflip (LOCKED)", "Hydraulics (LOCKED)"}));
  EXPECT_EQ(Row("Camera Effect").GetOptions(), (std::vector<std::string>{"Default", "Retro"}));
  EXPECT_EQ(Row("Vehicle Effect").GetOptions(),
            (std::vector<std::string>{"Default", "Elipse (LOCKED)", "Blue Stars (LOCKED)", "Purple Stars (LOCKED)",
                                      "Electroshoot (LOCKED)", "Flares (LOCKED)", "Goldfire (LOCKED)"}));
  // The value is the position in the row: ability id 2 is entry 1 here, after "Default".
  EXPECT_EQ(Row("Camera Effect").GetValue(), 1) << "the row shows the current choice";
  EXPECT_EQ(Row("Animation").GetValue(), 0);
  // Filling a row and setting its value must not count as a pick; a store would have turned the
  // text into "-1,2,-1".
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2") << "building the rows stores nothing";
  // Showing the garage again builds the rows afresh, one set of them.
  LeaveGarage();
  OpenGarage();
  // The child count also includes rows marked for destruction, so the old set must be gone before
  // exactly three can be expected.
  RunFrames(1);
  EXPECT_EQ(AbilityRows().GetTransform().GetChildCount(), 3);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2");
}

TEST_F(GarageTest, PickingAnUnlockedAbilityOrTheDefaultStoresTheChoice) {
  VehicleAbility::GetAbility(8)->SetUnlocked(true);  // Goldfire
  LoadMenus();
  OpenGarage();
  Pick("Vehicle Effect", 6);
  // The stored text holds the ids for animation, camera effect and vehicle effect in that order,
  // with -1 for the default. Entry 6 of this row is stored as its ability id, 8.
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,-1,8");
  EXPECT_EQ(InfoText(), "");
  // Going back to the default is a choice of its own and overwrites the 8 with -1 without touching
  // the other two fields.
  Pick("Vehicle Effect", 0);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,-1,-1");
}

TEST_F(GarageTest, ALockedAbilityIsRefusedAndTheUnchangedChoiceIsStoredOnceMore) {
  VehicleAbility::GetAbility(0)->SetUnlocked(true);  // Sideflip
  // Sideflip is chosen before the menus load, so the row opens on entry 1.
  Global::GetCarSettings().SetSelectedAbility(*VehicleAbility::GetAbility(0));
  LoadMenus();
  OpenGarage();
  ASSERT_EQ(Row("Animation").GetValue(), 1);
  // With the key removed, its return after the refused pick can only come from a new store.
  PlayerPrefs::DeleteKey(std::string(CarSettings::STORE_KEY));
  Pick("Animation", 2);  // Hydraulics (LOCKED)
  EXPECT_EQ(InfoText(), "You need to win this ability in race mode before you can use it.");
  EXPECT_EQ(Row("Animation").GetValue(), 1) << "the row shows Sideflip again";
  // The setting in use is checked apart from the row, since the two could differ after a refusal.
  EXPECT_EQ(Global::GetCarSettings().GetAnimation(), static_cast<AnimationAbility*>(VehicleAbility::GetAbility(0)));
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "0,-1,-1") << "setting the row back stored the choice again";
  // Putting the row back changes its value once more, and that change must not raise a second
  // refusal.
  EXPECT_EQ(MenuNavigator::INSTANCE->GetOpenPopupMenus().size(), 1u) << "one message";
}

TEST_F(GarageTest, AStoredChoiceOfAnAbilityNoLongerUnlockedStaysShownAndAnotherLockedOneIsRefusedOnce) {
  // The stored choice is Hydraulics (id 1, entry 2 of the row), which the unlock list lacks.
  PlayerPrefs::SetString(std::string(CarSettings::STORE_KEY), "1,-1,-1");
  LoadMenus();
  OpenGarage();
  // The current choice is shown even though it is locked; being locked only keeps an ability from
  // being picked.
  ASSERT_EQ(Row("Animation").GetValue(), 2);
  Pick("Animation", 1);  // Sideflip (LOCKED)
  EXPECT_EQ(Row("Animation").GetValue(), 2) << "the row shows the choice in use again";
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "1,-1,-1");
  // Here the entry the row returns to is locked as well, so treating the return as a pick would
  // refuse again and open a second message.
  EXPECT_EQ(MenuNavigator::INSTANCE->GetOpenPopupMenus().size(), 1u);
}

TEST_F(GarageTest, AnAbilityWonWhileTheGarageWasClosedIsListedUnlocked) {
  LoadMenus();
  OpenGarage();
  EXPECT_EQ(Row("Camera Effect").GetOptions()[1], "Retro (LOCKED)");
  LeaveGarage();
  // The unlock happens while no garage is shown, so the new label can only come from the rows
  // being rebuilt on opening.
  VehicleAbility::GetAbility(2)->SetUnlocked(true);
  OpenGarage();
  EXPECT_EQ(Row("Camera Effect").GetOptions()[1], "Retro");
  Pick("Camera Effect", 1);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2,-1");
}

TEST_F(GarageTest, TheCarRigGoesWithTheScreenUnderAPopupAndThroughTheBackKey) {
  LoadMenus();
  // The rig is an object of its own beside the screens, so its active flag has to follow the
  // garage screen.
  EXPECT_FALSE(Rig().IsActiveSelf());
  OpenGarage();
  EXPECT_TRUE(Rig().IsActiveSelf());
  Browse(false);
  PressAction();  // too few coins: the message lies over the garage
  ASSERT_EQ(InfoText(), "You don't have enough money.");
  EXPECT_TRUE(Rig().IsActiveSelf()) << "the car stays under the popup";
  BackKey();
  EXPECT_EQ(InfoText(), "");
  EXPECT_EQ(MenuNavigator::currentMenuId, GARAGE_SCREEN) << "the back key closed only the message";
  EXPECT_TRUE(Rig().IsActiveSelf());
  // With the message gone, the same key now leaves the garage, and the rig and the shown garage go
  // with it.
  BackKey();
  EXPECT_EQ(MenuNavigator::currentMenuId, MAIN_MENU_SCREEN);
  EXPECT_FALSE(Rig().IsActiveSelf());
  EXPECT_EQ(GarageManager::GetShown(), nullptr);
  // Leaving for another screen while a popup is open closes it and hides the car too.
  OpenGarage();
  Browse(false);
  PressAction();
  // This goes straight to the navigator, as a press on a covered control would not be a player's
  // step.
  Show(MAIN_MENU_SCREEN);
  EXPECT_EQ(InfoText(), "");
  EXPECT_FALSE(Rig().IsActiveSelf());
  // Done goes back as the back key does; shown again, the garage starts on the selected car.
  OpenGarage();
  // The earlier browsing to car 5 is not remembered, since it was never selected.
  EXPECT_EQ(ShownCar(), 1);
  LeaveGarage();
  EXPECT_FALSE(Rig().IsActiveSelf());
}

}  // namespace
