/*
 * Defines the track rule presets and answers rule queries for the chosen world. Each accessor asks
 * Current on every call, so a change of Global::world takes effect at once, and without a world
 * the answers are five lanes and false.
 */
#include "content/WorldSettings.h"

#include "content/Global.h"
#include "content/World.h"

// constinit makes the build fail if a preset stops being a compile-time constant. The builders
// return a reference to a temporary, which is copied into the preset before it ends.
constinit const WorldSettings WorldSettings::NORMAL = WorldSettings();
constinit const WorldSettings WorldSettings::REVERSED = WorldSettings().SetReversedDriving(true);
constinit const WorldSettings WorldSettings::THREE_LANES = WorldSettings().SetLanes(3);
constinit const WorldSettings WorldSettings::CRAZY_LANES = WorldSettings().SetLanes(15);
constinit const WorldSettings WorldSettings::MOVING_OBSTACLES = WorldSettings().SetMovingObstacles(true);
// Of the four lanes three are blocked in each row, and the free one keeps shifting.
constinit const WorldSettings WorldSettings::KEEP_MOVING =
    WorldSettings().SetLanes(4).SetOnlyFreePathIndexHasNoObstacles(true).SetChangePathIndexEveryWave(true);

const WorldSettings* WorldSettings::Current() {
  return Global::world ? Global::world->worldSettings : nullptr;
}

int WorldSettings::GetLanes() {
  const WorldSettings* settings = Current();
  return settings ? settings->lanes : ROAD_DEFAULT_LANES;
}

bool WorldSettings::ReversedDriving() {
  const WorldSettings* settings = Current();
  return settings && settings->reversedDriving;
}

bool WorldSettings::MovingObstacles() {
  const WorldSettings* settings = Current();
  return settings && settings->movingObstacles;
}

bool WorldSettings::OnlyFreePathIndexHasNoObstacles() {
  const WorldSettings* settings = Current();
  return settings && settings->onlyFreePathIndexHasNoObstacles;
}

bool WorldSettings::ChangePathIndexEveryWave() {
  const WorldSettings* settings = Current();
  return settings && settings->changePathIndexEveryWave;
}
