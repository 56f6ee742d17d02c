// The desktop's way to share a text: the window puts it on the clipboard, where the player pastes
// it; the headless game has no clipboard and says so.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "FrontEndFixture.h"
#include "platform/Application.h"

namespace {

using ShareTest = FrontEndTest;

TEST_F(ShareTest, TheWindowPutsTheSharedTextOnTheClipboard) {
  EXPECT_EQ(Application::ShareText("Swerve daily 2027-01-02: 142"), ShareOutcome::COPIED);
  char* pasted = SDL_GetClipboardText();
  ASSERT_NE(pasted, nullptr);
  EXPECT_EQ(std::string(pasted), "Swerve daily 2027-01-02: 142");
  SDL_free(pasted);
  EXPECT_EQ(engine::Engine::GetSharedTexts(), std::vector<std::string>{"Swerve daily 2027-01-02: 142"});

  frontEnd.Close();
  EXPECT_EQ(Application::ShareText("Swerve daily 2027-01-03: 7"), ShareOutcome::FAILED) << "no window, no clipboard";
}

}  // namespace
