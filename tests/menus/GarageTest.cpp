// The garage screen on a small menu scene: a plain screen (0) and the garage (1) under the
// navigator, the information popup and the question, and a car holder on a rig that the garage
// screen shows and hides with itself. Car models are empty stand-ins named like the real ones.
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
#include "engine/core/SceneRegistry.h"
#include "helpers/SceneExtensions.h"
#include "helpers/SceneIndex.h"
#include "menus/HideMenuListener.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Button.h"
#include "platform/Dropdown.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "prizes/PrizeFixture.h"

namespace {

constexpr int OTHER_SCREEN = 0;
constexpr int GARAGE_SCREEN = 1;
constexpr int HOLDER_LAYER = 9;

// The garage order of a fresh install: the default car, the purchasable cars by speed, then the
// cars won in races by speed (equal speeds in table order).
const std::vector<int> FRESH_GARAGE_ORDER = {1,  5,  10, 15, 20, 27, 24, 28, 29, 2,  3,  4,  6,  7,  8,
                                             9,  11, 12, 13, 14, 16, 25, 17, 18, 19, 26, 21, 22, 23, 30};

class GarageTest : public PrizeTest {
 protected:
  void SetUp() override {
    PrizeTest::SetUp();
    MenuNavigator::ResetStatics();
    for (int carId : FRESH_GARAGE_ORDER) Resources::RegisterTemplate("Cars/car_" + std::to_string(carId), [](SceneObject&) {});
    SceneManager::RegisterScene(MENU_SCENE_INDEX, BuildMenus);
  }
  void TearDown() override {
    MenuNavigator::ResetStatics();
    PrizeTest::TearDown();
  }

  // The menu scene over what the store holds now, on the plain screen.
  void LoadMenus() {
    SceneManager::LoadScene(MENU_SCENE_INDEX);
    RunFrames(2);
    ASSERT_NE(MenuNavigator::INSTANCE, nullptr);
  }
  void Show(int menuId) {
    MenuNavigator::INSTANCE->ShowMenu(menuId);
    RunFrames(1);
  }
  void OpenGarage() {
    Show(GARAGE_SCREEN);
    ASSERT_EQ(GarageManager::GetShown(), &Garage());
  }
  void Browse(bool left) {
    Garage().MoveToNextCar(left);
    RunFrames(1);
  }
  void PressAction() {
    ASSERT_TRUE(Action().GetSceneObject().IsActiveSelf()) << "no action button shown";
    Action().OnPointerClick();
    RunFrames(1);
  }
  void Answer(bool yes) {
    if (yes) {
      YesNoPopupMenu::INSTANCE->OnYes();
    } else {
      YesNoPopupMenu::INSTANCE->Close();
    }
    RunFrames(1);
  }
  // Picks entry index of the kind's row as a player would: the list's value changes.
  void Pick(std::string_view kind, int entry) {
    Row(kind).SetValue(entry);
    RunFrames(1);
  }
  static void SetBalance(int coins) {
    PlayerPrefs::SetInt(CoinsManager::COINS_KEY, coins);
    CoinsManager::LoadCoins();
  }

