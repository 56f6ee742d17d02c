#include "scenes/StartScene.h"

#include "content/Global.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/SceneManager.h"
#include "scenes/GameScenes.h"
#include "scenes/UiBuilder.h"

namespace {

void StartMainEndlessGame() {
  Global::world = nullptr;
  Global::endlessGame = true;
  SceneManager::LoadScene(RUN_SCENE_INDEX);
}

}  // namespace

void BuildStartScene() {
  SceneObject::Create("_Global").AddComponent<Global>();
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();

  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.clearToSky = false;
  camera.background = Color(0.05f, 0.07f, 0.16f, 1);

  SceneObject& canvas = ui::CreateCanvas("Start Canvas");
  SceneObject& title = ui::CreateElement("_Title", canvas.GetTransform(), {0.5f, 0.3f}, {900, 160});
  Text& titleText = ui::AddText(title, "SWERVE", 120, Color(1, 0.85f, 0.2f, 1));
  titleText.bold = true;
  Button& play = ui::CreateButton("_Play", canvas.GetTransform(), "Play", {0.5f, 0.62f}, {360, 110});
  play.onClick.AddListener(StartMainEndlessGame);
}
