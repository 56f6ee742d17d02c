#pragma once
// The prize screens of the menu scene: the before-track prize screen (PRIZE_SCREEN) with its
// reward elements, options and "Start"; the reward summary popup with the after-track prize
// screen; the car picture rig (the holder a car reward's model is placed under, far behind the
// menu camera, turning slowly, and the camera that draws it into the car element's picture); and
// the reward giver that opens the summary after a race.

class InfoPopupMenu;
class PrizeScreen;
class RewardGiver;
class RewardSummaryPopup;
class Transform;
class YesNoPopupMenu;

class PrizeScreens {
 public:
  // The layer of the car picture: only the rig's camera draws it.
  static constexpr int CAR_PICTURE_LAYER = 8;
  // Resource paths of the element and button templates.
  static constexpr const char* CAR_ELEMENT_PATH = "Menus/Prize Car";
  static constexpr const char* ABILITY_ELEMENT_PATH = "Menus/Prize Ability";
  static constexpr const char* COIN_ELEMENT_PATH = "Menus/Prize Coins";
  static constexpr const char* BUTTON_PATH = "Menus/Prize Button";
  static constexpr const char* ATTENTION_PATH = "Menus/Button Attention";

  struct Built {
    PrizeScreen* beforeTrack = nullptr;
    RewardSummaryPopup* summary = nullptr;
    RewardGiver* giver = nullptr;
  };

  // Builds the screen PRIZE_SCREEN under menusParent (inactive, for the navigator to show) and the
  // summary popup as the last child of popupParent (a stretched element over the screens, drawn
  // over the popups already there); both ask with question and report with info.
  static Built Build(Transform& menusParent, Transform& popupParent, YesNoPopupMenu& question, InfoPopupMenu& info);
  // Registers the templates (once per engine start; later calls do nothing).
  static void RegisterTemplates();
};