  // An object of the scene by name, active or not.
  static SceneObject& Named(const std::string& name) {
    for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
      if (Transform* found = SceneExtensions::FindRecursively(root->GetTransform(), name)) return found->GetSceneObject();
    }
    throw std::logic_error("no object " + name);
  }
  static GarageManager& Garage() { return *Named("_menu_1").GetComponent<GarageManager>(); }
  static int ShownCar() { return Garage().GetCurrentCar()->GetCarId(); }
  static Button& Action() { return *Named("_Action").GetComponent<Button>(); }
  static std::string ActionText() { return Action().GetComponentInChildren<Text>(true)->GetText(); }
  static Color ActionColor() { return Action().GetComponentInChildren<Text>(true)->GetColor(); }
  static bool Visible(const std::string& name) { return Named(name).IsActiveInHierarchy(); }
  static std::string Info() { return Visible("_Info") ? Named("_Info").GetComponent<Text>()->GetText() : ""; }
  static float Alpha(const std::string& name) { return Named(name).GetComponent<Image>()->GetColor().a; }
  static std::string PopupText() {
    InfoPopupMenu* info = InfoPopupMenu::INSTANCE;
    return info && info->IsOpen() ? info->infoText->GetText() : "";
  }
  static std::string QuestionText() {
    YesNoPopupMenu* question = YesNoPopupMenu::INSTANCE;
    return question && question->IsOpen() ? question->text->GetText() : "";
  }
  static Dropdown& Row(std::string_view kind) {
    for (const GarageManager::AbilityRow& row : Garage().GetAbilityRows()) {
      if (row.kind == kind) return *row.dropdown;
    }
    throw std::logic_error("no row " + std::string(kind));
  }
  // The car models under the holder that stay past this frame.
  static std::vector<std::string> ModelsOnHolder() {
    std::vector<std::string> names;
    for (Transform* child : Named("_Holder").GetTransform().GetChildren()) {
      const SceneObject& model = child->GetSceneObject();
      if (!model.IsMarkedForDestroy()) names.push_back(model.GetName() + "@" + std::to_string(model.GetLayer()));
    }
    return names;
  }
  static int BuyCarEvents(int carId) {
    int count = 0;
    for (const Json& event : engine::AnalyticsLog::Get().GetEvents()) {
      if (event["event"] == "BuyCar" && event["payload"] == Json{{"CarId", carId}}) ++count;
    }
    return count;
  }

 private:
  template <class Popup>
  static Popup& AddPopup(const std::string& name, const std::string& textName) {
    SceneObject& object = SceneObject::Create(name);
    SceneObject::Create(textName, &object.GetTransform()).AddComponent<Text>();
    return object.AddComponent<Popup>();
  }

  static void BuildMenus() {
    SceneObject::Create("_Global").AddComponent<Global>();
    InfoPopupMenu& info = AddPopup<InfoPopupMenu>("_Info Popup", "_Info Popup Text");
    info.infoText = info.GetSceneObject().GetTransform().GetChild(0).GetSceneObject().GetComponent<Text>();
    YesNoPopupMenu& question = AddPopup<YesNoPopupMenu>("_Question Popup", "_Question Text");
    question.text = question.GetSceneObject().GetTransform().GetChild(0).GetSceneObject().GetComponent<Text>();

    SceneObject& rig = SceneObject::Create("_Rig");
    SceneObject& holder = SceneObject::Create("_Holder", &rig.GetTransform());
    holder.SetLayer(HOLDER_LAYER);
    rig.SetActive(false);

    SceneObject& row = SceneObject::CreateTemplate("Ability Row");
    SceneObject::Create(std::string(GarageManager::TITLE_TEXT_NAME), &row.GetTransform()).AddComponent<Text>();
    SceneObject::Create(std::string(GarageManager::DROPDOWN_NAME), &row.GetTransform()).AddComponent<Dropdown>();

    SceneObject& parent = SceneObject::Create("_Menus");
    SceneObject::Create("_menu_0", &parent.GetTransform()).SetActive(false);
    SceneObject& screen = SceneObject::Create("_menu_1", &parent.GetTransform());
    screen.SetActive(false);
    screen.AddComponent<HideMenuListener>().sceneObjectToHideAsWell = &rig;
    GarageManager& garage = screen.AddComponent<GarageManager>();
    garage.carHolder = &holder;
    const auto add = [&screen](const std::string& name) -> SceneObject& { return SceneObject::Create(name, &screen.GetTransform()); };
    garage.leftButtonImage = &add("_Left").AddComponent<Image>();
    garage.rightButtonImage = &add("_Right").AddComponent<Image>();
    SceneObject& action = add("_Action");
    garage.actionButton = &action.AddComponent<Button>();
    SceneObject::Create("Text", &action.GetTransform()).AddComponent<Text>();
    garage.infoText = &add("_Info").AddComponent<Text>();
    garage.lockedImage = &add("_Locked").AddComponent<Image>();
    garage.abilityHolder = &add("_Rows").GetTransform();
    garage.abilityTemplate = &row;
    garage.loadCar = [](int carId) -> SceneObject& {
      return SceneObject::Instantiate(*Resources::Load("Cars/car_" + std::to_string(carId)));
    };
    garage.goBack = [] { MenuNavigator::INSTANCE->OnBackPressed(); };

    MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
    navigator.defaultMenuId = OTHER_SCREEN;
    navigator.menusParent = &parent.GetTransform();
  }
};

