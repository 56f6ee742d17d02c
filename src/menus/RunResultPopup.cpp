/*
 * Shows the outcome of an endless or daily run and starts the same kind of run again. ShowResult
 * keeps a copy of the result, fills the labels and then opens the popup; OnPlayAgain and
 * GetShownResult read that copy later. ShowResult also empties the extra line and button, and
 * fills them again only for a daily run whose day is on the board. Label references that give null
 * are skipped.
 */
#include "menus/RunResultPopup.h"

#include "content/Global.h"
#include "content/World.h"
#include "helpers/Misc.h"
#include "helpers/SceneInstance.h"
#include "menus/DailyBoardScreen.h"
#include "menus/MenuNavigator.h"
#include "menus/StarManager.h"
#include "platform/Application.h"
#include "platform/EventSystem.h"
#include "platform/SceneObject.h"
#include "run/DailyBoard.h"
#include "run/DailyRun.h"
#include "run/HiscoreManager.h"
#include "run/Leaderboards.h"

RunResultPopup* RunResultPopup::INSTANCE = nullptr;

namespace {
void SetLine(const Ref<Text>& label, const std::string& text) {
  if (Text* line = label.Get()) line->SetText(text);
}
}  // namespace

void RunResultPopup::Awake() {
  SceneInstance<RunResultPopup>::Publish(this);
  CheckClose();
}


void RunResultPopup::OnDestroy() { SceneInstance<RunResultPopup>::Withdraw(this); }

void RunResultPopup::ShowResult(const RunResult& result) {
  shown = result;
  SetLine(worldText, result.daily ? std::string(DAILY_TITLE) + " " + *result.daily
                                  : result.world ? result.world->name : std::string(Leaderboards::MAIN_TITLE));
  SetLine(scoreText, "Score: " + Misc::FormatNumber(result.score));
  SetLine(bestText, (result.daily ? "Today's best: " : "Best: ") + Misc::FormatNumber(result.GetBest()));
  if (Text* line = newBestText.Get()) {
    // A cheat's record is not kept, as the hiscore rules say; the popup says so instead.
    const bool record = HiscoreManager::BeatsHiscore(result.score, result.bestBefore);
    // After a run with cheats the label appears just when the score beats the previous best, and
    // then carries the not-saved text; a lower score shows neither text.
    line->GetSceneObject().SetActive(record);
    const std::string_view newBest = result.daily ? DailyBoardScreen::NEW_BEST_TEXT : NEW_BEST_TEXT;
    line->SetText(std::string(result.usedCheat ? NOT_SAVED_TEXT : newBest));
  }
  SetLine(coinsText, "+" + Misc::FormatNumber(result.coinsGained));
  // A daily run takes its world's rules, not the stars of the world's own endless mode.
  const bool withStars = result.world && !result.daily;
  if (StarManager* row = stars.Get()) {
    row->GetSceneObject().SetActive(withStars);
    if (withStars) row->FillStars(result.GetStars());
  }
  // Reset first, because the popup can be filled again: the share text of an earlier daily run
  // would otherwise stay under an endless result.
  SetExtraLine("");
  SetExtraButton("", nullptr);
  if (result.daily) OfferDailyShare(*result.daily);
  Open(nullptr);
  if (EventSystem* events = EventSystem::GetCurrent(); events && playAgainButton) events->SetSelected(playAgainButton.Get());
}

void RunResultPopup::SetExtraLine(const std::string& text) {
  if (Text* line = extraLine.Get()) {
    line->SetText(text);
    line->GetSceneObject().SetActive(!text.empty());
  }
}

void RunResultPopup::SetExtraButton(const std::string& label, std::function<void()> action) {
  Button* button = extraButton.Get();
  if (!button) return;
  // Without the removal, each new action would join the earlier ones and one press would run them
  // all.
  button->onClick.RemoveAllListeners();
  if (action) button->onClick.AddListener(std::move(action));
  if (Text* text = button->GetComponentInChildren<Text>(true)) text->SetText(label);
  button->GetSceneObject().SetActive(!label.empty());
}

void RunResultPopup::OfferDailyShare(const std::string& date) {
  const DailyBoard board = DailyBoard::Load();
  const DailyBoard::Day* day = board.GetDay(date);
  // A day without an attempt that counts (a cheat's) has nothing to share.
  if (!day) return;
  const std::string text = DailyRun::ShareText(date, day->best);
  SetExtraLine(text);
  // The action holds its own copy of the text, since it runs after this method has returned.
  SetExtraButton("Share", [this, text] { SetExtraLine(DailyBoardScreen::ShareNote(Application::ShareText(text))); });
}

void RunResultPopup::OnPlayAgain() {
  if (shown && shown->daily) {
    Close();
    MenuNavigator::LoadDailyRun();
    return;
  }
  // A null world is passed on as well: it clears the current selection, and LoadEndlessGame gets
  // false.
  World* world = shown ? shown->world : nullptr;
  Close();
  Global::world = world;
  MenuNavigator::LoadEndlessGame(world != nullptr);
}

// The copy outlives closing, so the open check is what makes a closed popup report null.
const RunResult* RunResultPopup::GetShownResult() const { return IsOpen() && shown ? &*shown : nullptr; }
