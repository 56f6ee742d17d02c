/*
 * Fills in and shows the question whether to leave the run, then either ends the run through
 * CheckpointHandler or just hides the question again. The texts follow the endless flag at the
 * moment of asking.
 */
#include "run/LeaveRunMenu.h"

#include <string>

#include "content/Global.h"
#include "platform/EventSystem.h"
#include "platform/SceneObject.h"
#include "run/CheckpointHandler.h"

void LeaveRunMenu::Ask() {
  const CheckpointHandler* run = CheckpointHandler::INSTANCE;
  if (!run) return;
  if (Text* title = titleText.Get()) title->SetText(std::string(Global::endlessGame ? ENDLESS_TITLE : RACE_TITLE));
  if (Text* message = messageText.Get()) {
    // The cast drops the fraction, so a share of 0.758 reads as 75%.
    const int percent = static_cast<int>(run->GetPercentageOfTrack() * 100.0f);
    message->SetText(Global::endlessGame ? "It ends here with a score of " + std::to_string(run->GetScore()) + "."
                                         : "It counts as the " + std::to_string(percent) + "% of the race you reached.");
  }
  GetSceneObject().SetActive(true);
  // The question is activated first, so the button is selected once its menu is showing.
  if (EventSystem* events = EventSystem::GetCurrent(); events && noButton) events->SetSelected(noButton.Get());
}

void LeaveRunMenu::OnYes() {
  GetSceneObject().SetActive(false);
  if (CheckpointHandler* run = CheckpointHandler::INSTANCE) run->LeaveRun();
}

void LeaveRunMenu::OnNo() { GetSceneObject().SetActive(false); }

bool LeaveRunMenu::IsOpen() const { return GetSceneObject().IsActiveInHierarchy(); }
