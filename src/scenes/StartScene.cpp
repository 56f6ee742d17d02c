/*
 * Builds the start screen in one straight pass: the application-wide objects first, then the
 * camera, then a canvas with the menu, its Play button and the coin balance. The function keeps no
 * state; it leaves behind components that hold pointers to one another. For that reason the
 * managers that need parts of the canvas, CoinsManager and MenuNavigator, are filled in after
 * those parts exist.
 */
#include "scenes/StartScene.h"

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "menus/MenuNavigator.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "prizes/PrizeManager.h"
#include "run/MainHiscore.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

void BuildStartScene() {
  SceneObject::Create("_Global").AddComponent<Global>();
  // Survives scene loads like Global: the race rewards and the outcome of a race live on it.
  SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>();
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();

  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.clearToSky = false;
  camera.background = Color(0.05f, 0.07f, 0.16f, 1);

  SceneObject& canvas = ui::CreateCanvas("Start Canvas");
  // The menu screens, one active at a time; the coin balance stays over all of them.
  SceneObject& menus = ui::CreateStretched("_Menus", canvas.GetTransform());
  // The number after the prefix is the same as defaultMenuId below; keep the two in step when
  // screens are renumbered.
  SceneObject& mainMenu = ui::CreateStretched(std::string(MenuNavigator::MENU_PREFIX) + "0", menus.GetTransform());
  SceneObject& title = ui::CreateElement("_Title", mainMenu.GetTransform(), {0.5f, 0.3f}, {900, 160});
  Text& titleText = ui::AddText(title, "SWERVE", 120, Color(1, 0.85f, 0.2f, 1));
  titleText.bold = true;
  SceneObject& hiscore = ui::CreateElement("_MainHiscore", mainMenu.GetTransform(), {0.5f, 0.82f}, {900, 120});
  ui::AddText(hiscore, "", 40, Color::White());
  // Goes on the object that already has the text, which stays empty until something fills it.
  hiscore.AddComponent<MainHiscore>();

  Button& play = ui::CreateButton("_Play", mainMenu.GetTransform(), "Play", {0.5f, 0.62f}, {360, 110});
  // The lambda captures nothing, so a click long after this function has returned touches none of
  // its locals.
  play.onClick.AddListener([] { MenuNavigator::LoadEndlessGame(false); });

  SceneObject& balance = ui::CreateElement("_CoinsPanel", canvas.GetTransform(), {1.0f, 0.0f}, {280, 76}, {-24, 24});
  ui::AddImage(balance, Color(0.05f, 0.06f, 0.12f, 0.8f), 18);
  SceneObject& coinIcon = ui::CreateElement("_CoinIcon", balance.GetTransform(), {0.0f, 0.5f}, {54, 54}, {12, 0});
  ui::AddImage(coinIcon, Color::White()).SetSprite(Sprites::Coin());
  // Icon and text share the panel's width of 280: 12 + 54 and 190 + 14 make 270, which leaves 10
  // to spare.
  SceneObject& coinText = ui::CreateElement("_CoinsText", balance.GetTransform(), {1.0f, 0.5f}, {190, 64}, {-14, 0});
  Text& coins = ui::AddText(coinText, "x0", 42, Color(1.0f, 0.84f, 0.2f, 1), TextAnchor::MIDDLE_RIGHT);
  SceneObject::Create("_Coins").AddComponent<CoinsManager>().coinsTextInMenu = &coins;

  MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
  navigator.defaultMenuId = 0;
  // The parent of the screens is handed over, not the canvas, so the coin panel is not among its
  // children.
  navigator.menusParent = &menus.GetTransform();
}
