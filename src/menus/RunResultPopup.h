#pragma once
// The result of an endless run, over the screen the run was started from when the menus come
// back after it: the score, the best, "New best!" when it is one, the coins picked up, the
// world's stars, and "Play again" (the same endless run) or "Menu" (the screen below). A line
// and a button of their own wait for runs that have more to say (they start hidden): after a
// daily run they hold the day's text to share and "Share", and the best is the day's. It lies
// active in the authored scene so that it is created with it, and closes itself at once; the
// result giver opens it.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "menus/PopupMenu.h"
#include "platform/Button.h"
#include "platform/Object.h"
#include "platform/Text.h"
#include "run/RunResult.h"

class SceneObject;
class StarManager;


// The scene settings of the result popup.
struct RunResultPopupSettings {
  Ref<Text> worldText;
  Ref<Text> scoreText;
  Ref<Text> bestText;
  Ref<Text> newBestText;
  Ref<Text> coinsText;
  Ref<StarManager> stars;
  Ref<Text> extraLine;
  Ref<Button> extraButton;
  Ref<Button> playAgainButton;
};

class RunResultPopup final : public ComponentOf<RunResultPopup, PopupMenu>, public RunResultPopupSettings {
 public:
  static constexpr std::string_view NEW_BEST_TEXT = "New best!";
  static constexpr std::string_view NOT_SAVED_TEXT = "Not saved because cheats were active";
  static constexpr std::string_view DAILY_TITLE = "Daily Run";

  // The popup of the current menu scene, or nullptr.
  static RunResultPopup* INSTANCE;

  using Settings = RunResultPopupSettings;

  // Fills the popup with the run's outcome, hides the extra line and button, and opens it with
  // the focus on "Play again".
  void ShowResult(const RunResult& result);
  // The extra line shows text (hidden for an empty text).
  void SetExtraLine(const std::string& text);
  // The extra button shows label and runs action (hidden for an empty label).
  void SetExtraButton(const std::string& label, std::function<void()> action);
  // "Play again": the same endless run starts (the day's daily run after a daily run).
  void OnPlayAgain();
  // The result shown, while the popup is open.
  const RunResult* GetShownResult() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The extra line and button of a daily run: the day's text to share, and "Share", after which
  // the line says what became of it.
  void OfferDailyShare(const std::string& date);

  std::optional<RunResult> shown;
};
