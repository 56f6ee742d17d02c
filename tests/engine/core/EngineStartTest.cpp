// A start of the engine puts every engine singleton back as at launch, whether it follows a
// shutdown or replaces a running engine (the driver's restart): nothing of the last session's
// sound, videos, notices, clock, input or render settings is left.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/LocalAdvertisement.h"
#include "engine/core/StoreNotice.h"
#include "platform/Advertisement.h"
#include "platform/AudioListener.h"
#include "platform/Input.h"
#include "platform/RenderSettings.h"
#include "platform/Time.h"
#include "support/EngineFixture.h"

namespace {

using engine::AdMode;
using engine::LocalAdvertisement;
using engine::StoreNotice;

// Pairs a way to disturb one piece of engine state with a test for its launch value, and the one
// test in the file runs each pair through a new start. That start happens in two ways, over the
// running engine and after a shutdown, and both must give the same result. A further singleton is
// covered by adding an entry to the list.
struct Singleton {
  const char* name;
  std::function<void()> change;
  std::function<bool()> isAsAtLaunch;
};

// The volume and mute setting of the game's config file.
constexpr float CONFIG_VOLUME = 0.8f;

// Built once and kept across engine starts. The entries hold no pointers to singletons; each
// function looks its singleton up when it is called.
const std::vector<Singleton>& Singletons() {
  static const std::vector<Singleton> singletons = {
      {"sound",
       [] {
         AudioListener::SetVolume(0.1f);
         AudioListener::SetMuted(true);
       },
       [] { return AudioListener::GetVolume() == CONFIG_VOLUME && !AudioListener::IsMuted(); }},
      {"rewarded videos",
       [] {
         LocalAdvertisement::Get().Initialize("1234567", true);
         LocalAdvertisement::Get().SetMode(AdMode::NEVER, 0.0);
       },
       [] { return !LocalAdvertisement::Get().IsInitialized() && LocalAdvertisement::Get().GetMode() == AdMode::READY; }},
      {"a video being shown",
       [] { Advertisement::Show("rewardedVideo", ShowOptions{[](ShowResult) {}}); },
       [] { return !LocalAdvertisement::Get().IsShowing() && !LocalAdvertisement::Get().GetOverlay(); }},
      {"the store's notice", [] { StoreNotice::Get().Request("Progress cannot be saved"); },
       [] { return StoreNotice::Get().GetText().empty(); }},
      {"clock",
       [] {
         Time::SetTimeScale(0.5f);
         // The scale alone would leave the frame count and the time at zero, so a frame is run to
         // move them as well.
         engine::Engine::Frame(0.1f);
       },
       [] { return Time::GetTimeScale() == 1.0f && Time::FrameCount() == 0 && Time::GetTime() == 0.0f; }},
      {"input",
       [] {
         engine::Engine::QueueKey(KeyCode::LEFT, true);
         // A queued key shows in Input after a frame has taken it from the queue.
         engine::Engine::Frame(0.1f);
       },
       [] { return !Input::GetKey(KeyCode::LEFT); }},
      {"render settings", [] { RenderSettings::SetFogDensity(0.5f); }, [] { return RenderSettings::GetFogDensity() == 0.0f; }},
  };
  return singletons;
}

class EngineStartTest : public EngineTest {};

TEST_F(EngineStartTest, EverySingletonIsAsAtLaunchAfterARestartAndAfterAShutdown) {
  for (const bool shutDownFirst : {false, true}) {
    SCOPED_TRACE(shutDownFirst ? "shut down, then started" : "started over a running engine");
    for (const Singleton& singleton : Singletons()) {
      // Confirms the starting point, so that a failure after the restart is not state left over
      // from before the change.
      ASSERT_TRUE(singleton.isAsAtLaunch()) << singleton.name << " at the first start";
      singleton.change();
      // Guards the last check: a change without effect would let it pass even if the start reset
      // nothing.
      ASSERT_FALSE(singleton.isAsAtLaunch()) << singleton.name << " did not change";
      if (shutDownFirst) engine::Engine::Shutdown();
      // Without the shutdown this start replaces an engine that is still running, and it must
      // reset just as much.
      StartEngine();
      EXPECT_TRUE(singleton.isAsAtLaunch()) << singleton.name;
    }
  }
}

}  // namespace
