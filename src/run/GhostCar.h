#pragma once
// The ghost of the best run of the run's mode (BestRuns): a see-through copy of the player's car
// that drives the best run's lane changes beside the player, as far along as the best run was
// after the same track time, with a marker of how far ahead ("+12 m") or behind ("-30 m") it is.
// Once the best run's time is over the ghost stays where that run ended. It never collides,
// scores or draws a random number, so the run goes exactly as it would without it. There is no
// ghost when the mode has no best run kept or the player turned ghosts off (GhostOptions).

#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "run/Car.h"
#include "run/RunRecord.h"

class ObjectSpawner;

// The scene settings of the ghost: an object with an animation controller ("moveLeft",
// "moveRight" triggers) whose clone carries the ghost's model, the marker (shown only with a
// ghost) and its text of the distance, and the track.
struct GhostCarSettings {
  Ref<SceneObject> carRigTemplate;
  Ref<SceneObject> marker;
  Ref<Text> markerText;
  Ref<ObjectSpawner> objectSpawner;
};

class GhostCar final : public ComponentOf<GhostCar>, public GhostCarSettings {
 public:
  // How much of the car shows through the ghost: its paint's opacity.
  static constexpr float OPACITY = 0.4f;
  // The ghost is drawn from this far behind the player to this far ahead, as opponents are.
  static constexpr float VISIBLE_BEHIND = 10.0f;
  static constexpr float VISIBLE_AHEAD = 110.0f;
  // The name of the holder that is placed along the road.
  static constexpr const char* HOLDER_NAME = "_GhostCar";

  using Settings = GhostCarSettings;

  // The marker's text for a distance ahead: "+12 m", "-30 m", "0 m" (whole units of the road).
  static std::string FormatDistanceAhead(float ahead);

  // A best run drives a ghost in this run.
  bool IsActive() const { return best != nullptr; }
  // The ghost's car is drawn now (within the window around the player).
  bool IsShown() const { return shown; }
  int GetLane() const { return lane; }
  // How far along the best run was at the run's track time, and how far that is ahead of the
  // player (negative: behind).
  float GetDistance() const { return distance; }
  float GetDistanceAhead() const { return ahead; }
  const RunRecord* GetBestRun() const { return best.get(); }

 protected:
  void Start() override;
  void Update() override;

 private:
  void BuildCar();
  void SteerTo(int newLane);
  void Place();
  void ShowMarker();

  std::shared_ptr<const RunRecord> best;
  Ref<SceneObject> holder;
  std::unique_ptr<Car> car;
  std::size_t nextLaneChange = 0;
  int lane = 0;
  float distance = 0.0f;
  float ahead = 0.0f;
  bool shown = false;
  std::string markerShown;
};
