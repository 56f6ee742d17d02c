#include "run/ReviveMenu.h"

#include "platform/Analytics.h"
#include "run/CheckpointHandler.h"
#include "run/RewardedAdvertisement.h"

void ReviveMenu::OnYes() {
  CheckpointHandler* handler = CheckpointHandler::INSTANCE;
  if (!handler) return;
  handler->RemoveReviveScreen();
  RewardedAdvertisement::Show(
      [] {
        if (CheckpointHandler* current = CheckpointHandler::INSTANCE) current->SetLives(REVIVE_LIVES);
        Analytics::CustomEvent("Revive");
      },
      [] {
        if (CheckpointHandler* current = CheckpointHandler::INSTANCE) current->EndRun();
      });
}

void ReviveMenu::OnNo() {
  if (CheckpointHandler* handler = CheckpointHandler::INSTANCE) handler->EndRun();
}
