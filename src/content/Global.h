#pragma once
// Application-wide state shared by the menu scene and the run scene: the chosen world, the mode
// of the run, the cheat flag, the last main score, the camera option and the ability selection.
// The component sits on an object of the menu scene; the first instance of the application's life
// survives scene loads and runs the start-up loading, every later copy destroys itself.

#include <memory>
#include <string>

#include "platform/Component.h"

class CarSettings;
class World;

class Global final : public ComponentOf<Global> {
 public:
  // The surviving instance, or nullptr before the first menu scene.
  static Global* INSTANCE;
  // The world chosen in the menus; nullptr for the main endless game.
  static World* world;
  // true: the run is in endless mode; false: track mode. Set to true when the survivor is made.
  static bool endlessGame;
  // A cheat was entered during the current run (keeps hiscores from being stored).
  static bool usedCheat;
  // Score of the last finished main endless run; -1 until one was played.
  static int lastMainScore;
  // The player's camera option; read it through CameraFollowsCar.
  static bool cameraFollowsCar;
  // The ability selection of the player's car; made by the start-up loading or GetCarSettings.
  static std::unique_ptr<CarSettings> carSettings;

  // Tracks with more lanes than this always have the camera follow the car.
  static constexpr int MAX_LANES_FOR_FIXED_CAMERA = 10;

  // The shared ability selection, created (and loaded from the store) on first need.
  static CarSettings& GetCarSettings();
  // getSetting true: the stored option as it is. false: how the run's camera behaves, which also
  // follows the car whenever the current track has more than 10 lanes.
  static bool CameraFollowsCar(bool getSetting);

  // The message of the start-up check when the prize counts of the content tables differ.
  static std::string PrizeCountWarning(int available, int acquirable);

  // Returns every static field to its state at application start.
  static void ResetStatics();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  // Start-up steps of the surviving instance, in the order Awake runs them.
  void InitialiseRewardedVideos();
  void LoadPlayerState();
  // Before the first frame: the content tables must agree on the number of prizes.
  void CheckWarning();
};
