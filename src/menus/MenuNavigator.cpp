#include "menus/MenuNavigator.h"

#include <stdexcept>
#include <string>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/Popups.h"
#include "content/World.h"
#include "helpers/Misc.h"
#include "helpers/SceneIndex.h"
#include "helpers/SceneInstance.h"
#include "menus/PopupMenu.h"
#include "platform/Analytics.h"
#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Transform.h"
#include "run/DailyBoard.h"
#include "run/DailyRun.h"
#include "run/GameServicesManager.h"

MenuNavigator* MenuNavigator::INSTANCE = nullptr;
int MenuNavigator::currentMenuId = -1;
std::vector<int> MenuNavigator::previousMenuIds;

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &MenuNavigator::ResetStatics);
}  // namespace

void MenuNavigator::ResetStatics() {
  SceneInstance<MenuNavigator>::Reset();
  currentMenuId = -1;
  previousMenuIds.clear();
}

void MenuNavigator::LoadEndlessGame(bool worldEndless) {
  DailyRun::Clear();
  if (!worldEndless) Global::world = nullptr;
  Global::endlessGame = true;
  SceneManager::LoadScene(RUN_SCENE_INDEX);
}

void MenuNavigator::LoadTrackGame() {
  DailyRun::Clear();
  Global::endlessGame = false;
  SceneManager::LoadScene(RUN_SCENE_INDEX);
}

void MenuNavigator::LoadDailyRun() {
  const DailyRun::Day today = DailyRun::Today();
  // The ghost of a day lives as long as its day.
  DailyBoard::DropBestRunsOfOtherDays(today.dateText);
  DailyRun::Prepare(today);
  // The menu scene goes with this frame: the board is the screen it comes back on.
  if (currentMenuId != DAILY_SCREEN) {
    if (currentMenuId != -1) previousMenuIds.push_back(currentMenuId);
    currentMenuId = DAILY_SCREEN;
  }
  SceneManager::LoadScene(RUN_SCENE_INDEX);
}

void MenuNavigator::Awake() {
  SceneInstance<MenuNavigator>::Publish(this);
  CollectScreens();
  // The screen the last run was started from, or the main menu on the first load; it is the
  // current one, so nothing is pushed. Nothing is visible yet, so it switches at once.
  ShowMenuNow(currentMenuId != -1 ? currentMenuId : defaultMenuId, false);
  // The frame's last routine step is where screens switch.
  StartRoutine([this] {
    RunPendingSteps();
    return true;
  });
}

void MenuNavigator::Update() {
  // The device's back button arrives as Escape.
  if (Input::GetKeyDown(KeyCode::ESCAPE) || Input::GetKeyDown(KeyCode::BACKSPACE)) OnBackPressed();
}

void MenuNavigator::OnDestroy() {
  SceneInstance<MenuNavigator>::Withdraw(this);
}

void MenuNavigator::CollectScreens() {
  menuScreens.clear();
  if (!menusParent) throw std::logic_error("MenuNavigator: the scene setting menusParent is not set");
  for (int n = 0;; ++n) {
    Transform* screen = menusParent->FindChild(ScreenName(n));
    if (!screen) break;
    menuScreens.emplace_back(screen->GetSceneObject());
  }
}

std::string MenuNavigator::ScreenName(int menuId) { return std::string(MENU_PREFIX) + std::to_string(menuId); }

void MenuNavigator::ShowMenu(int menuId) { pendingSteps.push_back({Step::SHOW, menuId}); }

void MenuNavigator::OnBackPressed() { pendingSteps.push_back({Step::BACK, 0}); }

std::string MenuNavigator::BuyWorldQuestion(const World& world) {
  return "Unlock the " + world.name + " world for " + Misc::FormatNumber(world.price) + " coins?";
}

void MenuNavigator::ShowWorldMenu(World& world) {
  if (world.GetWorldProgress().IsUnlockedWorld()) {
    Global::world = &world;
    ShowMenu(SELECTED_WORLD_MENU_ID);
    return;
  }
  World* bought = &world;
  // The purchase action holds a plain pointer, so the world must live until the action has run.
  CoinsManager::Buy(world.price, BuyWorldQuestion(world), [bought] {
    // Unlocking comes before the repeated ShowWorldMenu call, which then takes the unlocked branch
    // instead of offering the world again.
    bought->GetWorldProgress().SetAndSaveUnlockedWorld(true);
    Analytics::CustomEvent("BuyWorld", {{"WorldId", bought->id}});
    // The navigator is looked up again here because the one that asked may be gone by now.
    if (INSTANCE) INSTANCE->ShowWorldMenu(*bought);
  });
}