TEST_F(GarageTest, AFreshInstallOpensOnTheDefaultCarSelectedWithTheLeftButtonDimmed) {
  LoadMenus();
  OpenGarage();
  EXPECT_EQ(ShownCar(), 1);
  EXPECT_EQ(Info(), "Selected.");
  EXPECT_FALSE(Visible("_Action"));
  EXPECT_FALSE(Visible("_Locked"));
  EXPECT_FLOAT_EQ(Alpha("_Left"), 0.4f);
  EXPECT_FLOAT_EQ(Alpha("_Right"), 1.0f);
  EXPECT_EQ(ModelsOnHolder(), std::vector<std::string>{"car_1@9"}) << "the model takes the holder's layer";
}

TEST_F(GarageTest, BrowsingWalksTheGarageListAndStopsAtItsEnds) {
  LoadMenus();
  OpenGarage();
  std::vector<int> seen{ShownCar()};
  for (std::size_t i = 1; i < FRESH_GARAGE_ORDER.size(); ++i) {
    Browse(false);
    seen.push_back(ShownCar());
    if (i + 1 < FRESH_GARAGE_ORDER.size()) {
      EXPECT_FLOAT_EQ(Alpha("_Right"), 1.0f) << "at car " << ShownCar();
    }
    EXPECT_FLOAT_EQ(Alpha("_Left"), 1.0f) << "at car " << ShownCar();
  }
  EXPECT_EQ(seen, FRESH_GARAGE_ORDER);
  EXPECT_FLOAT_EQ(Alpha("_Right"), 0.4f) << "the last car";
  Browse(false);
  EXPECT_EQ(ShownCar(), 30) << "nothing further right";
  EXPECT_EQ(ModelsOnHolder(), std::vector<std::string>{"car_30@9"}) << "one model at a time";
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
  EXPECT_TRUE(Visible("_Locked"));
  EXPECT_EQ(Info(), "");
  for (int i = 0; i < 4; ++i) Browse(false);
  ASSERT_EQ(ShownCar(), 27);
  EXPECT_EQ(ActionText(), "Purchase (150,000 coins)");
  for (int i = 0; i < 4; ++i) Browse(false);
  ASSERT_EQ(ShownCar(), 2) << "the first car won in races";
  EXPECT_EQ(Info(), "Unlocked in race mode.");
  EXPECT_EQ(Named("_Info").GetComponent<Text>()->GetColor(), Color::White());
  EXPECT_FALSE(Visible("_Action")) << "a mode car has no action";
  EXPECT_TRUE(Visible("_Locked"));
}

TEST_F(GarageTest, BuyingACarTakesItsPriceStoresItAndOffersToSelectIt) {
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
  EXPECT_EQ(Stored("OwnedCars"), "1|5");
  EXPECT_EQ(BuyCarEvents(5), 1);
  EXPECT_EQ(ShownCar(), 5);
  EXPECT_EQ(ActionText(), "Select");
  EXPECT_EQ(ActionColor(), Color::White());
  EXPECT_FALSE(Visible("_Locked"));
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 1) << "a bought car is not selected";
  EXPECT_EQ(Stored(std::string(GarageManager::SELECTED_VEHICLE_KEY)), "<absent>");
  // Car 5 is second in the list now; its neighbours are car 1 and the next purchasable car.
  EXPECT_FLOAT_EQ(Alpha("_Right"), 1.0f);
  Browse(true);
  EXPECT_EQ(ShownCar(), 1);
  Browse(false);
  Browse(false);
  EXPECT_EQ(ShownCar(), 10);
  Browse(true);
  PressAction();
  EXPECT_EQ(PlayerPrefs::GetInt(GarageManager::SELECTED_VEHICLE_KEY, -1), 5);
  EXPECT_EQ(GarageManager::GetSelectedVehicle().GetCarId(), 5);
  EXPECT_EQ(Info(), "Selected.");
  EXPECT_FALSE(Visible("_Action"));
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
    SetBalance(c.balance);
    LoadMenus();
    OpenGarage();
    Browse(false);
    PressAction();
    if (c.asked) {
      EXPECT_EQ(QuestionText(), "Do you want to buy this vehicle for 5,000 coins?");
      Answer(false);
    } else {
      EXPECT_EQ(PopupText(), "You don't have enough money.");
      EXPECT_EQ(QuestionText(), "");
    }
    EXPECT_EQ(CoinsManager::GetCoins(), c.balance);
    EXPECT_EQ(Stored("OwnedCars"), "<absent>");
    EXPECT_EQ(BuyCarEvents(5), 0);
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
  Browse(true);  // only a script reaches the browse buttons under the question
  Answer(true);
  EXPECT_EQ(CoinsManager::GetCoins(), 5000);
  EXPECT_EQ(Stored("OwnedCars"), "1|10");
  EXPECT_EQ(BuyCarEvents(10), 1);
  EXPECT_EQ(ShownCar(), 10);
}

