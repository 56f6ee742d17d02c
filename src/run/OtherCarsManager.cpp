/*
 * Creates the opponents of a race and moves, draws and ranks them. Start builds the cars and does
 * a first update without movement; each later update advances all the distances, then places the
 * cars near the player and counts those ahead. The distances are the shared state: drawing and
 * ranking both read them, so they have to be advanced first. A hidden car keeps racing, because
 * only its holder is switched off.
 */
#include "run/OtherCarsManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "content/CarData.h"
#include "content/Global.h"
#include "helpers/Misc.h"
#include "helpers/SceneInstance.h"
#include "platform/Animator.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "track/ObjectSpawner.h"
#include "track/TrackRace.h"
#include "track/Wave.h"

OtherCarsManager* OtherCarsManager::INSTANCE = nullptr;

namespace {
const std::string PLACES_SUFFIX = "/" + std::to_string(OtherCarsManager::OPPONENTS + 1);
}  // namespace

void OtherCarsManager::Start() {
  SceneInstance<OtherCarsManager>::Publish(this);
  if (Global::endlessGame) {
    if (Text* text = positionText.Get()) text->GetSceneObject().SetActive(false);
    GetSceneObject().SetActive(false);
    return;
  }
  CreateCars();
  UpdateOtherCars(0.0f, true);
}

void OtherCarsManager::OnDestroy() {
  SceneInstance<OtherCarsManager>::Withdraw(this);
}

// An index in range still gives nullptr while its slot is empty, so callers have to check the
// result.
OtherCar* OtherCarsManager::GetCar(int opponentIndex) const {
  if (opponentIndex < 0 || opponentIndex >= OPPONENTS) return nullptr;
  return cars[static_cast<std::size_t>(opponentIndex)].get();
}

void OtherCarsManager::CreateCars() {
  const TrackRace* prizes = TrackRace::Get();
  if (!prizes) throw std::logic_error("OtherCarsManager: a track run needs the PrizeManager of the menu scene");
  SceneObject* rigTemplate = carAnimatorTemplate.Get();
  if (!rigTemplate) throw std::logic_error("OtherCarsManager: the scene setting carAnimatorTemplate is not set");
  // Every opponent takes a different model (one may share the player's).
  std::vector<int> carIds;
  for (int id = CarData::MIN_CAR_ID; id <= CarData::GetMaxCarId(); ++id) carIds.push_back(id);
  if (static_cast<int>(carIds.size()) < OPPONENTS) {
    throw std::logic_error("OtherCarsManager: the car catalogue has fewer than " + std::to_string(OPPONENTS) + " cars");
  }
  for (int i = 0; i < OPPONENTS; ++i) {
    // The draw is used as an index, so it has to stay below the current size, which shrinks by one
    // with each opponent.
    const int drawn = Random::Range(0, static_cast<int>(carIds.size()));
    const int carId = carIds[static_cast<std::size_t>(drawn)];
    // Removing the drawn id keeps two opponents from getting the same model.
    carIds.erase(carIds.begin() + drawn);

    SceneObject& rig = SceneObject::Instantiate(*rigTemplate);
    SceneObject& holder = SceneObject::Create("Car_" + std::to_string(carId));
    // The rig hangs under the holder, so the holder can be moved along the road while the rig's
    // animator plays the swerve.
    rig.GetTransform().SetParent(&holder.GetTransform());
    holder.GetTransform().SetParent(&GetTransform());
    Animator* animator = rig.GetComponent<Animator>();
    if (!animator) throw std::logic_error("OtherCarsManager: carAnimatorTemplate has no Animator");

    // The slots fill in index order, so a filled last slot means that the whole field exists;
    // UpdateOtherCars tests just that one.
    auto& car = cars[static_cast<std::size_t>(i)];
    car = std::make_unique<OtherCar>(holder, *animator, carId, prizes->GetOpponentSpeedForRaceRewards(i));
    // Opponent 0 starts at 6 * 4 = 24, opponent 5 at 4, opponent 6 at -4 and opponent 10 at -20,
    // which leaves 0 to the player.
    car->distanceTravelled = StartDistance(i);
  }
}

void OtherCarsManager::UpdateOtherCars(float playerDistanceTravelled, bool initialUpdate) {
  // Endless mode (and a manager whose start failed) has no cars; the mode flag alone can already
  // name the next run while this scene plays its last frame.
  if (Global::endlessGame || !cars.back()) return;
  if (!initialUpdate) {
    const float deltaTime = Time::DeltaTime();
    for (auto& car : cars) car->distanceTravelled += car->GetSpeed() * deltaTime;
  }
  DrawCars(playerDistanceTravelled);
  UpdatePlace(playerDistanceTravelled);
}

void OtherCarsManager::DrawCars(float playerDistanceTravelled) {
  const ObjectSpawner* spawner = ObjectSpawner::Get();
  if (!spawner) throw std::logic_error("OtherCarsManager: a race needs the ObjectSpawner of the run scene");
  for (auto& car : cars) {
    SceneObject& holder = car->GetCarSceneObject();
    const float distance = car->distanceTravelled;
    if (distance < playerDistanceTravelled - VISIBLE_BEHIND || distance > playerDistanceTravelled + VISIBLE_AHEAD) {
      if (holder.IsActiveSelf()) holder.SetActive(false);
      continue;
    }
    if (!holder.IsActiveSelf()) holder.SetActive(true);
    // From race distance to road position: an opponent at 50 with the player at 30 stands 20 ahead
    // of the player's car.
    const float z = distance - playerDistanceTravelled + ObjectSpawner::CAR_Z_POS;
    const Wave* wave = spawner->GetClosestNextWave(z);
    // With no row ahead the car keeps its lane, so no swerve is played.
    const int lane = wave ? wave->currentFreePathIndex : car->GetCurrentPathIndex();
    car->PlaceInLane(lane, spawner->GetOffset(lane, ObjectSpawner::X_AXIS), z);
  }
}

void OtherCarsManager::UpdatePlace(float playerDistanceTravelled) {
  int place = 1;
  // An opponent level with the player counts as behind.
  for (const auto& car : cars) {
    // At the start six opponents are ahead, which makes the place 1 + 6 = 7.
    if (car->distanceTravelled > playerDistanceTravelled) ++place;
  }
  playerPos = place;
  // shownPlace starts at 0, which no place equals, so the first update always writes the text.
  if (place == shownPlace) return;
  shownPlace = place;
  if (Text* text = positionText.Get()) text->SetText(Misc::NumberToOrdinal(place) + PLACES_SUFFIX);
}
