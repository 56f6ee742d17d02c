// What the window tells the game when the player may be leaving: focus lost, the window hidden
// or minimised, the system about to end the game. The store writes what it kept in memory (a
// save the disk had refused) before the game may be gone, and the game's components hear of it.
#include <SDL2/SDL.h>

#include <vector>

#include "FrontEndFixture.h"
#include "engine/core/PreferenceStore.h"
#include "platform/Component.h"
#include "platform/PlayerPrefs.h"
#include "platform/SceneObject.h"
#include "support/FaultyDisk.h"

namespace {

// Records the application events the components are told of.
class AppEventSpy final : public ComponentOf<AppEventSpy> {
 public:
  std::vector<bool> focus;
  std::vector<bool> pause;

 protected:
  void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
  void OnApplicationPause(bool paused) override { pause.push_back(paused); }
};

struct LeavingEvent {
  const char* name;
  Uint32 type;
  Uint8 windowEvent;  // for SDL_WINDOWEVENT
  bool focusLost;
  bool paused;
  bool saves;
  bool quits;
};

const LeavingEvent LEAVING_EVENTS[] = {
    {"FocusLost", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, true, false, false, false},
    {"Hidden", SDL_WINDOWEVENT, SDL_WINDOWEVENT_HIDDEN, false, true, true, false},
    {"Minimized", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, false, true, true, false},
    {"WillEnterBackground", SDL_APP_WILLENTERBACKGROUND, 0, false, true, true, false},
    {"Terminating", SDL_APP_TERMINATING, 0, false, false, true, true},
};

class WindowStoreTest : public FrontEndTest, public ::testing::WithParamInterface<LeavingEvent> {
 protected:
  FaultyDisk disk;
};

TEST_P(WindowStoreTest, TellsTheGameAndWritesWhatTheStoreKept) {
  AppEventSpy& spy = SceneObject::Create("_Spy").AddComponent<AppEventSpy>();
  FrameAndRender();
  PlayerPrefs::SetInt("API_ID", 250);
  disk.full = true;
  PlayerPrefs::SetInt("API_ID", 500);
  disk.full = false;
  ASSERT_EQ(engine::PreferenceStore::Get().GetUnsavedCount(), 1u);

  SDL_Event event{};
  event.type = GetParam().type;
  event.window.event = GetParam().windowEvent;
  ASSERT_EQ(SDL_PushEvent(&event), 1);
  frontEnd.PumpEvents();

  EXPECT_EQ(spy.focus, GetParam().focusLost ? std::vector<bool>{false} : std::vector<bool>{});
  EXPECT_EQ(spy.pause, GetParam().paused ? std::vector<bool>{true} : std::vector<bool>{});
  EXPECT_EQ(engine::PreferenceStore::Get().GetUnsavedCount(), GetParam().saves ? 0u : 1u);
  EXPECT_EQ(engine::Engine::IsQuitRequested(), GetParam().quits);
}

INSTANTIATE_TEST_SUITE_P(Events, WindowStoreTest, ::testing::ValuesIn(LEAVING_EVENTS),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