TEST_F(GarageTest, AbilityRowsListEveryAbilityOfTheirKindAndStoreNothingWhenBuilt) {
  VehicleAbility::GetAbility(2)->SetUnlocked(true);  // Retro
  // Retro chosen, in a short form that any store of the choice would write out in full.
  PlayerPrefs::SetString(CarSettings::STORE_KEY, "-1,2");
  LoadMenus();
  OpenGarage();
  std::vector<std::string> kinds, titles;
  for (const GarageManager::AbilityRow& row : Garage().GetAbilityRows()) kinds.push_back(row.kind);
  EXPECT_EQ(kinds, (std::vector<std::string>{"Animation", "Camera Effect", "Vehicle Effect"}));
  for (Transform* child : Named("_Rows").GetTransform().GetChildren()) {
    if (child->GetSceneObject().IsMarkedForDestroy()) continue;
    titles.push_back(child->GetName() + " " + child->FindChild(GarageManager::TITLE_TEXT_NAME)->GetSceneObject().GetComponent<Text>()->GetText());
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"_Animation Row Animation:", "_Camera Effect Row Camera Effect:",
                                              "_Vehicle Effect Row Vehicle Effect:"}));
  EXPECT_EQ(Row("Animation").GetOptions(), (std::vector<std::string>{"Default", "Sideflip (LOCKED)", "Hydraulics (LOCKED)"}));
  EXPECT_EQ(Row("Camera Effect").GetOptions(), (std::vector<std::string>{"Default", "Retro"}));
  EXPECT_EQ(Row("Vehicle Effect").GetOptions(),
            (std::vector<std::string>{"Default", "Elipse (LOCKED)", "Blue Stars (LOCKED)", "Purple Stars (LOCKED)",
                                      "Electroshoot (LOCKED)", "Flares (LOCKED)", "Goldfire (LOCKED)"}));
  EXPECT_EQ(Row("Camera Effect").GetValue(), 1) << "the row shows the current choice";
  EXPECT_EQ(Row("Animation").GetValue(), 0);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2") << "building the rows stores nothing";
  // Showing the garage again builds the rows afresh, one set of them.
  Show(OTHER_SCREEN);
  OpenGarage();
  RunFrames(1);
  EXPECT_EQ(Named("_Rows").GetTransform().GetChildCount(), 3);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2");
}

TEST_F(GarageTest, PickingAnUnlockedAbilityOrTheDefaultStoresTheChoice) {
  VehicleAbility::GetAbility(8)->SetUnlocked(true);  // Goldfire
  LoadMenus();
  OpenGarage();
  Pick("Vehicle Effect", 6);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,-1,8");
  EXPECT_EQ(PopupText(), "");
  Pick("Vehicle Effect", 0);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,-1,-1");
}

