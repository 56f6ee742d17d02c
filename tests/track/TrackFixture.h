#pragma once
// Loads the real run scene for a world and mode, with the track held so that tests move it by
// exact distances through MovementStep.

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "content/Global.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "menus/MenuNavigator.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/RunScene.h"
#include "support/EngineFixture.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObjectSpawner.h"
#include "track/Wave.h"

// World ids of the table by track rules.
constexpr int THREE_LANES_WORLD = 6;
constexpr int CRAZY_LANES_WORLD = 7;
constexpr int MOVING_OBSTACLES_WORLD = 8;
constexpr int KEEP_MOVING_WORLD = 9;
constexpr int NORMAL_WORLD = 0;
constexpr int RUN_SCENE = 1;

class TrackTest : public GameTest {
 protected:
  // A surviving prize manager with a prepared race, as the prize screen leaves it.
  // In a world with no special prize won yet a chance of 0.5 or less is a garage-reward race at
  // difficulty 0.5 (in the first world: fastest opponent 14, race speed 18, finish at 98).
  PrizeManager& PrepareRace(int worldId, float rewardChance) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, rewardChance);
    SceneObject& object = SceneObject::Create("_PrizeManager");
    PrizeManager& prizes = object.AddComponent<PrizeManager>();
    prizes.StoreRewards(World::GetWorld(worldId), false);
    return prizes;
  }

  // Loads the run scene; the track is held once it has built its road and first rows.
  ObjectSpawner& LoadRun(int worldId, bool endless) {
    Global::world = worldId < 0 ? nullptr : &World::GetWorld(worldId);
    SceneManager::RegisterScene(RUN_SCENE, BuildRunScene);
    // The end of a run goes back to the menu scene; an empty one stands in for the menus here.
    if (!SceneManager::HasScene(0)) SceneManager::RegisterScene(0, [] {});
    if (endless) {
      MenuNavigator::LoadEndlessGame(worldId >= 0);
    } else {
      MenuNavigator::LoadTrackGame();
    }
    engine::Engine::Frame(FRAME);
    ObjectSpawner* spawner = ObjectSpawner::Get();
    if (!spawner) throw std::logic_error("the run scene has no track");
    spawner->gamePaused = true;
    engine::Engine::Frame(FRAME);  // the run rules and the car start
    return *spawner;
  }

  static CheckpointHandler& Rules() { return *CheckpointHandler::Get(); }
  static CarController& Car() { return *CarController::INSTANCE; }

  // Sets the score through the run rules and lets them take the checkpoint in their next tick.
  void ScoreTo(int score) {
    while (Rules().GetScore() < score) Rules().IncrementScore();
    RunFrames(1);
  }

  static std::vector<Wave*> LiveRows(const ObjectSpawner& spawner) {
    std::vector<Wave*> rows;
    for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
      Wave& wave = spawner.GetWave(slot);
      if (!wave.IsMarkedAsDestroyed()) rows.push_back(&wave);
    }
    return rows;
  }

  static int CountType(const Wave& wave, ObjectCollisionHandler::Type type) {
    int count = 0;
    for (const RoadObject& object : wave.GetWaveObjects()) {
      if (object.GetTransformWrapper()->GetObjectCollisionHandler()->type == type) ++count;
    }
    return count;
  }

  static std::set<int> ObstacleLanes(const Wave& wave) {
    std::set<int> lanes;
    for (const RoadObject& object : wave.GetWaveObjects()) {
      if (object.IsObstacle()) lanes.insert(object.GetCurrentColumnIndex());
    }
    return lanes;
  }
};
