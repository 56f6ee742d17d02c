#include "run/CheckpointHandler.h"

#include <stdexcept>
#include <string>

#include "content/CoinsManager.h"
#include "content/Global.h"
#include "content/World.h"
#include "helpers/SceneExtensions.h"
#include "helpers/SceneIndex.h"
#include "helpers/SceneInstance.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/SceneManager.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "run/CarController.h"
#include "run/DailyBoard.h"
#include "run/DailyRun.h"
#include "run/LeaveRunMenu.h"
#include "run/MainHiscore.h"
#include "run/OtherCarsManager.h"
#include "run/RunInfoPopup.h"
#include "run/RunResult.h"
#include "run/RunRecorder.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"
#include "track/ObjectSpawner.h"
#include "track/TrackRace.h"

CheckpointHandler* CheckpointHandler::INSTANCE = nullptr;

namespace {

void RestartPlay(const Ref<AudioSource>& sound) {
  if (AudioSource* source = sound.Get()) SceneExtensions::RestartPlay(*source);
}

// A track run cannot be scored without its race, so a missing one throws instead of being skipped.
// Endless code paths must not call this.
TrackRace& RequireRace() {
  TrackRace* manager = TrackRace::Get();
  if (!manager) throw std::logic_error("CheckpointHandler: a track run needs the PrizeManager of the menu scene");
  return *manager;
}

}  // namespace

void CheckpointHandler::Start() {
  SceneInstance<CheckpointHandler>::Publish(this);
  ShowLives();
  if (Animator* popup = flawlessAnimator.Get()) flawlessText = popup->GetSceneObject().GetComponent<Text>();
  Global::usedCheat = false;
  if (!Global::endlessGame) {
    if (SceneObject* panel = heartPanel.Get()) panel->SetActive(false);
    ShowCountdown();
  }
  ShowScore();
  if (!Global::endlessGame) RequireRace().FinishingPosition = 0;
}

void CheckpointHandler::OnDestroy() {
  SceneInstance<CheckpointHandler>::Withdraw(this);
}

void CheckpointHandler::Update() {
  // Compares the stored index with the one derived from the score, so a checkpoint is handled
  // once, in the first update after its score is reached.
  if (checkpointIndex < GetCheckpointIndex(score)) GoToNextCheckpoint();
  ReadPauseKeys();
  AdvanceReviveBeat();
  HidePauseScreenUnderRevive();
}

void CheckpointHandler::AdvanceReviveBeat() {
  // Zero means that no delay is running, which keeps the revive screen from being opened again in
  // later frames.
  if (reviveBeatLeft <= 0.0f) return;
  // Scaled time: a pause during the beat holds it too.
  reviveBeatLeft -= Time::DeltaTime();
  if (reviveBeatLeft > 0.0f) return;
  reviveBeatLeft = 0.0f;
  if (SceneObject* screen = reviveMenu.Get()) screen->SetActive(true);
}

void CheckpointHandler::HidePauseScreenUnderRevive() {
  SceneObject* pauseScreen = gamePausedObject.Get();
  if (!pauseScreen) return;
  // The pause screen stays open under the revive question (closing it is still the player's), but
  // it is drawn at no size, so that it neither shows through the question nor takes its taps.
  const float scale = ReviveScreenIsVisible() ? 0.0f : 1.0f;
  if (pauseScreen->GetTransform().GetLocalScale().x != scale) pauseScreen->GetTransform().SetLocalScale(Vec3(scale, scale, 1.0f));
}

ObjectSpawner& CheckpointHandler::RequireSpawner() const {
  ObjectSpawner* spawner = objectSpawner.Get();
  if (!spawner) spawner = ObjectSpawner::Get();
  if (!spawner) throw std::logic_error("CheckpointHandler: the run has no ObjectSpawner");
  return *spawner;
}

