/*
 * Plays a simulated rewarded video as an overlay of scene objects and tells the caller how it
 * ended. Show refuses, settles the result by mode, or builds the overlay; Advance then counts down
 * to the reward and through an end card, and EndVideo takes the overlay away. Results pass through
 * a pending list that a later Advance empties, so Show does not call back itself. Nothing moves
 * without Advance: its clock also decides when a video is ready.
 */
#include "engine/core/LocalAdvertisement.h"

#include <cmath>
#include <utility>

#include "platform/Button.h"
#include "platform/Canvas.h"
#include "platform/Image.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Text.h"

namespace engine {

namespace {

// The overlay looks like the game's own screens: a dark page, the picture in the middle with a
// progress bar under it, rounded buttons with bold labels.
constexpr Color BACKGROUND_COLOR{0.02f, 0.02f, 0.05f, 1.0f};
constexpr Color PICTURE_COLOR{0.08f, 0.1f, 0.2f, 1.0f};
constexpr Color BAR_COLOR{0.2f, 0.22f, 0.3f, 1.0f};
constexpr Color FILL_COLOR{1.0f, 0.84f, 0.2f, 1.0f};
constexpr Color SKIP_COLOR{0.05f, 0.06f, 0.12f, 0.85f};
constexpr Color CLOSE_COLOR{0.2f, 0.75f, 0.35f, 1.0f};
constexpr Color OUTLINE{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float TITLE_FONT_SIZE = 34.0f;
constexpr float COUNTDOWN_FONT_SIZE = 30.0f;
constexpr float BUTTON_FONT_SIZE = 38.0f;
constexpr float CORNER_RADIUS = 18.0f;
constexpr Vec2 BUTTON_SIZE{200.0f, 84.0f};  // a fingertip tall on a phone
constexpr float MARGIN = 24.0f;
constexpr float TOP_ROW_HEIGHT = 96.0f;
constexpr float BAR_HEIGHT = 12.0f;
constexpr float PICTURE_ASPECT = 16.0f / 9.0f;
// The reference of the overlay's canvas, as the game's screens have it.
constexpr Vec2 REFERENCE{1280.0f, 720.0f};

// Held outside the service object, so that Reset, which assigns a fresh service, does not lose it.
LocalAdvertisement::PictureBuilder& PictureBuilderSlot() {
  static LocalAdvertisement::PictureBuilder builder;
  return builder;
}

// The picture builder is the game's, set once, and stays.
const StaticState::Reset SERVICE_RESET(StaticState::ENGINE, [] { LocalAdvertisement::Get().Reset(); });

// Every part of the overlay under the root starts here, with a RectTransform that the caller then
// places or stretches.
SceneObject& AddElement(Transform& parent, std::string name) {
  SceneObject& element = SceneObject::Create(std::move(name), &parent);
  element.AddComponent<RectTransform>();
  return element;
}

Text& AddLabel(Transform& parent, std::string name, std::string text, Vec2 anchor, Vec2 size, Vec2 offset, float fontSize,
               TextAnchor alignment = TextAnchor::MIDDLE_CENTER) {
  SceneObject& element = AddElement(parent, std::move(name));
  element.GetComponent<RectTransform>()->Place(anchor, size, offset);
  Text& label = element.AddComponent<Text>();
  label.SetText(std::move(text));
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.outline = OUTLINE;
  return label;
}

SceneObject& AddButton(Transform& parent, std::string name, std::string label, Color color, std::function<void()> onClick) {
  SceneObject& element = AddElement(parent, std::move(name));
  // Anchored to the top right corner, 24 units in from the right and 12 down. Skip and Close both
  // land here, so one must be hidden while the other shows.
  element.GetComponent<RectTransform>()->Place({1.0f, 0.0f}, BUTTON_SIZE, {-MARGIN, MARGIN * 0.5f});
  Image& image = element.AddComponent<Image>();
  image.SetColor(color);
  image.cornerRadius = CORNER_RADIUS;
  element.AddComponent<Button>().onClick.AddListener(std::move(onClick));
  // The name was moved into the element above, so it is read back from there.
  Text& text = AddLabel(element.GetTransform(), element.GetName() + "Label", std::move(label), {0.5f, 0.5f}, BUTTON_SIZE, {0, 0},
                        BUTTON_FONT_SIZE);
  text.GetSceneObject().GetComponent<RectTransform>()->Stretch(8.0f);
  text.bold = true;
  text.bestFit = true;
  return element;
}

std::string CountdownLine(double secondsToReward) {
  // Rounded up, so that 4.2 seconds show as 5 and the line does not say 0 while time remains.
  return "Reward in " + std::to_string(static_cast<int>(std::ceil(secondsToReward)));
}

// The largest 16:9 picture that fits under the top row and above the margin, in canvas units.
Vec2 PictureSize(Vec2 canvas) {
  // On a 1280 by 720 canvas the width left is 1232 and the height 720 - 96 - 48 - 12 = 564. Full
  // width would need a height of 693, so height decides: about 1003 by 564. On a 720 by 1280
  // canvas width decides: 672 by 378.
  const float width = canvas.x - 2 * MARGIN;
  const float height = canvas.y - TOP_ROW_HEIGHT - 2 * MARGIN - BAR_HEIGHT;
  return width / PICTURE_ASPECT <= height ? Vec2{width, width / PICTURE_ASPECT} : Vec2{height * PICTURE_ASPECT, height};
}

}  // namespace

void LocalAdvertisement::SetPictureBuilder(PictureBuilder builder) { PictureBuilderSlot() = std::move(builder); }

LocalAdvertisement& LocalAdvertisement::Get() {
  static LocalAdvertisement service;
  return service;
}

void LocalAdvertisement::SetMode(AdMode newMode, double readyDelaySeconds) {
  mode = newMode;
  // The delay counts from now and replaces any earlier one: 3 seconds set at clock 10 make a video
  // ready at 13.
  readyAt = clock + readyDelaySeconds;
}

AdMode LocalAdvertisement::GetMode() const { return mode; }

bool LocalAdvertisement::IsShowing() const { return showing; }

void LocalAdvertisement::Reset() {
  // The overlay goes first, because the assignment below forgets the handle to it. Results still
  // pending and the callback of a running video are dropped uncalled.
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  *this = LocalAdvertisement();
}

void LocalAdvertisement::Initialize(std::string_view newGameId, bool newTestMode) {
  if (initialized) {
    // The first game id and test mode stay in force.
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
  // SKIP and FAIL count as ready too, so that Show gets as far as giving their results. The
  // placement makes no difference.
  return mode != AdMode::NEVER && clock >= readyAt;
}

void LocalAdvertisement::Show(std::string_view placementId, std::function<void(ShowResult)> resultCallback) {
  if (showing) {
    Log::Warning("Ads: a video is already showing; the video for " + std::string(placementId) + " failed");
    // Even a refusal is queued, so the caller's callback does not run inside its own call to Show.
    // The running video and its callback are untouched.
    Deliver(std::move(resultCallback), ShowResult::FAILED);
    return;
  }
  if (!IsReady(placementId)) {
    Log::Warning("Ads: no video is ready for " + std::string(placementId));
    Deliver(std::move(resultCallback), ShowResult::FAILED);
    return;
  }
  // SKIP and FAIL give their result without an overlay. NEVER cannot get here, since IsReady has
  // already turned it away.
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
  // Set before BuildOverlay, which writes the first countdown line from it.
  secondsToReward = VIDEO_SECONDS;
  endCardSeconds = END_CARD_SECONDS;
  showingCallback = std::move(resultCallback);
  BuildOverlay();
}

SceneObject* LocalAdvertisement::GetOverlay() const { return overlay.Get(); }

void LocalAdvertisement::BuildOverlay() {
  SceneObject& root = SceneObject::Create(OVERLAY_NAME);
  // Keeps the overlay through a change of scene during the video.
  SceneObject::DontDestroyOnLoad(root);
  root.AddComponent<RectTransform>();
  Canvas& canvas = root.AddComponent<Canvas>();
  canvas.sortingOrder = OVERLAY_SORTING_ORDER;
  canvas.referenceResolution = REFERENCE;
  // Keys and touches meant for the video must not reach the game behind it.
  canvas.capturesInput = true;
  // Return and Space pressed for the game a moment ago must not skip the video.
  canvas.focusWaitsForArrows = true;
  Transform& parent = root.GetTransform();

  // Opaque and a hit-test target, so that nothing of the game shows or takes taps underneath.
  SceneObject& background = AddElement(parent, "_VideoBackground");
  background.GetComponent<RectTransform>()->Stretch();
  background.GetComponent<RectTransform>()->coversScreen = true;
  background.AddComponent<Image>().SetColor(BACKGROUND_COLOR);

  this->canvas = canvas;
  SceneObject& pictureObject = AddElement(parent, PICTURE_NAME);
  Image& frame = pictureObject.AddComponent<Image>();
  frame.SetColor(PICTURE_COLOR);
  // Taps on the picture go to the background behind it.
  frame.raycastTarget = false;
  picture = pictureObject;
  SceneObject& bar = AddElement(parent, PROGRESS_NAME);
  bar.AddComponent<Image>().SetColor(BAR_COLOR);
  progressBar = bar;
  // Needs the canvas, picture and bar handles set above; with one of them empty it would return
  // without placing anything.
  PlacePicture();
  SceneObject& fill = AddElement(bar.GetTransform(), "_VideoProgressFill");
  fill.GetComponent<RectTransform>()->Stretch();
  Image& fillImage = fill.AddComponent<Image>();
  fillImage.SetColor(FILL_COLOR);
  fillImage.type = ImageType::FILLED;
  fillImage.fillMethod = FillMethod::HORIZONTAL;
  fillImage.SetFillAmount(0.0f);
  progressFill = fillImage;

  BuildTopRow(parent);
  // Reaches the children that exist now, so it follows the top row. What the picture builder adds
  // afterwards keeps its own layers.
  root.SetLayerRecursively(UI_LAYER);
  overlay = root;
  // The game's moving pictures go in last, on layers of their own.
  if (PictureBuilderSlot()) PictureBuilderSlot()(pictureObject.GetTransform());
}

// Runs when the overlay is built and again on each Advance of the video, so that the picture
// follows a resized or rotated screen.
void LocalAdvertisement::PlacePicture() {
  const Canvas* shown = canvas.Get();
  SceneObject* pictureObject = picture.Get();
  SceneObject* bar = progressBar.Get();
  if (!shown || !pictureObject || !bar) return;
  const Rect safe = Screen::GetSafeArea();
  const float scale = shown->GetScaleFactor(static_cast<float>(Screen::GetWidth()), static_cast<float>(Screen::GetHeight()), Screen::GetDpi());
  // The safe area is in pixels; dividing by the scale factor gives the canvas units in which the
  // sizes here are written.
  const Vec2 canvasSize{safe.width / scale, safe.height / scale};
  const Vec2 pictureSize = PictureSize(canvasSize);
  // Centres picture and bar in the space under the top row. For a safe area of 1280 by 720 units,
  // the picture is 564 high and starts at 96 + (720 - 96 - 564 - 12) / 2 = 120. The bar runs from
  // 684 to 696, which leaves 24 below it.
  const float pictureTop = TOP_ROW_HEIGHT + (canvasSize.y - TOP_ROW_HEIGHT - pictureSize.y - BAR_HEIGHT) * 0.5f;
  pictureObject->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, pictureSize, {0, pictureTop});
  bar->GetComponent<RectTransform>()->Place({0.5f, 0.0f}, {pictureSize.x, BAR_HEIGHT}, {0, pictureTop + pictureSize.y});
}

void LocalAdvertisement::BuildTopRow(Transform& parent) {
  Text& title = AddLabel(parent, "_VideoTitle", "Rewarded video", {0.0f, 0.0f}, {420.0f, 42.0f}, {MARGIN, MARGIN * 0.5f},
                         TITLE_FONT_SIZE, TextAnchor::MIDDLE_LEFT);
  title.bold = true;
  countdownText = AddLabel(parent, COUNTDOWN_NAME, CountdownLine(secondsToReward), {0.0f, 0.0f}, {420.0f, 36.0f},
                           {MARGIN, MARGIN * 0.5f + 50.0f}, COUNTDOWN_FONT_SIZE, TextAnchor::MIDDLE_LEFT);
  countdownText->SetColor(FILL_COLOR);
  // Both lines keep clear of the button at the right, shrinking on a narrow screen.
  for (Text* line : {&title, countdownText.Get()}) {
    RectTransform& rect = *line->GetSceneObject().GetComponent<RectTransform>();
    // With anchors at both sides the width is the parent's plus sizeDelta.x, here -(48 + 200 + 24)
    // = -272: a line of 1008 on a canvas 1280 wide. The fixed 420 given above no longer counts.
    rect.anchorMax.x = 1.0f;
    rect.sizeDelta.x = -(2 * MARGIN + BUTTON_SIZE.x + MARGIN);
    line->bestFit = true;
    line->wrap = false;
  }
  skipButton = AddButton(parent, SKIP_BUTTON_NAME, "Skip", SKIP_COLOR, [this] { OnSkip(); });
  SceneObject& close = AddButton(parent, CLOSE_BUTTON_NAME, "Close", CLOSE_COLOR, [this] { OnClose(); });
  // Hidden until ShowEndCard swaps it with Skip, which has the same place.
  close.SetActive(false);
  closeButton = close;
}

// Takes real seconds since the last call. Results queued earlier go out before the video moves on,
// so a video that ends in this call reports in the next one. A video started by one of these
// callbacks already uses up this call's time.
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
  PlacePicture();
  // First phase, the countdown; once it has reached zero, later calls run down the end card.
  // Overshoot is not carried over: with 0.1 seconds left and a step of 0.5, the end card still
  // gets its full time.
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
  // The end card closes by itself, with the same result as the Close button.
  if (endCardSeconds <= 0.0) EndVideo(ShowResult::FINISHED);
}

void LocalAdvertisement::UpdateCountdown() {
  if (Text* text = countdownText.Get()) text->SetText(CountdownLine(secondsToReward));
  // The bar fills as time runs out: with a quarter of the video left it stands at 0.75.
  if (Image* fill = progressFill.Get()) fill->SetFillAmount(static_cast<float>(1.0 - secondsToReward / VIDEO_SECONDS));
}

void LocalAdvertisement::ShowEndCard() {
  // From here on, zero means the reward is earned: skip, close and a lost overlay all test for it
  // and report FINISHED.
  secondsToReward = 0.0;
  if (Text* text = countdownText.Get()) text->SetText("Reward earned");
  if (Image* fill = progressFill.Get()) fill->SetFillAmount(1.0f);
  if (SceneObject* skip = skipButton.Get()) skip->SetActive(false);
  if (SceneObject* close = closeButton.Get()) close->SetActive(true);
}

void LocalAdvertisement::OnSkip() {
  // The time left decides the result, not the button. A second click after the video has ended
  // does nothing, as showing is already false.
  if (showing) EndVideo(secondsToReward > 0.0 ? ShowResult::SKIPPED : ShowResult::FINISHED);
}

void LocalAdvertisement::OnClose() {
  if (showing) EndVideo(secondsToReward > 0.0 ? ShowResult::SKIPPED : ShowResult::FINISHED);
}

// The one way a shown video ends with a result. Deliver only queues it, so by the time the
// callback runs showing is false and the callback may show another video.
void LocalAdvertisement::EndVideo(ShowResult result) {
  showing = false;
  if (SceneObject* shown = overlay.Get()) SceneObject::Destroy(*shown);
  // The handles are emptied together, so that nothing of this overlay is reached when the next one
  // is built.
  overlay = nullptr;
  countdownText = nullptr;
  progressFill = nullptr;
  skipButton = nullptr;
  closeButton = nullptr;
  picture = nullptr;
  progressBar = nullptr;
  canvas = nullptr;
  Deliver(std::move(showingCallback), result);
  // A moved-from std::function has no specified content, so it is emptied outright.
  showingCallback = nullptr;
}

void LocalAdvertisement::Deliver(std::function<void(ShowResult)> callback, ShowResult result) {
  // An empty callback is not queued, which is why Advance can call each entry without a check.
  if (callback) pending.push_back({std::move(callback), result});
}

}  // namespace engine
