#pragma once
// The real run scene for a world and mode, started as the menus start it: the surviving Global
// (and, for a race, the prize manager with its prepared race) exist before the run scene loads.
// Unlike the track's fixture the track is not held: an endless run moves from its first frame.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include "content/Global.h"
#include "content/World.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "menus/MenuNavigator.h"
#include "platform/Button.h"
#include "platform/Input.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "prizes/PrizeManager.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "scenes/RunScene.h"
#include "support/EngineFixture.h"
#include "track/ObjectSpawner.h"

namespace runtest {

// World ids of the table by track rules.
constexpr int NORMAL_WORLD = 0;
constexpr int REVERSED_WORLD = 3;
constexpr int THREE_LANES_WORLD = 6;
constexpr int CRAZY_LANES_WORLD = 7;
constexpr int FOUR_LANES_WORLD = 9;
constexpr int NO_WORLD = -1;
constexpr int MENU_SCENE = 0;
constexpr int RUN_SCENE = 1;

class RunSceneTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    SceneObject::Create("_Global").AddComponent<Global>();
    SceneManager::RegisterScene(RUN_SCENE, BuildRunScene);
    // The end of a run loads the menu scene; an empty one stands in for the menus.
    SceneManager::RegisterScene(MENU_SCENE, [] {});
  }

  // The prize manager with a prepared race, as the prize screen leaves it before "Start".
  // In a world with no special prize won yet a chance of 0.5 or less is a garage-reward race at
  // difficulty 0.5 (in the first world: fastest opponent 14, race speed 18, finish at 98).
  PrizeManager& PrepareRace(int worldId, float rewardChance = 0.5f) {
    PlayerPrefs::SetFloat(PrizeManager::REWARD_CHANCE_KEY, rewardChance);
    SceneObject& object = SceneObject::Create("_PrizeManager");
    PrizeManager& prizes = object.AddComponent<PrizeManager>();
    prizes.StoreRewards(World::GetWorld(worldId), false);
    return prizes;
  }

  // Loads the run scene and runs its first frame, in which every component of the run starts.
  ObjectSpawner& LoadRun(int worldId, bool endless) {
    Global::world = worldId == NO_WORLD ? nullptr : &World::GetWorld(worldId);
    if (endless) {
      MenuNavigator::LoadEndlessGame(worldId != NO_WORLD);
    } else {
      if (!PrizeManager::Get()) PrepareRace(worldId == NO_WORLD ? NORMAL_WORLD : worldId);
      MenuNavigator::LoadTrackGame();
    }
    RunFrames(2);
    ObjectSpawner* spawner = ObjectSpawner::Get();
    if (!spawner || !CarController::INSTANCE || !CheckpointHandler::Get()) throw std::logic_error("the run scene did not start");
    return *spawner;
  }

  // An endless run whose rows stand still, so that no row reaches the car while a test steers.
  ObjectSpawner& LoadStillRun(int worldId = NO_WORLD) {
    ObjectSpawner& spawner = LoadRun(worldId, true);
    spawner.moveSpeed = 0.0f;
    return spawner;
  }

  static CheckpointHandler& Rules() { return *CheckpointHandler::Get(); }
  static CarController& Car() { return *CarController::INSTANCE; }
  static int Lane() { return CarController::INSTANCE->GetCurrentCarOffset(); }

  static SceneObject& Named(const char* name) {
    SceneObject* object = SceneObject::Find(name);
    if (!object) object = FindInactive(name);
    if (!object) throw std::logic_error(std::string("no object named ") + name);
    return *object;
  }
  static bool Shown(const char* name) {
    SceneObject* object = FindInactive(name);
    return object && object->IsActiveInHierarchy();
  }
  static std::string TextOf(const char* name) { return Named(name).GetComponent<Text>()->GetText(); }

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
  // Finds by name among all objects of the scene, active or not.
  static SceneObject* FindInactive(const char* name) {
    for (SceneObject* root : engine::World::Get().GetRoots()) {
      if (SceneObject* found = FindBelow(*root, name)) return found;
    }
    return nullptr;
  }
  static SceneObject* FindBelow(SceneObject& object, std::string_view name) {
    if (object.GetName() == name && !object.IsMarkedForDestroy()) return &object;
    for (Transform* child : object.GetTransform().GetChildren()) {
      if (SceneObject* found = FindBelow(child->GetSceneObject(), name)) return found;
    }
    return nullptr;
  }
};

}  // namespace runtest
