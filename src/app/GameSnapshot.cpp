/*
 * Gathers the state of the game from its live managers and globals into one JSON object, and
 * starts runs and tells when they are under way. DescribeGame calls the helpers for each part; the
 * race, garage, result, leaderboards and run parts are left out when there is nothing to describe.
 * StartRun and StartDailyRun mark the failure count, ask the navigator for the run and note the
 * frame. RunSceneLoaded, RunHasStarted and RunStartFailure judge the outcome by that mark and
 * frame, so they are meant to be asked afterwards, as frames advance.
 */
#include "app/GameSnapshot.h"

#include "app/GameState.h"
#include "content/CarData.h"
#include "content/CoinsManager.h"
#include "content/GarageManager.h"
#include "content/Global.h"
#include "content/VehicleAbility.h"
#include "content/World.h"
#include "content/WorldSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/LocalGameServices.h"
#include "helpers/SceneIndex.h"
#include "helpers/TransformWrapper.h"
#include "menus/MenuNavigator.h"
#include "menus/PopupMenu.h"
#include "menus/RewardGiver.h"
#include "menus/RunResultPopup.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "prizes/CarReward.h"
#include "prizes/CoinReward.h"
#include "prizes/PrizeManager.h"
#include "prizes/Rewards.h"
#include "prizes/VehicleAbilityReward.h"
#include "run/CarController.h"
#include "run/CheckpointHandler.h"
#include "run/DailyBoard.h"
#include "run/DailyRun.h"
#include "run/GhostCar.h"
#include "run/Leaderboards.h"
#include "run/LeaveRunMenu.h"
#include "run/OpponentSeeThrough.h"
#include "run/OtherCarsManager.h"
#include "run/RunRecorder.h"
#include "track/ObjectCollisionHandler.h"
#include "track/ObjectSpawner.h"
#include "track/RoadObjectKind.h"
#include "scenes/LeaderboardScreen.h"
#include "scenes/MusicTrack.h"
#include "track/Wave.h"

