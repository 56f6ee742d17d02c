/*
 * Assembles the run scene in code: it creates scene objects, adds their components and joins them
 * by pointers and click listeners, leaving the behaviour to the components themselves.
 * Construction follows the references: the rules exist before the spawner that points to them, the
 * spawner and the camera before the player's car, and the screen before the rules, coins and
 * opponents receive its texts. The rules component is the hub, as the spawner, the HUD and most of
 * the dialogs are tied to it. Moving a step means checking which earlier objects it uses.
 */
#include "scenes/RunScene.h"

#include "content/CoinsManager.h"
#include "content/WorldSettings.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/Light.h"
#include "platform/SceneObject.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "run/DeviceOrientationManager.h"
#include "run/LeaveRunMenu.h"
#include "run/OpponentSeeThrough.h"
#include "run/OtherCarsManager.h"
#include "run/ReviveMenu.h"
#include "run/RunInfoPopup.h"
#include "run/RunRecorder.h"
#include "scenes/CarModels.h"
#include "scenes/Decorations.h"
#include "scenes/GhostContent.h"
#include "scenes/MusicTrack.h"
#include "scenes/PlayerCarContent.h"
#include "scenes/PlayerCarScene.h"
#include "scenes/RunScreen.h"
#include "scenes/RunTemplates.h"
#include "scenes/SoundBank.h"
#include "track/ObjectSpawner.h"
#include "track/RoadObjectKind.h"
#include "track/WorldThemesManager.h"

namespace {

// Euler angles of the light: the pitch turns it about x, the yaw about y.
constexpr float LIGHT_PITCH = 50.0f;
constexpr float LIGHT_YAW = -30.0f;

// Returns the object and not the Camera component, since the player's car is built with the
// object. Position and pitch both come from CarController, so a change of the view belongs there.
SceneObject& BuildCamera() {
  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  PlayerCarContent::AddRetroPixelEffect(cameraObject);
  // The landscape placement for the lane count; the car controller places it for the device.
  cameraObject.GetTransform().SetLocalPosition(CarController::GetFixedCameraPosition(true));
  cameraObject.GetTransform().SetLocalEulerAngles(Vec3(CarController::CAMERA_PITCH, 0, 0));
  return cameraObject;
}

// Sets a rotation and no position, as a directional light shines the same way wherever it stands.
void BuildLight() {
  SceneObject& lightObject = SceneObject::Create("Directional Light");
  lightObject.AddComponent<Light>().intensity = 1.0f;
  lightObject.GetTransform().SetLocalEulerAngles(Vec3(LIGHT_PITCH, LIGHT_YAW, 0));
}

void BuildWorldThemes() {
  SceneObject& themes = SceneObject::Create("_WorldThemes");
  RunTemplates::FillThemeTables(themes.AddComponent<WorldThemesManager>());
}

}  // namespace