void CheckpointHandler::GoToNextCheckpoint() {
  // The popup has to be judged before the hit count is cleared and before the spawner moves on, so
  // it sees the count and speed of the finished stretch.
  if (obstaclesHitSinceLastCheckpoint == 0) ShowFlawlessPopup(RequireSpawner().moveSpeed);
  obstaclesHitSinceLastCheckpoint = 0;
  checkpointIndex = GetCheckpointIndex(score);
  // Index 6 leaves remainder 1 and plans one coin pickup; index 5 leaves 0 and plans none.
  const int coinPickups = checkpointIndex % COIN_CHECKPOINT_INTERVAL == 1 ? 1 : 0;
  RequireSpawner().GoToNextCheckpoint(coinPickups);
}

// Picks the first message whose minimum the speed reaches, so the table must stay sorted from
// fastest to slowest. Speed 62 passes over 80, 75, 70 and 65 and stops at 60.
void CheckpointHandler::ShowFlawlessPopup(float speed) {
  std::string_view message;
  float playbackSpeed = 1.0f;
  if (speed >= CHEATER_SPEED) {
    // Such a stretch is beyond any human; the popup says so.
    message = CHEATER_MESSAGE;
  } else {
    for (const FlawlessMessage& candidate : FLAWLESS_MESSAGES) {
      if (speed >= candidate.minimumSpeed) {
        message = candidate.text;
        playbackSpeed = candidate.playbackSpeed;
        break;
      }
    }
  }
  // Too slow for any message: neither sound nor popup is played.
  if (message.empty()) return;
  if (Text* text = flawlessText.Get()) text->SetText(std::string(message));
  RestartPlay(flawlessSound);
  if (Animator* popup = flawlessAnimator.Get()) {
    popup->GetSceneObject().SetActive(true);
    popup->SetSpeed(playbackSpeed);
    popup->Play("_FlawlessPopup");
  }
}

void CheckpointHandler::IncrementScore() {
  ++score;
  // A daily run takes its world's rules, not the stars of the world's own endless mode.
  if (Global::endlessGame && Global::world && !DailyRun::IsPlayed()) {
    const int stars = Global::world->GetStarsForExactScore(score);
    if (stars != -1) {
      if (Animator* animator = starAnimator.Get()) animator->Play("_Star" + std::to_string(stars));
    }
  }
  ShowScore();
  if (!Global::endlessGame && score >= RequireRace().GetRaceFinishScore()) {
    const OtherCarsManager* opponents = OtherCarsManager::INSTANCE;
    if (!opponents) throw std::logic_error("CheckpointHandler: a track run needs the OtherCarsManager of the run scene");
    RequireRace().FinishingPosition = opponents->GetPlayerPosition();
    EndRun();
  }
}

float CheckpointHandler::GetPercentageOfTrack() const {
  // The finish score is inverted first, then scaled: a finish of 41 leaves the last frame at 99%.
  const int finish = RequireRace().GetRaceFinishScore();
  // A race whose finish was never set (its rewards were not prepared) has covered nothing.
  if (finish <= 0) return 0.0f;
  return (1.0f / static_cast<float>(finish)) * static_cast<float>(score);
}

void CheckpointHandler::ShowScore() {
  if (Global::endlessGame) {
    if (Text* text = scoreText.Get()) text->SetText("Score: " + std::to_string(score));
    // A daily run's score is its own (the daily board takes it at its end), not its world's.
    if (!Global::world) {
      Global::lastMainScore = score;
    } else if (!DailyRun::IsPlayed()) {
      Global::world->lastScore = score;
    }
  } else if (Text* text = scoreText.Get()) {
    text->SetText(std::to_string(static_cast<int>(GetPercentageOfTrack() * 100.0f)) + "%");
  }
}

void CheckpointHandler::ShowLives() {
  if (Text* text = livesText.Get()) text->SetText("x" + std::to_string(lives));
}

void CheckpointHandler::SetLives(int newLives) {
  lives = newLives;
  ShowLives();
}

// The hit is counted in both modes, since it also decides whether the next checkpoint is flawless.
void CheckpointHandler::OnObstacleHit() {
  ++obstaclesHitSinceLastCheckpoint;
  RestartPlay(hitSound);
  if (Global::endlessGame) {
    LoseLife();
  } else {
    RequireSpawner().DecreaseSpeedOnHit();
  }
}

