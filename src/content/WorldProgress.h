#pragma once
// The stored progress of one world: bought or not, garage rewards won, best endless score.
// Stored under "WorldProgress_" + id as one compact JSON object, written whole on every change.

#include <string>
#include <string_view>

class WorldProgress {
 public:
  static constexpr std::string_view KEY_PREFIX = "WorldProgress_";

  // The progress stored for the world; an absent, empty or damaged record gives the defaults
  // (a damaged one with a log line). Nothing is stored by loading.
  static WorldProgress LoadWorldProgress(int worldId);
  static std::string GetKey(int worldId);

  explicit WorldProgress(int worldId) : id(worldId) {}

  // Writes the whole record under the key of its own id.
  void SaveWorld() const;
  void SetAndSaveUnlockedWorld(bool unlocked);
  void IncrementAndSaveRewardsUnlocked();
  void SetAndSaveHiscore(int newHiscore);

  // rewardsUnlocked / unlockableRewards of the world with this id.
  float GetProgress() const;
  bool Completed100Percent() const;
  // The progress in percent rounded up, e.g. "34%".
  std::string GetProgressPercentageString() const;

  int GetId() const { return id; }
  bool IsUnlockedWorld() const { return unlockedWorld; }
  int GetRewardsUnlocked() const { return rewardsUnlocked; }
  int GetHiscore() const { return hiscore; }
  // The record as stored, e.g. {"id":3,"unlockedWorld":true,"rewardsUnlocked":2,"hiscore":540}.
  std::string ToJson() const;

 private:
  friend class World;  // unlocks the start worlds in memory and repairs impossible reward counts

  int id;
  bool unlockedWorld = false;
  int rewardsUnlocked = 0;
  int hiscore = 0;
};