// Each call creates a new set of objects and looks for no earlier ones, so a second call in the
// same scene would double them.
void BuildRunScene() {
  // First of the scene: it seeds the run before anything draws a random number, and a replay's
  // clicks act before every other frame tick, as the player's did.
  SceneObject::Create("_RunRecorder").AddComponent<RunRecorder>();
  // Ahead of the steps below that fetch road pieces, road objects and the opponent car from
  // RunTemplates.
  RunTemplates::RegisterTemplates();
  RegisterCarModels();
  BuildWorldThemes();
  SceneObject& camera = BuildCamera();
  BuildLight();
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject::Create("_DeviceOrientation").AddComponent<DeviceOrientationManager>();
  MusicTrack::Add(SoundBank::RunMusic());

  SceneObject& road = SceneObject::Create("_Road");
  // Built as a child of the road, and kept so that the spawner can be given it below.
  SceneObject& endSlope = RunTemplates::BuildEndSlope(road.GetTransform());
  SceneObject::Create("_Objects");

  SceneObject& rules = SceneObject::Create("_RunRules");
  CheckpointHandler& checkpointHandler = rules.AddComponent<CheckpointHandler>();

  SceneObject& track = SceneObject::Create("_Track");
  ObjectSpawner& spawner = track.AddComponent<ObjectSpawner>();
  spawner.checkpointHandler = &checkpointHandler;
  spawner.roadEndSlope = &endSlope;
  spawner.roadMaterials = RunTemplates::RoadMaterials();
  // templateSetting is a pointer to a member of ObjectSpawner, so each kind names the field its
  // own template goes into. A kind added to All() is filled in here without another line, provided
  // RunTemplates has a template for its type.
  for (const RoadObjectKind& kind : RoadObjectKind::All()) {
    spawner.*kind.templateSetting = &RunTemplates::RoadObjectTemplate(kind.type);
  }
  spawner.roadTemplate = &RunTemplates::RoadPiece();
  // The second half of a two-way link: the spawner got the rules above, but the rules could get
  // the spawner only once it existed.
  checkpointHandler.objectSpawner = &spawner;

  BuildPlayerCar(spawner, camera);

  // The sound sources are created as children of the rules object, while the texts and dialogs go
  // under a canvas of their own.
  RunScreen screen = RunScreen::Build(rules);
  checkpointHandler.scoreText = screen.scoreText;
  checkpointHandler.livesText = screen.livesText;
  checkpointHandler.heartPanel = screen.heartPanel;
  checkpointHandler.gamePausedObject = screen.gamePausedObject;
  checkpointHandler.reviveMenu = screen.reviveMenu;
  checkpointHandler.hitSound = screen.hitSound;
  checkpointHandler.pickupSound = screen.pickupSound;
  checkpointHandler.flawlessSound = screen.flawlessSound;
  checkpointHandler.countdownAnimator = screen.countdownAnimator;
  checkpointHandler.flawlessAnimator = screen.flawlessAnimator;
  checkpointHandler.starAnimator = screen.starAnimator;
  // The listeners run long after this function has returned, so each keeps its own copy of a Ref
  // and asks it for the component at the click. When Get() gives null, the click does nothing. The
  // dialogs below follow the same pattern.
  Ref<CheckpointHandler> handler(checkpointHandler);
  screen.pauseButton->onClick.AddListener([handler] {
    if (CheckpointHandler* rulesNow = handler.Get()) rulesNow->CheckForcePauseScreen();
  });
  screen.resumeButton->onClick.AddListener([handler] {
    if (CheckpointHandler* rulesNow = handler.Get()) rulesNow->CheckRemovePauseScreen();
  });
  // The screen hands over the dialog's scene object, so the component is looked up on it. The
  // rules share this Ref with the three buttons.
  Ref<LeaveRunMenu> leave(screen.leaveQuestion->GetComponent<LeaveRunMenu>());
  checkpointHandler.leaveRunMenu = leave;
  screen.leaveButton->onClick.AddListener([leave] {
    if (LeaveRunMenu* question = leave.Get()) question->Ask();
  });
  screen.leaveYesButton->onClick.AddListener([leave] {
    if (LeaveRunMenu* question = leave.Get()) question->OnYes();
  });
  screen.leaveNoButton->onClick.AddListener([leave] {
    if (LeaveRunMenu* question = leave.Get()) question->OnNo();
  });
  Ref<RunInfoPopup> info(screen.infoPopup->GetComponent<RunInfoPopup>());
  checkpointHandler.infoPopup = info;
  screen.infoCloseButton->onClick.AddListener([info] {
    if (RunInfoPopup* popup = info.Get()) popup->Close();
  });
  // The rules were given the revive dialog's scene object above; its buttons need the component on
  // it.
  Ref<ReviveMenu> revive(screen.reviveMenu->GetComponent<ReviveMenu>());
  screen.reviveYesButton->onClick.AddListener([revive] {
    if (ReviveMenu* menu = revive.Get()) menu->OnYes();
  });
  screen.reviveNoButton->onClick.AddListener([revive] {
    if (ReviveMenu* menu = revive.Get()) menu->OnNo();
  });

  // Needs the finished screen, whose coin text it writes to.
  SceneObject& coins = SceneObject::Create("_Coins");
  coins.AddComponent<CoinsManager>().coinsTextInGame = screen.coinsText;

  SceneObject& opponents = SceneObject::Create("_OtherCars");
  OtherCarsManager& opponentCars = opponents.AddComponent<OtherCarsManager>();
  opponentCars.carAnimatorTemplate = &RunTemplates::OpponentCar();
  opponentCars.positionText = screen.positionText;
  opponents.AddComponent<OpponentSeeThrough>();

  BuildRunDecorations(nullptr);
  BuildGhost(spawner);
}