// The first loss of the last life asks the revive question, and the next one ends the run. The
// text is refreshed last, so it shows the count after it was held at 0.
void CheckpointHandler::LoseLife() {
  --lives;
  if (lives <= 0) {
    lives = 0;
    if (hadReviveOption) {
      EndRun();
    } else {
      // The revive screen is offered once per run.
      hadReviveOption = true;
      ShowReviveScreen();
    }
  }
  ShowLives();
}

void CheckpointHandler::OnPointHit() {
  RestartPlay(pickupSound);
  ++lives;
  ShowLives();
  if (HeartAnimationManager* hearts = HeartAnimationManager::INSTANCE) hearts->ShowHeartAnimation();
}

void CheckpointHandler::OnCoinHit() {
  RestartPlay(pickupSound);
  int coins = GetCheckpointIndex(score);
  if (Global::endlessGame) coins *= ENDLESS_COINS_PER_CHECKPOINT;
  CoinsManager::AddCoins(coins, false);
  coinsCollected += coins;
  if (CoinAnimationManager* animation = CoinAnimationManager::INSTANCE) animation->ShowCoinAnimation(coins);
}

// There is no sensible default lane for testing a row against the car, so a missing controller
// throws.
int CheckpointHandler::GetCarLane() const {
  if (!CarController::INSTANCE) throw std::logic_error("ObjectSpawner: a row reached the car but the run has no CarController");
  return CarController::INSTANCE->currentCarOffset;
}

void CheckpointHandler::OnTrackMoved(float distanceTravelled) {
  if (OtherCarsManager* opponents = OtherCarsManager::INSTANCE) opponents->UpdateOtherCars(distanceTravelled, false);
}

void CheckpointHandler::EndRun() {
  // Once: a video's answer or a second path to the end must not record the run again.
  if (ended) return;
  if (RunRecorder* recorder = RunRecorder::Get()) recorder->OnRunEnded();
  ended = true;
  if (PauseScreenIsVisible()) TogglePauseScreen();
  TrackRace::previousGameWasTrackGame = !Global::endlessGame;
  if (Global::endlessGame) {
    RecordResult();
  } else {
    RequireRace().PercentageOfPreviousRaceCompleted = GetPercentageOfTrack();
  }
  SceneManager::LoadScene(MENU_SCENE_INDEX);
}

void CheckpointHandler::LeaveRun() {
  const RunRecorder::ActionScope action(RunRecord::Action::LEAVE);
  left = true;
  if (Global::endlessGame) SetLives(0);
  EndRun();
}

void CheckpointHandler::RecordResult() const {
  RunResult result;
  result.score = score;
  result.world = Global::world;
  // Read before the menus store a record of this run.
  result.bestBefore = Global::world ? Global::world->GetWorldProgress().GetHiscore() : MainHiscore::GetStoredHiscore();
  result.coinsGained = coinsCollected;
  result.usedCheat = Global::usedCheat;
  result.left = left;
  if (const std::optional<DailyRun::Day>& day = DailyRun::GetPlayed()) {
    result.daily = day->dateText;
    // The recorder has just closed this run's record (without one there is nothing to count).
    const std::shared_ptr<const RunRecord>& record = RunRecorder::GetLastRecord();
    result.bestBefore = RunRecorder::Get() && record ? DailyBoard::RecordRun(*record) : 0;
  }
  RunResult::Record(result);
}

bool CheckpointHandler::PauseScreenIsVisible() const {
  const SceneObject* pauseScreen = gamePausedObject.Get();
  // Asks for the state in the hierarchy, so a screen under an inactive parent counts as closed.
  return pauseScreen && pauseScreen->IsActiveInHierarchy();
}

// Includes the delay before the screen opens, when the last life is already gone but nothing is
// visible yet.
bool CheckpointHandler::ReviveIsPending() const { return reviveBeatLeft > 0.0f || ReviveScreenIsVisible(); }

