#pragma once
// The one component of the menu scene that switches between menu screens. The screens are the
// children "_menu_0", "_menu_1", ... of menusParent; exactly one is active. The navigator keeps
// the back stack, handles Back (the newest popup first, then the previous screen, and with
// nothing to go back to: on a desktop the question whether to quit, on a phone quitting at once as
// its back key does everywhere, in a page nothing), keeps the list of opened popups and starts runs. The current
// screen and the back stack are static: after a run the menu scene comes back on the screen the
// run was started from, with the same history.
//
// Screens switch at the end of the frame (after every update and animation event of the frame),
// in the order they were asked for, so that nothing of the frame sees half a switch.

#include <string>
#include <string_view>
#include <vector>

#include "menus/MenuScreenId.h"
#include "platform/Component.h"
#include "platform/Object.h"

class PopupMenu;
class SceneObject;
class Transform;
class World;

// The scene settings of the navigator.
struct MenuNavigatorSettings {
  // The screen shown when the menu scene first loads: the main menu.
  int defaultMenuId = MAIN_MENU_SCREEN;
  Ref<Transform> menusParent;
  Ref<PopupMenu> carTooSlowPopup;
};

class MenuNavigator final : public ComponentOf<MenuNavigator>, public MenuNavigatorSettings {
 public:
  // Screen n is the child of menusParent named MENU_PREFIX + n (ScreenName(n)).
  static constexpr std::string_view MENU_PREFIX = "_menu_";
  // The screens the navigator itself knows, by their ids (menus/MenuScreenId.h).
  static constexpr int PRIZE_SCREEN_MENU_ID = PRIZE_SCREEN;
  static constexpr int WORLD_LIST_MENU_ID = WORLD_LIST_SCREEN;
  static constexpr int SELECTED_WORLD_MENU_ID = SELECTED_WORLD_SCREEN;
  // Asked by Back on the first screen of a desktop game; "Yes" quits.
  static constexpr std::string_view QUIT_QUESTION = "Quit the game?";

  // The name of screen menuId under menusParent: MENU_PREFIX and the number in plain decimal.
  static std::string ScreenName(int menuId);

  // The navigator of the current menu scene, or nullptr.
  static MenuNavigator* INSTANCE;
  // The screen shown; -1 before the first screen was shown.
  static int currentMenuId;
  // The back stack, newest last.
  static std::vector<int> previousMenuIds;

  // Starts an endless run: the world's own when worldEndless, otherwise the main endless game
  // without a world. The run scene loads at the end of the frame.
  static void LoadEndlessGame(bool worldEndless);
  // Starts a track race in the selected world. The run scene loads at the end of the frame.
  static void LoadTrackGame();
  // Starts the daily run of the day (DailyRun), after dropping the best runs of other days; the
  // menus come back on its board, with the screen it was started from before it on the back
  // stack. The run scene loads at the end of the frame.
  static void LoadDailyRun();

  // A clone takes the settings only and collects its own screens.
  using Settings = MenuNavigatorSettings;

  // Shows screen menuId at the end of the frame and records the way back.
  void ShowMenu(int menuId);
  // One step back at the end of the frame: closes the newest popup if it is visible, otherwise
  // shows the previous screen; with the back stack empty it asks QUIT_QUESTION on a desktop,
  // quits on a phone and does nothing in a page.
  void OnBackPressed();
  // Opens the world's screen; a locked world is offered for its price first, and bought (coins
  // taken, the world unlocked and stored, "BuyWorld" sent) on yes before its screen opens.
  void ShowWorldMenu(World& world);
  // The leaderboard of the selected world, through the game services (all leaderboards for a
  // world without one of its own). Needs a selected world.
  void ShowLeaderboards();
  // The question asked before a locked world is bought.
  static std::string BuyWorldQuestion(const World& world);
  // Appends the popup to the open popups (newest last); PopupMenu::Open calls it.
  void RegisterOpenPopupMenu(PopupMenu& popupMenu);

  int GetScreenCount() const { return static_cast<int>(menuScreens.size()); }
  // The popups opened and not yet taken off the list, newest last (closed ones included).
  std::vector<PopupMenu*> GetOpenPopupMenus() const;
  // A screen switch or a Back step is waiting for the end of the frame.
  bool HasPendingSteps() const { return !pendingSteps.empty(); }

  // Returns the static navigation state to a fresh start.
  static void ResetStatics();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct Step {
    enum Kind { SHOW, BACK } kind;
    int menuId;
  };

  void CollectScreens();
  void RunPendingSteps();
  void ShowMenuNow(int menuId, bool backButtonPressed);
  void BackNow();
  // Back with nothing to go back to.
  static void AskToQuit();
  // Takes the newest popup off the list and closes it; true when it was visible.
  bool CloseNewestPopup();
  void CloseAllPopups();

  std::vector<Ref<SceneObject>> menuScreens;
  std::vector<Ref<PopupMenu>> openPopupMenus;
  std::vector<Step> pendingSteps;
};
