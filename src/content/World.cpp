/*
 * Builds the table of worlds on first use, loads each world's progress by its id, and answers
 * questions about stars, rewards and order from it. Each row is constructed with its progress and
 * star scores, then adjusted by chained setters, and the progress is checked against the reward
 * counts once all rows stand. Ids, table positions and progress records must stay in step, since
 * lookups index the list by id.
 */
#include "content/World.h"

#include <algorithm>
#include <stdexcept>

#include "content/SpeedSchedule.h"
#include "content/WorldDifficulty.h"
#include "content/WorldSettings.h"
#include "content/WorldTheme.h"
#include "platform/Config.h"
#include "platform/Log.h"
#include "platform/StaticState.h"

namespace {
// Back to the state at application start (tests, the driver's restart).
const StaticState::Reset STATIC_STATE_RESET(StaticState::GAME, &World::ResetTable);
// Ids are handed out in table order, so a world's id is its position in the table.
int nextWorldId = 0;
// Each star needs this much more speed than the one before, starting above the mode's top speed.
constexpr int SPEED_PER_STAR = 6;
}  // namespace

struct WorldTable {
  std::vector<std::unique_ptr<World>> worlds;
  // The same worlds in the same order as the owning vector, as plain pointers that can be handed
  // out.
  std::vector<World*> list;

  WorldTable() {
    // The constructor loads progress by id, so a rebuilt table must count from 0 again to find the
    // same records.
    nextWorldId = 0;
    const std::string ownLeaderboard = Config::GetString("leaderboards.theRopes");
    const std::string placeholder = Config::GetString("leaderboards.placeholder");
    const WorldTheme& theme = WorldTheme::TEST;
    const auto mode = [](int index) -> const WorldDifficulty& { return WorldDifficulty::GetDifficulty(index); };
    constexpr int EASY = 0, MEDIUM = 1, HARD = 2, ELITE = 3, LEGENDARY = 4;

    // The row order decides the ids and with them which stored progress a world gets. The number
    // of rows must equal WORLDS_COUNT, which IsWorldId checks against instead of the list. Rows
    // without SetUnlockableRewards keep the default of 4.
    Add("The Ropes", ownLeaderboard, mode(EASY), WorldSettings::NORMAL, theme).SetAlwaysUnlocked().SetUnlockableRewards(1);
    Add("Mediocre", placeholder, mode(MEDIUM), WorldSettings::NORMAL, theme).SetAlwaysUnlocked().SetUnlockableRewards(3);
    Add("Hahahard", placeholder, mode(HARD), WorldSettings::NORMAL, theme).SetUnlockableRewards(3);
    Add("Reversed", placeholder, mode(HARD), WorldSettings::REVERSED, theme);
    Add("Elitatta", placeholder, mode(ELITE), WorldSettings::NORMAL, theme).SetUnlockableRewards(2);
    Add("Legenberry", placeholder, mode(LEGENDARY), WorldSettings::NORMAL, theme).SetUnlockableRewards(2);
    Add("Treehopper", placeholder, mode(HARD), WorldSettings::THREE_LANES, theme);
    Add("Crazy Lanes", placeholder, mode(MEDIUM), WorldSettings::CRAZY_LANES, theme);
    Add("Sailing Stones", placeholder, mode(MEDIUM), WorldSettings::MOVING_OBSTACLES, theme);
    Add("Restless", placeholder, mode(HARD), WorldSettings::KEEP_MOVING, theme);

    // Only now are the reward counts final. Inside the constructor the limit would still be 4, so
    // a record of 3 rewards for The Ropes, which hands out 1, would pass unnoticed.
    for (World* world : list) world->RepairProgress();
  }

  // The returned reference stays valid while the vector grows, because each world is its own heap
  // object.
  World& Add(std::string name, const std::string& leaderboard, const WorldDifficulty& difficulty,
             const WorldSettings& settings, const WorldTheme& theme) {
    worlds.emplace_back(new World(std::move(name), leaderboard, difficulty, settings, theme));
    list.push_back(worlds.back().get());
    return *worlds.back();
  }

  static std::unique_ptr<WorldTable>& Slot() {
    static std::unique_ptr<WorldTable> table;
    return table;
  }
  static WorldTable& Get() {
    auto& table = Slot();
    // The slot stays empty until the constructor returns, so code that runs during the build must
    // not call GetWorld or GetWorlds; that would start another build.
    if (!table) table = std::make_unique<WorldTable>();
    return *table;
  }
};

World::World(std::string worldName, std::string leaderboard, const WorldDifficulty& mode,
             const WorldSettings& settings, const WorldTheme& theme)
    : id(nextWorldId++),
      name(std::move(worldName)),
      leaderboardId(std::move(leaderboard)),
      price(WORLD_PRICE),
      difficulty(&mode),
      worldSettings(&settings),
      worldTheme(&theme),
      worldProgress(WorldProgress::LoadWorldProgress(id)) {
  // Needs the difficulty and settings pointers, which the initialisers above have set.
  ComputeScoresForStars();
}