void MenuNavigator::ShowLeaderboards() {
  if (!Global::world) throw std::logic_error("MenuNavigator: the leaderboards were asked for without a selected world");
  if (!GameServicesManager::INSTANCE) {
    Log::Warning("Menus: no game services in this scene; the leaderboard cannot be shown");
    return;
  }
  GameServicesManager::INSTANCE->OnShowLeaderboard(Global::world->leaderboardId);
}

void MenuNavigator::RegisterOpenPopupMenu(PopupMenu& popupMenu) { openPopupMenus.emplace_back(popupMenu); }

std::vector<PopupMenu*> MenuNavigator::GetOpenPopupMenus() const {
  std::vector<PopupMenu*> popups;
  for (const Ref<PopupMenu>& popup : openPopupMenus) {
    // Destroyed popups are skipped here but stay in the list until they are closed off it.
    if (PopupMenu* alive = popup.Get()) popups.push_back(alive);
  }
  return popups;
}

void MenuNavigator::RunPendingSteps() {
  // A step may ask for more (a close action that shows a screen); they run in this pass too.
  for (std::size_t i = 0; i < pendingSteps.size(); ++i) {
    // A copy, because a step that queues another can make the vector reallocate and leave a
    // reference dangling.
    const Step step = pendingSteps[i];
    if (step.kind == Step::SHOW) {
      ShowMenuNow(step.menuId, false);
    } else {
      BackNow();
    }
  }
  pendingSteps.clear();
}

// Going from screen 0 to 5 pushes 0; Back then pops 0 and shows it with backButtonPressed set, so
// 5 is not pushed and Back cannot bounce between the two. An id outside the list throws before
// anything changes.
void MenuNavigator::ShowMenuNow(int menuId, bool backButtonPressed) {
  if (menuId < 0 || menuId >= GetScreenCount()) {
    throw std::logic_error("MenuNavigator: there is no screen " + std::to_string(menuId) + " (the scene has " +
                           std::to_string(GetScreenCount()) + ")");
  }
  CloseAllPopups();
  for (const Ref<SceneObject>& screen : menuScreens) {
    if (SceneObject* object = screen.Get()) object->SetActive(false);
  }
  menuScreens[menuId]->SetActive(true);
  // Showing the current screen again adds no entry, so Back never has to step through a duplicate
  // made that way.
  if (!backButtonPressed && currentMenuId != -1 && currentMenuId != menuId) previousMenuIds.push_back(currentMenuId);
  currentMenuId = menuId;
}

void MenuNavigator::BackNow() {
  if (CloseNewestPopup()) return;
  if (previousMenuIds.empty()) {
    AskToQuit();
    return;
  }
  const int previous = previousMenuIds.back();
  previousMenuIds.pop_back();
  ShowMenuNow(previous, true);
}

void MenuNavigator::AskToQuit() {
  // A page has nothing to quit to: ending the game there would only leave a dead page.
  if (Application::GetPlatform() == RuntimePlatform::WEBGL) return;
  // A phone's back key leaves an app from its first screen, without a question.
  if (Application::IsMobilePlatform()) {
    Application::Quit();
    return;
  }
  Popups::AskYesNo(std::string(QUIT_QUESTION), [] { Application::Quit(); });
}

bool MenuNavigator::CloseNewestPopup() {
  if (openPopupMenus.empty()) return false;
  PopupMenu* popup = openPopupMenus.back().Get();
  // Taken off before Close runs, so whatever Close triggers sees the list without this popup.
  openPopupMenus.pop_back();
  // A destroyed popup, like one closed by its own button, leaves the list without closing anything.
  if (!popup) return false;
  // Read before Close, because afterwards the popup could no longer tell whether it had been
  // visible.
  const bool wasVisible = popup->IsOpen();
  popup->Close();
  return wasVisible;
}

void MenuNavigator::CloseAllPopups() {
  while (!openPopupMenus.empty()) CloseNewestPopup();
}