bool CheckpointHandler::ReviveScreenIsVisible() const {
  const SceneObject* screen = reviveMenu.Get();
  return screen && screen->IsActiveInHierarchy();
}

void CheckpointHandler::ReadPauseKeys() {
  // Over a message or the question on the pause screen, the back key closes it (answers "No")
  // and the screen under it stays; Return and Space are the focused control's.
  if (RunInfoPopup* message = infoPopup.Get(); message && message->IsOpen()) {
    if (Input::GetKeyDown(KeyCode::ESCAPE)) message->Close();
    return;
  }
  if (LeaveRunMenu* question = leaveRunMenu.Get(); question && question->IsOpen()) {
    if (Input::GetKeyDown(KeyCode::ESCAPE)) question->OnNo();
    return;
  }
  RunRecorder* recorder = RunRecorder::Get();
  // A record being played presses the keys in place of the player.
  const bool pressed = recorder && recorder->IsReplaying()
                           ? recorder->TakePauseKey()
                           : Input::GetKeyDown(KeyCode::SPACE) || Input::GetKeyDown(KeyCode::ESCAPE) || Input::GetKeyDown(KeyCode::RETURN);
  if (!pressed) return;
  const RunRecorder::ActionScope action(RunRecord::Action::PAUSE_KEY);
  TogglePauseScreen();
}

void CheckpointHandler::TogglePauseScreen() {
  SceneObject* pauseScreen = gamePausedObject.Get();
  if (!pauseScreen) return;
  const bool wasOpen = PauseScreenIsVisible();
  pauseScreen->SetActive(!wasOpen);
  if (!wasOpen) {
    Time::SetTimeScale(0.0f);
    // A countdown in progress is abandoned; closing the pause screen starts a new one.
    if (Animator* countdown = countdownAnimator.Get()) countdown->GetSceneObject().SetActive(false);
  } else if (ReviveIsPending()) {
    // The revive question is open or about to open: it decides first, so the track stays held
    // and no countdown runs under it. Its "Yes" opens the pause screen again, whose closing
    // counts down.
    PauseGame();
  } else {
    ShowCountdown();
  }
}

void CheckpointHandler::CheckForcePauseScreen() {
  if (PauseScreenIsVisible()) return;
  const RunRecorder::ActionScope action(RunRecord::Action::PAUSE);
  TogglePauseScreen();
}

void CheckpointHandler::CheckRemovePauseScreen() {
  if (!PauseScreenIsVisible()) return;
  const RunRecorder::ActionScope action(RunRecord::Action::RESUME);
  TogglePauseScreen();
}

// The flag stops the track, while the time scale of 1 lets the countdown play and the revive delay
// run down.
void CheckpointHandler::PauseGame() {
  RequireSpawner().gamePaused = true;
  Time::SetTimeScale(1.0f);
}

void CheckpointHandler::ShowCountdown() {
  PauseGame();
  if (Animator* countdown = countdownAnimator.Get()) {
    countdown->GetSceneObject().SetActive(true);
    countdown->Play("_Countdown");
  }
}

void CheckpointHandler::ShowReviveScreen() {
  // The track stops at once and the question follows a beat later, so the crash is seen.
  reviveBeatLeft = REVIVE_BEAT_SECONDS;
  // The keys and taps stay off until RemoveReviveScreen turns them on again.
  if (CarController* car = CarController::INSTANCE) car->InputEnabled = false;
  PauseGame();
}

void CheckpointHandler::RemoveReviveScreen() {
  const RunRecorder::ActionScope action(RunRecord::Action::REVIVE);
  reviveBeatLeft = 0.0f;
  if (SceneObject* screen = reviveMenu.Get()) screen->SetActive(false);
  if (CarController* car = CarController::INSTANCE) car->InputEnabled = true;
  CheckForcePauseScreen();
}

void CheckpointHandler::OnApplicationFocus(bool hasFocus) {
  // Regaining focus does not close the screen; the player does that.
  if (!hasFocus) CheckForcePauseScreen();
}

void CheckpointHandler::OnApplicationPause(bool paused) {
  if (paused) CheckForcePauseScreen();
}
