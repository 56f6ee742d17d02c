/*
 * Replays a stored best run as a see-through car beside the player. Start loads the run for the
 * current mode and, if there is one, builds the car under a holder object. Each Update then asks
 * the recorder for the track time and the player's distance, looks up how far the best run was at
 * that time, applies the lane changes passed by then, and moves the holder and the marker. Without
 * a best run, Update does nothing.
 */
#include "run/GhostCar.h"

#include <cmath>
#include <map>
#include <stdexcept>
#include <vector>

#include "content/CarData.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/GhostOptions.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/SceneObject.h"
#include "run/BestRuns.h"
#include "run/RunRecorder.h"
#include "track/ObjectSpawner.h"

namespace {

// The ghost's paint is the car's, paled towards this blue so that it never reads as an opponent,
// and it glows a little, so that it shows over the dark road as well as over the lit cars.
const Color GHOST_TINT{0.65f, 0.85f, 1.0f, 1.0f};
// The share of the tint in the mix: a paint with red 1.0 ends at about 0.81, since 1.0 - 0.55 *
// 0.35 = 0.8075.
constexpr float TINT_SHARE = 0.55f;
const Color GHOST_GLOW{0.25f, 0.42f, 0.55f, 1.0f};

Color GhostColour(Color paint) { return Lerp(paint, GHOST_TINT, TINT_SHARE).WithAlpha(GhostCar::OPACITY); }

// Every part of the model drawn through a see-through copy of its material; parts that share a
// material share its copy. The car's own materials stay as they are.
void MakeSeeThrough(SceneObject& model) {
  std::vector<MeshRenderer*> renderers;
  model.GetComponentsInChildren<MeshRenderer>(renderers, true);
  // Keyed by the original material, so a second renderer with the same one finds the copy already
  // made.
  std::map<const Material*, std::shared_ptr<Material>> copies;
  for (MeshRenderer* renderer : renderers) {
    const std::shared_ptr<Material> material = renderer->GetSharedMaterial();
    if (!material) continue;
    std::shared_ptr<Material>& copy = copies[material.get()];
    if (!copy) {
      copy = std::make_shared<Material>(*material);
      copy->transparent = true;
      copy->SetColor("_Color", GhostColour(material->GetColor("_Color")));
      copy->SetColor("_EmissionColor", GHOST_GLOW);
    }
    renderer->SetSharedMaterial(copy);
  }
}

}  // namespace

std::string GhostCar::FormatDistanceAhead(float ahead) {
  // Rounded before the sign is chosen, so 0.4 and -0.4 both give "0 m" without a sign, while 12.3
  // gives "+12 m".
  const long whole = std::lround(ahead);
  if (whole > 0) return "+" + std::to_string(whole) + " m";
  if (whole < 0) return "-" + std::to_string(-whole) + " m";
  return "0 m";
}

void GhostCar::Start() {
  // The middle lane, index 1 of 3; the recorded lane changes are steered as differences from it.
  lane = WorldSettings::GetLanes() / 2;
  if (GhostOptions::AreGhostsShown()) {
    // The recorder woke first and knows the run's mode (a daily run's is its date).
    const RunRecorder* recorder = RunRecorder::Get();
    best = BestRuns::Load(recorder ? recorder->GetRecord().ModeKey()
                                   : RunRecord::ModeKeyOf(Global::world ? std::optional<int>(Global::world->id) : std::nullopt,
                                                          Global::endlessGame));
  }
  if (SceneObject* shownMarker = marker.Get()) shownMarker->SetActive(best != nullptr);
  if (!best) return;
  BuildCar();
  Update();
}

void GhostCar::BuildCar() {
  SceneObject* rigTemplate = carRigTemplate.Get();
  if (!rigTemplate) throw std::logic_error("GhostCar: the scene setting carRigTemplate is not set");
  SceneObject& rig = SceneObject::Instantiate(*rigTemplate);
  SceneObject& carHolder = SceneObject::Create(HOLDER_NAME);
  // Place moves the holder, while the Animator sits on the rig below it.
  rig.GetTransform().SetParent(&carHolder.GetTransform());
  carHolder.GetTransform().SetParent(&GetTransform());
  Animator* animator = rig.GetComponent<Animator>();
  if (!animator) throw std::logic_error("GhostCar: carRigTemplate has no Animator");
  car = std::make_unique<Car>(*animator, GarageManager::GetSelectedVehicle().GetCarId(), false);
  // Comes after the Car is made, because it reaches only the renderers under the rig at this
  // moment.
  MakeSeeThrough(rig);
  holder = &carHolder;
  // Hidden until Place finds the ghost within the visible window.
  carHolder.SetActive(false);
}

void GhostCar::Update() {
  if (!best) return;
  const RunRecorder* recorder = RunRecorder::Get();
  const float trackTime = recorder ? recorder->GetTrackTime() : 0.0f;
  const float playerDistance = recorder ? recorder->GetTrackedDistance() : 0.0f;
  // If the best run was at 150 at this time and the player is at 120, ahead becomes 30.
  distance = best->DistanceAt(trackTime);
  ahead = distance - playerDistance;
  // The index only moves forward, so each change is applied once, and several passed within one
  // frame are steered in their recorded order.
  const std::vector<RunRecord::LaneChange>& changes = best->laneChanges;
  while (nextLaneChange < changes.size() && changes[nextLaneChange].distance <= distance) SteerTo(changes[nextLaneChange++].lane);
  Place();
  ShowMarker();
}

void GhostCar::SteerTo(int newLane) {
  if (newLane == lane) return;
  const ObjectSpawner* spawner = objectSpawner.Get();
  // The car gets the signed step, not the target: from lane 2 to lane 1 is -1.
  if (car) car->Move(spawner ? spawner->moveSpeed : 0.0f, static_cast<float>(newLane - lane));
  lane = newLane;
}

void GhostCar::Place() {
  SceneObject* carHolder = holder.Get();
  const ObjectSpawner* spawner = objectSpawner.Get();
  // Both ends of the window count as visible. Update must have set ahead for this frame already.
  shown = carHolder && spawner && ahead >= -VISIBLE_BEHIND && ahead <= VISIBLE_AHEAD;
  if (carHolder && carHolder->IsActiveSelf() != shown) carHolder->SetActive(shown);
  if (!shown) return;
  Transform& transform = carHolder->GetTransform();
  // Only the height is kept; x follows the lane and z is counted from the player's own position,
  // so 30 ahead is CAR_Z_POS + 30.
  const Vec3 before = transform.GetLocalPosition();
  transform.SetLocalPosition(Vec3(spawner->GetOffset(lane, ObjectSpawner::X_AXIS), before.y, ahead + ObjectSpawner::CAR_Z_POS));
}

void GhostCar::ShowMarker() {
  Text* text = markerText.Get();
  if (!text) return;
  const std::string distanceText = FormatDistanceAhead(ahead);
  // Skips setting a text that has not changed. The formatted text is never empty, so the first
  // call always sets it.
  if (distanceText == markerShown) return;
  markerShown = distanceText;
  text->SetText(distanceText);
}