// The flag is kept besides the progress entry so that ReloadProgress can unlock the world again
// after replacing the record.
World& World::SetAlwaysUnlocked() {
  alwaysUnlocked = true;
  worldProgress.unlockedWorld = true;
  return *this;
}

void World::ReloadProgress() {
  worldProgress = WorldProgress::LoadWorldProgress(id);
  if (alwaysUnlocked) worldProgress.unlockedWorld = true;
  RepairProgress();
}

World& World::SetUnlockableRewards(int rewards) {
  unlockableRewards = rewards;
  return *this;
}

void World::RepairProgress() {
  // More rewards than the world hands out can only come from a damaged record; left as it is it
  // would never count as finished and would ask for a win chance past the end of the table.
  if (worldProgress.rewardsUnlocked > unlockableRewards) {
    // Logged before the assignment, while the damaged count is still there to report. The
    // correction is made to the loaded record; nothing is stored here.
    Log::Warning("Store: " + WorldProgress::GetKey(id) + " counts " + std::to_string(worldProgress.rewardsUnlocked) +
                 " rewards of " + std::to_string(unlockableRewards) + "; kept as finished");
    worldProgress.rewardsUnlocked = unlockableRewards;
  }
}

void World::ComputeScoresForStars() {
  const int startSpeed = SpeedSchedule::GetEndlessStartSpeed(this);
  // The larger value keeps each star's target speed above both the mode's top speed and the start
  // speed. With a top speed of 20 and a start speed of 15 the targets are 26, 32 and 38.
  const int baseSpeed = std::max(difficulty->MaxSpeed, startSpeed);
  for (int star = 1; star <= 3; ++star) {
    scoresForStars[star - 1] = SpeedSchedule::GetEndlessScoreNeededForSpeed(this, baseSpeed + SPEED_PER_STAR * star);
  }
}

World& World::GetWorld(int worldId) {
  if (!IsWorldId(worldId)) throw std::out_of_range("World: no world with id " + std::to_string(worldId));
  return *WorldTable::Get().list[worldId];
}

// Works from the constant alone, so checking an id neither builds the table nor loads progress.
bool World::IsWorldId(int worldId) {
  return worldId >= 0 && worldId < WORLDS_COUNT;
}

const std::vector<World*>& World::GetWorlds() {
  return WorldTable::Get().list;
}

std::vector<World*> World::GetWorldsSortedByDifficulty() {
  std::vector<World*> sorted = WorldTable::Get().list;
  // Sorting downwards and then reversing puts equal difficulties in reverse table order: the
  // Medium worlds come out as Sailing Stones, Crazy Lanes, Mediocre. A stable ascending sort would
  // keep them in table order. The sort works on a copy because the table's list is indexed by id.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const World* a, const World* b) { return a->difficulty->Id > b->difficulty->Id; });
  std::reverse(sorted.begin(), sorted.end());
  return sorted;
}

// The rows above add up to 31. Global::CheckWarning compares this with the abilities plus the cars
// that cannot be bought, so a changed reward count needs a matching change there.
int World::GetTotalRewardsAvailable() {
  int total = 0;
  for (const World* world : WorldTable::Get().list) total += world->unlockableRewards;
  return total;
}

// Destroys the worlds with their lastScore values, so pointers to them must be dropped too, as
// Global::ResetStatics does with Global::world.
void World::ResetTable() {
  WorldTable::Slot().reset();
}

float World::GetNextVehiclePrizeChanceRequired() const {
  // Counts back from the end of the chances: a world with 2 rewards and none won gets 4 + 0 - 2 =
  // 2, so 0.15, and after one win 0.1. With both won the index is 4 and the call throws, so
  // callers must first check that a reward is left.
  const int index = static_cast<int>(vehicleWinChances.size()) + worldProgress.rewardsUnlocked - unlockableRewards;
  if (index < 0 || index >= static_cast<int>(vehicleWinChances.size())) {
    throw std::logic_error("World: \"" + name + "\" has no garage reward left to win");
  }
  return vehicleWinChances[index];
}

int World::GetStarsForScore(int score) const {
  // From the top down, so the first threshold reached is the highest star earned.
  for (int star = 3; star >= 1; --star) {
    if (score >= scoresForStars[star - 1]) return star;
  }
  return 0;
}

int World::GetStarsForExactScore(int score) const {
  for (int star = 3; star >= 1; --star) {
    if (score == scoresForStars[star - 1]) return star;
  }
  return -1;
}

int World::GetHiscoreStars() const {
  return GetStarsForScore(worldProgress.hiscore);
}

int World::GetLastScoreStars() const {
  return GetStarsForScore(lastScore);
}
