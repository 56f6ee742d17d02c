#include "engine/core/LocalAdvertisement.h"

#include <cmath>
#include <utility>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace engine {

namespace {

constexpr Color BACKGROUND_COLOR{0.04f, 0.04f, 0.07f, 1.0f};
constexpr Color BUTTON_COLOR{0.25f, 0.25f, 0.3f, 1.0f};
constexpr float TITLE_FONT_SIZE = 56.0f;
constexpr float COUNTDOWN_FONT_SIZE = 40.0f;
constexpr float BUTTON_FONT_SIZE = 32.0f;
constexpr Vec2 BUTTON_SIZE{200.0f, 80.0f};
constexpr Vec2 BUTTON_OFFSET{-30.0f, 30.0f};  // from the top right corner
constexpr Vec2 TOP_RIGHT{1.0f, 0.0f};

SceneObject& AddElement(Transform& parent, std::string name) {
  SceneObject& element = SceneObject::Create(std::move(name), &parent);
  element.AddComponent<RectTransform>();
  return element;
}

Text& AddLabel(Transform& parent, std::string name, std::string text, Vec2 anchor, Vec2 size, float fontSize) {
  SceneObject& element = AddElement(parent, std::move(name));
  element.GetComponent<RectTransform>()->Place(anchor, size);
  Text& label = element.AddComponent<Text>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  return label;
}

SceneObject& AddButton(Transform& parent, std::string name, std::string label, std::function<void()> onClick) {
  SceneObject& element = AddElement(parent, std::move(name));
  element.GetComponent<RectTransform>()->Place(TOP_RIGHT, BUTTON_SIZE, BUTTON_OFFSET);
  element.AddComponent<Image>().SetColor(BUTTON_COLOR);
  element.AddComponent<Button>().onClick.AddListener(std::move(onClick));
  Text& text = AddLabel(element.GetTransform(), element.GetName() + "Label", std::move(label), {0.5f, 0.5f}, BUTTON_SIZE,
                        BUTTON_FONT_SIZE);
  text.GetSceneObject().GetComponent<RectTransform>()->Stretch();
  return element;
}

std::string CountdownLine(double secondsToReward) {
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsToReward)));
}

}  // namespace

namespace {
const StaticState::Reset ADVERTISEMENT_RESET(StaticState::ENGINE, [] { LocalAdvertisement::Get().Reset(); });
}  // namespace

LocalAdvertisement& LocalAdvertisement::Get() {
  static LocalAdvertisement service;
  return service;
}

void LocalAdvertisement::SetMode(AdMode newMode, double readyDelaySeconds) {
  mode = newMode;
  readyAt = clock + readyDelaySeconds;
}

AdMode LocalAdvertisement::GetMode() const { return mode; }

bool LocalAdvertisement::IsShowing() const { return showing; }

void LocalAdvertisement::Reset() {
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  *this = LocalAdvertisement();
}

void LocalAdvertisement::Initialize(std::string_view newGameId, bool newTestMode) {
  if (initialized) {
    Log::Warning("Ads: already initialised with game id " + gameId + "; ignoring the second initialisation with " +
                 std::string(newGameId));
    return;
  }
  initialized = true;
  gameId = newGameId;
  testMode = newTestMode;
  Log::Info("Ads: initialised with game id " + gameId + (testMode ? " in test mode" : ""));
}

bool LocalAdvertisement::IsReady(std::string_view /*placementId*/) const {
  return mode != AdMode::NEVER && clock >= readyAt;
}

void LocalAdvertisement::Show(std::string_view placementId, std::function<void(ShowResult)> resultCallback) {
  if (showing) {
    Log::Warning("Ads: a video is already showing; the video for " + std::string(placementId) + " failed");
    Deliver(std::move(resultCallback), ShowResult::FAILED);
    return;
  }
  if (!IsReady(placementId)) {
    Log::Warning("Ads: no video is ready for " + std::string(placementId));
    Deliver(std::move(resultCallback), ShowResult::FAILED);
    return;
  }
  switch (mode) {
    case AdMode::SKIP:
      Deliver(std::move(resultCallback), ShowResult::SKIPPED);
      return;
    case AdMode::FAIL:
      Deliver(std::move(resultCallback), ShowResult::FAILED);
      return;
    case AdMode::READY:
    case AdMode::NEVER:
      break;
  }
  showing = true;
  secondsToReward = VIDEO_SECONDS;
  endCardSeconds = END_CARD_SECONDS;
  showingCallback = std::move(resultCallback);
  BuildOverlay();
}

