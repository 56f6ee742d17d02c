#include "app/GameSnapshot.h"

#include "content/GameState.h"
#include "content/Global.h"
#include "content/World.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"

namespace app {

namespace {
constexpr int MENU_SCENE = 0;
constexpr int RUN_SCENE = 1;
long runRequestedAtFrame = -1;
}  // namespace

Json DescribeGame() {
  Json game;
  game["world"] = Global::world ? Json(Global::world->id) : Json(nullptr);
  game["endless"] = Global::endlessGame;
  game["usedCheat"] = Global::usedCheat;
  game["lastMainScore"] = Global::lastMainScore;
  game["scene"] = SceneManager::GetActiveSceneIndex();
  return game;
}

std::string StartRun(bool endless, std::optional<int> worldId) {
  if (worldId && !World::IsWorldId(*worldId)) return "no world " + std::to_string(*worldId);
  Global::world = worldId ? &World::GetWorld(*worldId) : nullptr;
  Global::endlessGame = endless;
  SceneManager::LoadScene(RUN_SCENE);
  runRequestedAtFrame = Time::FrameCount();
  return {};
}

bool RunHasStarted() {
  // The scene loads at the end of the frame that asked for it; its components start in the next.
  return SceneManager::GetActiveSceneIndex() == RUN_SCENE && !SceneManager::IsLoadPending() &&
         Time::FrameCount() >= runRequestedAtFrame + 2;
}

void ResetGame() { ResetGameState(); }

}  // namespace app