TEST_F(GarageTest, ALockedAbilityIsRefusedAndTheUnchangedChoiceIsStoredOnceMore) {
  VehicleAbility::GetAbility(0)->SetUnlocked(true);  // Sideflip
  Global::GetCarSettings().SetSelectedAbility(*VehicleAbility::GetAbility(0));
  LoadMenus();
  OpenGarage();
  ASSERT_EQ(Row("Animation").GetValue(), 1);
  PlayerPrefs::DeleteKey(std::string(CarSettings::STORE_KEY));
  Pick("Animation", 2);  // Hydraulics (LOCKED)
  EXPECT_EQ(PopupText(), "You need to win this ability in race mode before you can use it.");
  EXPECT_EQ(Row("Animation").GetValue(), 1) << "the row shows Sideflip again";
  EXPECT_EQ(Global::GetCarSettings().GetAnimation(), static_cast<AnimationAbility*>(VehicleAbility::GetAbility(0)));
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "0,-1,-1") << "setting the row back stored the choice again";
  EXPECT_EQ(MenuNavigator::INSTANCE->GetOpenPopupMenus().size(), 1u) << "one message";
}

TEST_F(GarageTest, AStoredChoiceOfAnAbilityNotWonShowsTheDefaultAndARefusalOneMessage) {
  // A store can hold a choice whose ability was never won (a hand edit); the default stands in.
  PlayerPrefs::SetString(std::string(CarSettings::STORE_KEY), "1,-1,-1");
  LoadMenus();
  OpenGarage();
  ASSERT_EQ(Row("Animation").GetValue(), 0);
  Pick("Animation", 1);
  EXPECT_EQ(Row("Animation").GetValue(), 0);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,-1,-1") << "the row set back stores the choice in use";
  EXPECT_EQ(MenuNavigator::INSTANCE->GetOpenPopupMenus().size(), 1u);
}

TEST_F(GarageTest, AnAbilityWonWhileTheGarageWasClosedIsListedUnlocked) {
  LoadMenus();
  OpenGarage();
  EXPECT_EQ(Row("Camera Effect").GetOptions()[1], "Retro (LOCKED)");
  Show(OTHER_SCREEN);
  VehicleAbility::GetAbility(2)->SetUnlocked(true);
  OpenGarage();
  EXPECT_EQ(Row("Camera Effect").GetOptions()[1], "Retro");
  Pick("Camera Effect", 1);
  EXPECT_EQ(Stored(std::string(CarSettings::STORE_KEY)), "-1,2,-1");
}

TEST_F(GarageTest, TheCarRigGoesWithTheScreenUnderAPopupAndThroughTheBackKey) {
  LoadMenus();
  EXPECT_FALSE(Named("_Rig").IsActiveSelf());
  OpenGarage();
  EXPECT_TRUE(Named("_Rig").IsActiveSelf());
  Browse(false);
  PressAction();  // too few coins: the message lies over the garage
  ASSERT_EQ(PopupText(), "You don't have enough money.");
  EXPECT_TRUE(Named("_Rig").IsActiveSelf()) << "the car stays under the popup";
  MenuNavigator::INSTANCE->OnBackPressed();
  RunFrames(1);
  EXPECT_EQ(PopupText(), "");
  EXPECT_EQ(MenuNavigator::currentMenuId, GARAGE_SCREEN) << "the back key closed only the message";
  EXPECT_TRUE(Named("_Rig").IsActiveSelf());
  MenuNavigator::INSTANCE->OnBackPressed();
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, OTHER_SCREEN);
  EXPECT_FALSE(Named("_Rig").IsActiveSelf());
  EXPECT_EQ(GarageManager::GetShown(), nullptr);
  // Leaving for another screen while a popup is open closes it and hides the car too.
  OpenGarage();
  Browse(false);
  PressAction();
  Show(OTHER_SCREEN);
  EXPECT_EQ(PopupText(), "");
  EXPECT_FALSE(Named("_Rig").IsActiveSelf());
  // Done goes back as the back key does; shown again, the garage starts on the selected car.
  OpenGarage();
  EXPECT_EQ(ShownCar(), 1);
  Garage().OnDonePressed();
  RunFrames(1);
  EXPECT_EQ(MenuNavigator::currentMenuId, OTHER_SCREEN);
  EXPECT_FALSE(Named("_Rig").IsActiveSelf());
}

}  // namespace
