// A world's stored progress record ("WorldProgress_" + id, a JSON object) of any bytes: loading it
// never fails, gives counts that are never negative, and what it gives saves and loads the same.
#include <cstdint>
#include <cstdio>

#include "FuzzGame.h"
#include "content/World.h"
#include "content/WorldProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (fuzz::StartQuietGame(), true);
  (void)ready;
  const int worldId = static_cast<int>(size % World::WORLDS_COUNT);
  const std::string_view stored(reinterpret_cast<const char*>(data), size);
  fuzz::Store(WorldProgress::GetKey(worldId), stored);

  const WorldProgress loaded = WorldProgress::LoadWorldProgress(worldId);
  if (loaded.GetId() != worldId) fuzz::Fail("the progress names another world");
  if (loaded.GetRewardsUnlocked() < 0 || loaded.GetHiscore() < 0) fuzz::Fail("a negative count was loaded");
  (void)loaded.GetProgressPercentageString();

  const std::string saved = loaded.ToJson();
  fuzz::Store(WorldProgress::GetKey(worldId), saved);
  const WorldProgress again = WorldProgress::LoadWorldProgress(worldId);
  if (again.ToJson() != saved) fuzz::Fail("the saved progress loads differently");
  return 0;
}