SceneObject* LocalAdvertisement::GetOverlay() const { return overlay.Get(); }

void LocalAdvertisement::BuildOverlay() {
  SceneObject& root = SceneObject::Create(OVERLAY_NAME);
  SceneObject::DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = OVERLAY_SORTING_ORDER;
  // Keys and touches meant for the video must not reach the game behind it.
  canvas.capturesInput = true;
  Transform& parent = root.GetTransform();

  // Opaque and a hit-test target, so that nothing of the game shows or takes taps underneath.
  SceneObject& background = AddElement(parent, "_VideoBackground");
  background.GetComponent<RectTransform>()->Stretch();
  background.AddComponent<Image>().SetColor(BACKGROUND_COLOR);

  Text& title = AddLabel(parent, "_VideoTitle", "Rewarded video", {0.5f, 0.35f}, {900.0f, 90.0f}, TITLE_FONT_SIZE);
  title.bold = true;
  countdownText = AddLabel(parent, COUNTDOWN_NAME, CountdownLine(secondsToReward), {0.5f, 0.55f}, {900.0f, 70.0f},
                           COUNTDOWN_FONT_SIZE);
  skipButton = AddButton(parent, SKIP_BUTTON_NAME, "Skip", [this] { OnSkip(); });
  SceneObject& close = AddButton(parent, CLOSE_BUTTON_NAME, "Close", [this] { OnClose(); });
  close.SetActive(false);
  closeButton = close;

  root.SetLayerRecursively(UI_LAYER);
  overlay = root;
}

void LocalAdvertisement::Advance(double realDeltaSeconds) {
  clock += realDeltaSeconds;
  // Swapped out first: a callback may show the next video, whose result waits for the next call.
  std::vector<PendingResult> due;
  due.swap(pending);
  for (PendingResult& result : due) result.callback(result.result);
  if (showing) AdvanceVideo(realDeltaSeconds);
}

void LocalAdvertisement::AdvanceVideo(double realDeltaSeconds) {
  if (!overlay.Get()) {
    // The overlay went with the objects of the game (the engine was reset under it).
    EndVideo(secondsToReward > 0.0 ? ShowResult::SKIPPED : ShowResult::FINISHED);
    return;
  }
  if (secondsToReward > 0.0) {
    secondsToReward -= realDeltaSeconds;
    if (secondsToReward <= 0.0) {
      ShowEndCard();
    } else {
      UpdateCountdown();
    }
    return;
  }
  endCardSeconds -= realDeltaSeconds;
  if (endCardSeconds <= 0.0) EndVideo(ShowResult::FINISHED);
}

void LocalAdvertisement::UpdateCountdown() {
  if (Text* text = countdownText.Get()) text->SetText(CountdownLine(secondsToReward));
}

void LocalAdvertisement::ShowEndCard() {
  secondsToReward = 0.0;
  if (Text* text = countdownText.Get()) text->SetText("Reward earned");
  if (SceneObject* skip = skipButton.Get()) skip->SetActive(false);
  if (SceneObject* close = closeButton.Get()) close->SetActive(true);
}

void LocalAdvertisement::OnSkip() {
  if (showing) EndVideo(secondsToReward > 0.0 ? ShowResult::SKIPPED : ShowResult::FINISHED);
}

void LocalAdvertisement::OnClose() {
  if (showing) EndVideo(secondsToReward > 0.0 ? ShowResult::SKIPPED : ShowResult::FINISHED);
}

void LocalAdvertisement::EndVideo(ShowResult result) {
  showing = false;
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  overlay = nullptr;
  countdownText = nullptr;
  skipButton = nullptr;
  closeButton = nullptr;
  Deliver(std::move(showingCallback), result);
  showingCallback = nullptr;
}

void LocalAdvertisement::Deliver(std::function<void(ShowResult)> callback, ShowResult result) {
  if (callback) pending.push_back({std::move(callback), result});
}

}  // namespace engine
