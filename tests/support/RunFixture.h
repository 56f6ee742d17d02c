#pragma once
// Loads the real run scene for a world and mode over what the menus leave for it (a Global, and
// for a race a prize manager with its race prepared). A run moves from its first frame; a held
// run has the track held so that tests move it by exact distances through MovementStep.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <vector>

#include "content/Global.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "engine/core/Engine.h"
#include "helpers/SceneIndex.h"
#include "helpers/SceneObjectPool.h"
#include "helpers/TransformWrapper.h"
#include "menus/MenuNavigator.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Time.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/RunScene.h"
#include "support/EngineFixture.h"
#include "support/SceneLookup.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObjectSpawner.h"
#include "track/Wave.h"

// World ids of the table by track rules.
constexpr int THREE_LANES_WORLD = 6;
constexpr int CRAZY_LANES_WORLD = 7;
constexpr int MOVING_OBSTACLES_WORLD = 8;
constexpr int KEEP_MOVING_WORLD = 9;
constexpr int NORMAL_WORLD = 0;
// The same world has four lanes.
constexpr int FOUR_LANES_WORLD = KEEP_MOVING_WORLD;
constexpr int REVERSED_WORLD = 3;
constexpr int NO_WORLD = -1;  // the main endless game

class RunTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SceneObject::Create("_Global").AddComponent<Global>();
    SceneManager::RegisterScene(RUN_SCENE_INDEX, BuildRunScene);
    // The end of a run goes back to the menu scene; an empty one stands in for the menus here.
    SceneManager::RegisterScene(MENU_SCENE_INDEX, [] {});
  }

  // A surviving prize manager with a prepared race, as the prize screen leaves it.
  // In a world with no special prize won yet a chance of 0.5 or less is a garage-reward race at
  // difficulty 0.5 (in the first world: fastest opponent 14, race speed 18, finish at 98).
  PrizeManager& PrepareRace(int worldId, float rewardChance = 0.5f) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, rewardChance);
    SceneObject& object = SceneObject::Create("_PrizeManager");
    PrizeManager& prizes = object.AddComponent<PrizeManager>();
    prizes.StoreRewards(World::GetWorld(worldId), false);
    return prizes;
  }

  // Loads the run scene and runs its first two frames, in which every component of the run starts.
  ObjectSpawner& LoadRun(int worldId, bool endless) { return Load(worldId, endless, false); }
  // Loads the run scene; the track is held once it has built its road and first rows.
  ObjectSpawner& LoadHeldRun(int worldId = NO_WORLD, bool endless = true) { return Load(worldId, endless, true); }
  // An endless run whose rows stand still, so that no row reaches the car while a test steers.
  ObjectSpawner& LoadStillRun(int worldId = NO_WORLD) {
    ObjectSpawner& spawner = LoadRun(worldId, true);
    spawner.moveSpeed = 0.0f;
    return spawner;
  }

  static CheckpointHandler& Rules() { return *CheckpointHandler::Get(); }
  static CarController& Car() { return *CarController::INSTANCE; }
  static int Lane() { return CarController::INSTANCE->GetCurrentCarOffset(); }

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

  void PressKey(KeyCode key) {
    engine::Engine::QueueKey(key, true);
    RunFrames(1);
    engine::Engine::QueueKey(key, false);
    RunFrames(1);
  }
  // A finger lands at x (pixels from the left), low on the screen away from the controls.
  void Tap(float x, int finger = 1) {
    const Vec2 at{x, static_cast<float>(Screen::GetHeight()) * 0.8f};
    engine::Engine::QueueTouch(finger, TouchPhase::BEGAN, at);
    RunFrames(1);
    engine::Engine::QueueTouch(finger, TouchPhase::ENDED, at);
    RunFrames(1);
  }
  void Click(const char* buttonName) { Named(buttonName).GetComponent<Button>()->onClick.Invoke(); }

 private:
  ObjectSpawner& Load(int worldId, bool endless, bool held) {
    Global::world = worldId < 0 ? nullptr : &World::GetWorld(worldId);
    if (endless) {
      MenuNavigator::LoadEndlessGame(worldId >= 0);
    } else {
      // A race started without one runs for the rewards the prize screen prepares by default.
      if (!PrizeManager::Get()) PrepareRace(worldId < 0 ? NORMAL_WORLD : worldId);
      MenuNavigator::LoadTrackGame();
    }
    engine::Engine::Frame(FRAME);
    ObjectSpawner* spawner = ObjectSpawner::Get();
    if (!spawner) throw std::logic_error("the run scene has no track");
    if (held) spawner->gamePaused = true;
    engine::Engine::Frame(FRAME);  // the run rules and the car start
    if (!CarController::INSTANCE || !CheckpointHandler::Get()) throw std::logic_error("the run scene did not start");
    return *spawner;
  }
};