namespace app {

namespace {
// The frame in which a run was last asked for, or -1 before the first request. It keeps a run
// scene that was already active from passing for the one just requested.
long runRequestedAtFrame = -1;

// The type comes from the collision handler of the object's wrapper; an object without a handler
// is reported as "none".
const char* RoadObjectType(const RoadObject& roadObject) {
  const ObjectCollisionHandler* handler = roadObject.GetTransformWrapper()->GetObjectCollisionHandler();
  return handler ? RoadObjectKind::Of(handler->type).driverName : "none";
}

// The rows in slot order (slot 0 nearest the car), idle slots included with "live" false.
Json DescribeRows(const ObjectSpawner& spawner) {
  Json rows = Json::array();
  for (int slot = 0; slot < ObjectSpawner::ROAD_ROWS; ++slot) {
    const Wave& wave = spawner.GetWave(slot);
    Json row;
    row["z"] = wave.GetWaveZPosition();
    row["free"] = wave.currentFreePathIndex;
    row["live"] = !wave.IsMarkedAsDestroyed();
    row["waveIndex"] = wave.GetWaveIndex();
    row["passedCar"] = wave.PassedCar();
    Json objects = Json::array();
    // Objects that are switched off are listed too, told apart by "active".
    for (const RoadObject& roadObject : wave.GetWaveObjects()) {
      Json object;
      object["lane"] = roadObject.GetCurrentColumnIndex();
      object["type"] = RoadObjectType(roadObject);
      object["active"] = roadObject.GetTransformWrapper()->GetSceneObject().IsActiveSelf();
      objects.push_back(object);
    }
    row["objects"] = objects;
    rows.push_back(row);
  }
  return rows;
}

Json DescribeRoads(const ObjectSpawner& spawner) {
  Json roads = Json::array();
  // Both road pieces must exist, since each is used without a null check. Their z is local,
  // relative to their parent.
  for (int i = 0; i < 2; ++i) {
    const SceneObject* piece = spawner.GetMovingRoad(i);
    Json road;
    road["name"] = piece->GetName();
    road["z"] = piece->GetTransform().GetLocalPosition().z;
    roads.push_back(road);
  }
  return roads;
}

// The opponents in index order, during a race.
Json DescribeOpponents(const OtherCarsManager& opponents) {
  Json cars = Json::array();
  for (int i = 0; i < OtherCarsManager::OPPONENTS; ++i) {
    const OtherCar* car = opponents.GetCar(i);
    // One missing car empties the whole answer instead of leaving a gap, so a position in the
    // array is always the opponent's index.
    if (!car) return Json::array();
    Json item;
    item["carId"] = car->GetCarId();
    item["speed"] = car->GetSpeed();
    item["distance"] = car->distanceTravelled;
    item["lane"] = car->GetCurrentPathIndex();
    item["shown"] = car->GetCarSceneObject().IsActiveSelf();
    const OpponentSeeThrough* seeThrough = opponents.GetSceneObject().GetComponent<OpponentSeeThrough>();
    // Without the see-through component on the manager's object, each car counts as fully opaque.
    item["opacity"] = seeThrough ? seeThrough->GetOpacity(i) : 1.0f;
    cars.push_back(item);
  }
  return cars;
}

// A missing reward becomes a JSON null, which keeps the later rewards at their own slot in the
// list. A reward that is none of the three types below has a description but no "kind".
Json DescribeReward(const Reward* reward) {
  if (!reward) return nullptr;
  Json item;
  item["description"] = reward->GetDescription();
  if (const auto* car = dynamic_cast<const CarReward*>(reward)) {
    item["kind"] = "car";
    item["carId"] = car->GetCarData().GetCarId();
  } else if (const auto* ability = dynamic_cast<const VehicleAbilityReward*>(reward)) {
    item["kind"] = "ability";
    item["abilityId"] = ability->GetAbility().GetId();
  } else if (const auto* coins = dynamic_cast<const CoinReward*>(reward)) {
    item["kind"] = "coins";
    item["amount"] = coins->GetAmount();
  }
  return item;
}

// The prepared race rewards and the outcome of the last race.
Json DescribeRace(const PrizeManager& prizes) {
  // Dereferenced without a check, so call this only after HasPreparedRace has returned true, as
  // DescribeGame does.
  const Rewards& rewards = *prizes.GetStoredRaceRewards();
  Json race;
  race["world"] = rewards.GetWorld().id;
  race["difficulty"] = rewards.GetDifficulty();
  race["finishScore"] = prizes.GetRaceFinishScore();
  race["rewardChance"] = prizes.GetRewardChance();
  Json slots = Json::array();
  // Empty slots are pushed as null, so the array has as many entries as the stored rewards.
  for (const auto& reward : rewards.GetRewards()) slots.push_back(DescribeReward(reward.get()));
  race["rewards"] = slots;
  race["optional"] = DescribeReward(rewards.GetOptionalGarageReward().get());
  race["finishingPosition"] = prizes.FinishingPosition;
  race["percentageCompleted"] = prizes.PercentageOfPreviousRaceCompleted;
  race["canRetry"] = prizes.CanRetryForReward();
  race["coinsMultiplied"] = prizes.CoinRewardMultiplied();
  race["specialTaken"] = prizes.OptionalGarageRewardEnabled();
  return race;
}

// The ghost of the best run of the mode, when the run has one.
Json DescribeGhost() {
  const SceneObject* root = SceneObject::Find("_Ghost");
  const GhostCar* ghost = root ? root->GetComponent<GhostCar>() : nullptr;
  Json described;
  // Guards each read of the ghost below, which may be null. The keys are present either way:
  // without an active ghost "shown" is false and the rest are null.
  const bool active = ghost && ghost->IsActive();
  described["active"] = active;
  described["shown"] = active && ghost->IsShown();
  described["lane"] = active ? Json(ghost->GetLane()) : Json(nullptr);
  described["distance"] = active ? Json(ghost->GetDistance()) : Json(nullptr);
  described["ahead"] = active ? Json(ghost->GetDistanceAhead()) : Json(nullptr);
  // Formatted from the same value as "ahead", so the two agree within one answer.
  described["marker"] = active ? Json(GhostCar::FormatDistanceAhead(ghost->GetDistanceAhead())) : Json(nullptr);
  return described;
}

// Needs only the spawner. The keys that come from other objects are left out while those objects
// do not exist, so a reader must allow for their absence.
Json DescribeRun(const ObjectSpawner& spawner) {
  Json run;
  run["speed"] = spawner.moveSpeed;
  run["paused"] = spawner.gamePaused;
  run["lanes"] = WorldSettings::GetLanes();
  run["distance"] = spawner.GetDistanceTravelled();
  if (const CheckpointHandler* rules = CheckpointHandler::Get()) {
    run["score"] = rules->GetScore();
    run["lives"] = rules->GetLives();
    run["waveIndex"] = rules->GetWaveIndex();
    run["checkpoint"] = rules->GetReachedCheckpointIndex();
  }
  if (const CarController* car = CarController::INSTANCE) {
    run["lane"] = car->GetCurrentCarOffset();
    run["inputEnabled"] = car->InputEnabled;
  }
  // Tested apart from Get above: the keys for the screens are there only while INSTANCE is set.
  if (const CheckpointHandler* rules = CheckpointHandler::INSTANCE) {
    run["pauseScreen"] = rules->PauseScreenIsVisible();
    run["reviveScreen"] = rules->ReviveScreenIsVisible();
    const LeaveRunMenu* leave = rules->leaveRunMenu.Get();
    // False both when the menu is closed and when there is none.
    run["leaveQuestion"] = leave && leave->IsOpen();
    // The hint counts as shown when an object of this name can be found.
    run["controlsHint"] = SceneObject::Find("_ControlsHint") != nullptr;
  }
  run["rows"] = DescribeRows(spawner);
  run["roads"] = DescribeRoads(spawner);
  run["roadLength"] = spawner.GetRoadZLength();
  // An endless run reports neither opponents nor place, even if the manager exists.
  if (const OtherCarsManager* opponents = OtherCarsManager::INSTANCE; opponents && !Global::endlessGame) {
    run["opponents"] = DescribeOpponents(*opponents);
    run["place"] = opponents->GetPlayerPosition();
  }
  // The seed and the frame are read from the recorder, so they are missing when there is none.
  if (const RunRecorder* recorder = RunRecorder::Get()) {
    run["frame"] = recorder->GetFrame();
    run["seed"] = recorder->GetRecord().seed;
    run["trackTime"] = recorder->GetTrackTime();
    run["replaying"] = recorder->ReplaysNextFrame();
  }
  run["ghost"] = DescribeGhost();
  return run;
}

// The day's daily run and its board.
Json DescribeDaily() {
  const DailyRun::Day today = DailyRun::Today();
  const DailyBoard board = DailyBoard::Load();
  // Null when the board has no entry for today. Then "best" and "shareText" are null, "attempts"
  // is 0 and "scores" is empty.
  const DailyBoard::Day* day = board.GetDay(today.dateText);
  Json daily;
  daily["date"] = today.dateText;
  daily["seed"] = today.seed;
  daily["world"] = today.worldId;
  daily["best"] = day ? Json(day->best) : Json(nullptr);
  daily["attempts"] = day ? day->attempts : 0;
  daily["scores"] = day ? Json(day->scores) : Json::array();
  daily["streak"] = board.GetStreak(today.date);
  daily["shareText"] = day ? Json(DailyRun::ShareText(today.dateText, day->best)) : Json(nullptr);
  Json past = Json::array();
  for (const DailyBoard::Day& before : board.GetDaysBefore(today.dateText)) {
    past.push_back({{"date", before.date}, {"best", before.best}, {"attempts", before.attempts}});
  }
  daily["pastDays"] = past;
  // The daily run last noted as played, which is kept apart from today's entry: its date is
  // reported in its own right and may be compared with "date".
  const std::optional<DailyRun::Day>& played = DailyRun::GetPlayed();
  daily["played"] = played ? Json(played->dateText) : Json(nullptr);
  return daily;
}

// The car on display in the garage and the ability rows, while the garage is shown.
Json DescribeGarage(const GarageManager& garage) {
  Json shown;
  // May be null. Then the index is -1, "owned" and "purchasable" are false and the cost is 0,
  // while "selected" still names the chosen vehicle, which need not be the one on display.
  const CarData* car = garage.GetCurrentCar();
  shown["carId"] = car ? Json(car->GetCarId()) : Json(nullptr);
  shown["name"] = car ? Json(car->GetName()) : Json(nullptr);
  shown["details"] = car ? Json(GarageManager::CarDetails(*car)) : Json(nullptr);
  shown["index"] = car ? CarData::GetCarIndexInGarageList(car) : -1;
  shown["selected"] = GarageManager::GetSelectedVehicle().GetCarId();
  shown["owned"] = car && car->IsOwned();
  // For sale: a car with a price that the player does not own yet.
  const bool forSale = car && car->IsPurchasable() && !car->IsOwned();
  shown["purchasable"] = forSale;
  // A car that is already owned reports 0 here, whatever its price.
  shown["cost"] = forSale ? car->GetCost() : 0;
  Json rows = Json::array();
  for (const GarageManager::AbilityRow& row : garage.GetAbilityRows()) {
    const Dropdown* list = row.dropdown.Get();
    // A row whose dropdown is gone is skipped, so a position in "abilities" need not match the
    // position in the garage's own list.
    if (!list) continue;
    rows.push_back({{"kind", row.kind}, {"entries", list->GetOptions()}, {"value", list->GetValue()}});
  }
  shown["abilities"] = rows;
  return shown;
}

// The open popups, newest last, with every text shown on each.
Json DescribePopups(const MenuNavigator& navigator) {
  Json popups = Json::array();
  for (const PopupMenu* popup : navigator.GetOpenPopupMenus()) {
    // The navigator's list can hold a popup that is not open; it is passed over.
    if (!popup->IsOpen()) continue;
    Json item;
    item["name"] = popup->GetSceneObject().GetName();
    Json texts = Json::array();
    // Declared inside the loop, so that each popup starts with an empty list and does not repeat
    // the texts of the one before.
    std::vector<Text*> shown;
    popup->GetSceneObject().GetComponentsInChildren<Text>(shown);
    for (const Text* text : shown) texts.push_back(text->GetText());
    item["texts"] = texts;
    popups.push_back(item);
  }
  return popups;
}
// The endless run's result the result popup shows.
Json DescribeResult(const RunResult& result) {
  Json shown;
  shown["world"] = result.world ? Json(result.world->id) : Json(nullptr);
  shown["score"] = result.score;
  shown["best"] = result.GetBest();
  shown["newBest"] = result.IsNewBest();
  shown["coins"] = result.coinsGained;
  // Stars are given only for a run in a world that is not a daily run; a run without a world or a
  // daily one reports null, which differs from 0 stars.
  shown["stars"] = result.world && !result.daily ? Json(result.GetStars()) : Json(nullptr);
  shown["daily"] = result.daily ? Json(*result.daily) : Json(nullptr);
  shown["usedCheat"] = result.usedCheat;
  shown["left"] = result.left;
  return shown;
}

// The music of the scene shown, and its volume.
Json DescribeMusic() {
  Json music;
  const SceneObject* object = SceneObject::Find(MusicTrack::OBJECT_NAME);
  // The object, its source and the clip may each be missing. Then the track is null, and without a
  // source "playing" is false.
  const AudioSource* source = object ? object->GetComponent<AudioSource>() : nullptr;
  music["track"] = source && source->clip ? Json(source->clip->name) : Json(nullptr);
  music["playing"] = source && source->IsPlaying();
  // Read from the listener and not from the source, so it is reported even when no music object
  // exists.
  music["volume"] = AudioListener::GetMusicVolume();
  return music;
}

// The boards of the leaderboard screen, as it lists them.
Json DescribeLeaderboards(const engine::LocalGameServices& services) {
  Json boards = Json::array();
  // Uses the screen's own choice of boards, so that this answer and the screen cannot differ in
  // which boards they list or in what order.
  for (const Leaderboard& board : LeaderboardScreen::BoardsToShow(services.GetShownBoards(), services.IsShowingAll())) {
    Json scores = Json::array();
    for (std::size_t i = 0; i < board.scores.size(); ++i) {
      const LeaderboardScore& entry = board.scores[i];
      // The rank is the position in the list counted from 1: the entry at index 0 has rank 1. The
      // scores are not sorted here.
      scores.push_back({{"rank", i + 1}, {"score", entry.score}, {"date", entry.date}, {"newest", entry.newest}});
    }
    boards.push_back({{"id", board.id}, {"title", Leaderboards::Title(board.id)}, {"scores", scores}});
  }
  return {{"all", services.IsShowingAll()}, {"boards", boards}};
}
}  // namespace

Json DescribeGame() {
  Json game;
  game["world"] = Global::world ? Json(Global::world->id) : Json(nullptr);
  game["endless"] = Global::endlessGame;
  game["usedCheat"] = Global::usedCheat;
  game["lastMainScore"] = Global::lastMainScore;
  game["coins"] = CoinsManager::GetCoins();
  game["scene"] = SceneManager::GetActiveSceneIndex();
  game["menu"] = MenuNavigator::currentMenuId;
  game["backStack"] = MenuNavigator::previousMenuIds;
  // Without a navigator the list is empty, not null, so a reader can go through it in any scene.
  game["popups"] = MenuNavigator::INSTANCE ? DescribePopups(*MenuNavigator::INSTANCE) : Json::array();
  // The check for a prepared race must come first, because DescribeRace dereferences the stored
  // rewards.
  if (const PrizeManager* prizes = PrizeManager::Get(); prizes && prizes->HasPreparedRace()) game["race"] = DescribeRace(*prizes);
  if (const GarageManager* garage = GarageManager::GetShown()) game["garage"] = DescribeGarage(*garage);
  game["openedUrls"] = engine::Engine::GetOpenedUrls();
  game["music"] = DescribeMusic();
  game["sharedTexts"] = engine::Engine::GetSharedTexts();
  game["daily"] = DescribeDaily();
  game["previousGameWasTrackGame"] = RewardGiver::previousGameWasTrackGame;
  // Both the popup and its result must exist; "result" is otherwise left out.
  if (const RunResultPopup* popup = RunResultPopup::INSTANCE; popup && popup->GetShownResult()) {
    game["result"] = DescribeResult(*popup->GetShownResult());
  }
  if (const engine::LocalGameServices& services = engine::LocalGameServices::Get(); services.GetOverlay()) {
    game["leaderboards"] = DescribeLeaderboards(services);
  }
  const std::shared_ptr<const RunRecord>& lastRun = RunRecorder::GetLastRecord();
  game["lastRun"] = lastRun ? lastRun->ToJson() : Json(nullptr);
  // A spawner alone is not enough: the run is described only while the run scene is the active
  // one.
  if (const ObjectSpawner* spawner = ObjectSpawner::Get(); spawner && SceneManager::GetActiveSceneIndex() == RUN_SCENE_INDEX) {
    game["run"] = DescribeRun(*spawner);
  }
  return game;
}

// Returns an empty string once the run is asked for, or else the reason it was not. The scene is
// not loaded yet on return; RunHasStarted tells when it is. An unknown world is refused before
// anything has been changed.
std::string StartRun(bool endless, std::optional<int> worldId) {
  if (worldId && !World::IsWorldId(*worldId)) return "no world " + std::to_string(*worldId);
  Global::world = worldId ? &World::GetWorld(*worldId) : nullptr;
  if (!endless && Global::world) {
    // As the before-race prize screen does each time it shows.
    PrizeManager* prizes = PrizeManager::Get();
    if (!prizes) return "the menu scene's prize manager is missing";
    // Done before the scene is asked for, so the rewards for this world are in place when the race
    // begins. A race without a world skips this step.
    prizes->StoreRewards(*Global::world, false);
  }
  // Set before the load is asked for, so that a failure raised while it is under way counts
  // towards this run and earlier ones do not.
  engine::Lifecycle::Get().MarkFailures();
  if (endless) {
    // Only whether a world was given is passed on; which one it is has been put in Global::world
    // above.
    MenuNavigator::LoadEndlessGame(worldId.has_value());
  } else {
    MenuNavigator::LoadTrackGame();
  }
  runRequestedAtFrame = Time::FrameCount();
  return {};
}

// The frame must be later than the request. If a run is asked for in frame 100 while an earlier
// run's scene is still active, this is false in frame 100 and can be true from 101.
bool RunSceneLoaded() { return SceneManager::GetActiveSceneIndex() == RUN_SCENE_INDEX && Time::FrameCount() > runRequestedAtFrame; }

// Takes no world and stores no rewards, but marks failures and notes the frame in the same order
// as StartRun, so the same checks serve both.
void StartDailyRun() {
  engine::Lifecycle::Get().MarkFailures();
  MenuNavigator::LoadDailyRun();
  runRequestedAtFrame = Time::FrameCount();
}

// For a request in frame 100 the earliest true answer is in frame 102, after the components' first
// frame. One failure since the mark keeps it false however many frames pass, so a caller that
// waits should also look at the failures.
bool RunHasStarted() {
  // The scene loads at the end of the frame that asked for it; its components start in the next.
  return RunSceneLoaded() && Time::FrameCount() >= runRequestedAtFrame + 2 && !SceneManager::IsLoadPending() &&
         engine::Lifecycle::Get().FailuresSinceMark() == 0;
}

// Refers to the mark set by the last StartRun or StartDailyRun, so read it before another run is
// started.
std::string RunStartFailure() { return engine::Lifecycle::Get().FirstFailureSinceMark(); }

void ResetGame() { ResetGameState(); }

}  // namespace app
