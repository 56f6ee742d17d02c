#include "scenes/RunScreen.h"

#include <string>

#include "helpers/EndAnimation.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "run/ControlsHint.h"
#include "run/CountdownSound.h"
#include "run/EndPause.h"
#include "run/LeaveRunMenu.h"
#include "run/ReviveMenu.h"
#include "run/RunInfoPopup.h"
#include "scenes/ControlsHintPanel.h"
#include "scenes/SoundBank.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

constexpr float COUNTDOWN_STEP = 1.0f;  // seconds per number
constexpr float COUNTDOWN_GO_LENGTH = 0.6f;
constexpr float FLAWLESS_LENGTH = 1.6f;
constexpr float STAR_LENGTH = 1.8f;
// The screen is laid out in canvas units for both a wide and an upright screen. The top row holds
// the lives and the pause button at the sides and the score between them, right of the middle,
// so that nothing covers the road's far end where new rows appear; the coins and a race's place
// sit at the sides below the height where that far end shows on an upright screen. The popups
// show one under another in the band between the top row and the car (whose roof is 310 units
// down at the least, with the far camera of the widest road), and between the side columns.
constexpr float TOP = 16.0f;
constexpr float SIDE = 20.0f;
constexpr Vec2 PAUSE_SIZE{96, 96};
constexpr Vec2 SCORE_SIZE{290, 84};
constexpr float SCORE_RIGHT = SIDE + 96 + 16;  // left of the pause button
constexpr float SECOND_ROW = 168.0f;
constexpr float SIDE_COLUMN = 200.0f;  // the side columns end this far from the edges
constexpr float BAND_TOP = 104.0f;
constexpr float FLAWLESS_HEIGHT = 100.0f;
constexpr float STAR_TOP = BAND_TOP + FLAWLESS_HEIGHT + 2;
constexpr Vec2 STAR_POPUP_SIZE{300, 96};
constexpr Vec2 COUNTDOWN_SIZE{320, 192};
constexpr float HINT_BOTTOM = 16.0f;
constexpr Vec2 TOP_LEFT{0.0f, 0.0f};
constexpr Vec2 TOP_RIGHT{1.0f, 0.0f};
constexpr Vec2 TOP_MIDDLE{0.5f, 0.0f};
const Color GOLD{1.0f, 0.84f, 0.2f, 1};
const Color PANEL{0.05f, 0.06f, 0.12f, 0.78f};

AudioSource& AddSound(SceneObject& holder, const char* name, std::shared_ptr<const AudioClip> clip) {
  SceneObject& object = SceneObject::Create(name, &holder.GetTransform());
  AudioSource& source = object.AddComponent<AudioSource>();
  source.clip = std::move(clip);
  return source;
}

AnimationCurve Curve(std::string path, AnimatedProperty property, std::vector<Keyframe> keys,
                     Interpolation interpolation = Interpolation::SMOOTH) {
  return AnimationCurve{std::move(path), property, std::move(keys), interpolation};
}

// A pop: scale from big to normal over the first part of a stretch starting at `at`.
void AddPop(AnimationClip& clip, const std::string& path, float at, float length, float from = 1.8f) {
  for (AnimatedProperty axis : {AnimatedProperty::SCALE_X, AnimatedProperty::SCALE_Y}) {
    clip.curves.push_back(Curve(path, axis, {{at, from}, {at + length * 0.35f, 1.0f}, {at + length, 1.0f}}));
  }
}

std::shared_ptr<AnimatorController> Controller(std::string stateName, std::shared_ptr<AnimationClip> clip) {
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  controller->states["Idle"] = AnimatorState{};
  controller->states[stateName] = AnimatorState{std::move(clip), 1.0f, "Idle"};
  return controller;
}

void BuildHud(RunScreen& screen, Transform& canvas) {
  SceneObject& score = ui::CreateElement("_ScoreText", canvas, TOP_RIGHT, SCORE_SIZE, {-SCORE_RIGHT, TOP});
  screen.scoreText = &ui::AddText(score, "Score: 0", 54, Color::White(), TextAnchor::MIDDLE_RIGHT);
  screen.scoreText->bold = true;
  screen.scoreText->bestFit = true;

  SceneObject& place = ui::CreateElement("_PositionText", canvas, TOP_RIGHT, {150, 60}, {-SIDE, SECOND_ROW});
  screen.positionText = &ui::AddText(place, "", 40, GOLD, TextAnchor::MIDDLE_RIGHT);
  screen.positionText->bestFit = true;

  SceneObject& hearts = ui::CreateElement("_HeartPanel", canvas, TOP_LEFT, {210, 84}, {SIDE, TOP});
  ui::AddImage(hearts, PANEL, 20);
  SceneObject& heartIcon = ui::CreateElement("_HeartIcon", hearts.GetTransform(), {0.0f, 0.5f}, {60, 60}, {14, 0});
  ui::AddImage(heartIcon, Color::White()).SetSprite(Sprites::Heart());
  SceneObject& lives = ui::CreateElement("_LivesText", hearts.GetTransform(), {1.0f, 0.5f}, {120, 70}, {-12, 0});
  screen.livesText = &ui::AddText(lives, "x1", 46, Color::White(), TextAnchor::MIDDLE_RIGHT);
  screen.heartPanel = &hearts;

  SceneObject& coins = ui::CreateElement("_CoinsPanel", canvas, TOP_LEFT, {170, 64}, {SIDE, SECOND_ROW});
  ui::AddImage(coins, PANEL, 18);
  SceneObject& coinIcon = ui::CreateElement("_CoinIcon", coins.GetTransform(), {0.0f, 0.5f}, {44, 44}, {10, 0});
  ui::AddImage(coinIcon, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& coinText = ui::CreateElement("_CoinsText", coins.GetTransform(), {1.0f, 0.5f}, {106, 54}, {-10, 0});
  screen.coinsText = &ui::AddText(coinText, "x0", 38, GOLD, TextAnchor::MIDDLE_RIGHT);
  screen.coinsText->bestFit = true;

  SceneObject& pause = ui::CreateElement("_PauseButton", canvas, TOP_RIGHT, PAUSE_SIZE, {-SIDE, TOP});
  ui::AddImage(pause, PANEL, 22);
  screen.pauseButton = &pause.AddComponent<Button>();
  // Space, Escape and Return pause already; the arrows keep steering beside the button.
  screen.pauseButton->focusable = false;
  SceneObject& bars = ui::CreateStretched("_PauseIcon", pause.GetTransform(), 22);
  // The icon lets touches through to the button beneath, so that a touch on it counts as a press
  // of the button and does not steer the car.
  Image& icon = ui::AddImage(bars, Color::White());
  icon.SetSprite(Sprites::Pause());
  icon.raycastTarget = false;
}

void BuildFlawlessPopup(RunScreen& screen, Transform& canvas) {
  // As wide as the room between the side columns: long messages take two lines upright.
  SceneObject& popup = ui::CreateElement("_FlawlessPopup", canvas, TOP_MIDDLE, {0, FLAWLESS_HEIGHT}, {0, BAND_TOP});
  RectTransform& rect = *popup.GetComponent<RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, 0.0f};
  rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {-2 * SIDE_COLUMN, FLAWLESS_HEIGHT};
  Text& text = ui::AddText(popup, "", 72, GOLD);
  text.bold = true;
  text.bestFit = true;
  text.outline = Color(0.3f, 0.1f, 0.0f, 0.9f);
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "_FlawlessPopup";
  clip->length = FLAWLESS_LENGTH;
  AddPop(*clip, "", 0.0f, 0.5f, 0.2f);
  clip->curves.push_back(Curve("", AnimatedProperty::ALPHA, {{0, 0}, {0.15f, 1}, {1.1f, 1}, {FLAWLESS_LENGTH, 0}}));
  clip->events.push_back(AnimationEvent::Call(FLAWLESS_LENGTH, &EndAnimation::OnEnd));
  popup.AddComponent<EndAnimation>();
  Animator& animator = popup.AddComponent<Animator>();
  animator.controller = Controller("_FlawlessPopup", clip);
  popup.SetActive(false);
  screen.flawlessAnimator = &animator;
}

void BuildStarPopup(RunScreen& screen, Transform& canvas) {
  SceneObject& popup = ui::CreateElement("_StarPopup", canvas, TOP_MIDDLE, STAR_POPUP_SIZE, {0, STAR_TOP});
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  controller->states["Idle"] = AnimatorState{};
  for (int star = 1; star <= 3; ++star) {
    const std::string name = "_Star" + std::to_string(star);
    SceneObject& image = ui::CreateElement(name, popup.GetTransform(), {0.5f, 0.5f}, {90, 90}, {(star - 2) * 100.0f, 0});
    ui::AddImage(image, Color::White()).SetSprite(Sprites::FilledStar());
    image.SetActive(false);
  }
  for (int stars = 1; stars <= 3; ++stars) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "_Star" + std::to_string(stars);
    clip->length = STAR_LENGTH;
    for (int star = 1; star <= 3; ++star) {
      const std::string path = "_Star" + std::to_string(star);
      const float shown = star <= stars ? 1.0f : 0.0f;
      const float at = 0.15f * static_cast<float>(star - 1);
      clip->curves.push_back(Curve(path, AnimatedProperty::ACTIVE, {{0, 0}, {at, shown}, {STAR_LENGTH - 0.01f, shown}, {STAR_LENGTH, 0}}, Interpolation::STEP));
      AddPop(*clip, path, at, 0.4f, 0.1f);
      clip->curves.push_back(Curve(path, AnimatedProperty::ALPHA, {{0, 1}, {STAR_LENGTH - 0.4f, 1}, {STAR_LENGTH, 0}}));
    }
    controller->states[clip->name] = AnimatorState{clip, 1.0f, "Idle"};
  }
  Animator& animator = popup.AddComponent<Animator>();
  animator.controller = controller;
  screen.starAnimator = &animator;
}

void BuildCountdown(RunScreen& screen, Transform& canvas, SceneObject& soundHolder) {
  // Above the car, so that the car and the lane it stands in show while the numbers count.
  SceneObject& countdown = ui::CreateElement("_Countdown", canvas, TOP_MIDDLE, COUNTDOWN_SIZE, {0, BAND_TOP});
  const char* labels[] = {"3", "2", "1", "GO!"};
  const char* names[] = {"_Count3", "_Count2", "_Count1", "_CountGo"};
  auto clip = std::make_shared<AnimationClip>();
  clip->name = "_Countdown";
  clip->length = 3 * COUNTDOWN_STEP + COUNTDOWN_GO_LENGTH;
  for (int i = 0; i < 4; ++i) {
    SceneObject& number = ui::CreateStretched(names[i], countdown.GetTransform());
    Text& text = ui::AddText(number, labels[i], 170, i == 3 ? Color(0.3f, 1.0f, 0.4f, 1) : Color::White());
    text.bold = true;
    text.bestFit = true;
    text.outline = Color(0, 0, 0, 0.8f);
    number.SetActive(false);
    const float from = COUNTDOWN_STEP * static_cast<float>(i);
    const float to = i == 3 ? clip->length : from + COUNTDOWN_STEP;
    clip->curves.push_back(Curve(names[i], AnimatedProperty::ACTIVE, {{0, from == 0 ? 1.0f : 0.0f}, {from, 1}, {to - 0.001f, 1}, {to, 0}}, Interpolation::STEP));
    AddPop(*clip, names[i], from, to - from);
  }
  for (int i = 0; i < 3; ++i) clip->events.push_back(AnimationEvent::Call(COUNTDOWN_STEP * static_cast<float>(i), &CountdownSound::Beep));
  // The track moves again the moment "GO!" shows; the countdown hides once it has faded.
  clip->events.push_back(AnimationEvent::Call(3 * COUNTDOWN_STEP, &EndPause::Unpause));
  clip->events.push_back(AnimationEvent::Call(3 * COUNTDOWN_STEP, &CountdownSound::Go));
  clip->events.push_back(AnimationEvent::Call(clip->length, &EndPause::EndAnimation));
  countdown.AddComponent<EndPause>();
  CountdownSound& sounds = countdown.AddComponent<CountdownSound>();
  sounds.beepSound = &AddSound(soundHolder, "_CountdownBeep", SoundBank::CountdownBeep());
  sounds.goSound = &AddSound(soundHolder, "_CountdownGo", SoundBank::CountdownGo());
  Animator& animator = countdown.AddComponent<Animator>();
  animator.controller = Controller("_Countdown", clip);
  countdown.SetActive(false);
  screen.countdownAnimator = &animator;
}

SceneObject& BuildDialog(Transform& canvas, const char* name, const char* title, const std::string& message) {
  SceneObject& screen = ui::CreateStretched(name, canvas);
  ui::AddImage(screen, Color(0, 0, 0, 0.55f));
  // Narrow enough for an upright screen (720 canvas units wide).
  SceneObject& panel = ui::CreateElement("_Panel", screen.GetTransform(), {0.5f, 0.5f}, {680, 440});
  ui::AddImage(panel, Color(0.08f, 0.1f, 0.2f, 0.96f), 28);
  SceneObject& heading = ui::CreateElement("_Title", panel.GetTransform(), {0.5f, 0.0f}, {620, 110}, {0, 24});
  Text& headingText = ui::AddText(heading, title, 72, GOLD);
  headingText.bold = true;
  headingText.bestFit = true;
  if (!message.empty()) {
    SceneObject& body = ui::CreateElement("_Message", panel.GetTransform(), {0.5f, 0.0f}, {600, 120}, {0, 140});
    ui::AddText(body, message, 38, Color::White()).bestFit = true;
  }
  return screen;
}

// Over the pause screen's panel, in its place: "Yes" leaves the run, "No" (or the back key) goes
// back to the pause screen.
void BuildLeaveQuestion(RunScreen& screen, Transform& pauseScreen) {
  SceneObject& question = BuildDialog(pauseScreen, "_LeaveQuestion", LeaveRunMenu::ENDLESS_TITLE.data(), " ");
  LeaveRunMenu& menu = question.AddComponent<LeaveRunMenu>();
  Transform& panel = *question.GetTransform().FindChild("_Panel");
  // Opaque: the pause screen's panel lies right under it.
  panel.GetSceneObject().GetComponent<Image>()->SetColor(Color(0.08f, 0.1f, 0.2f, 1.0f));
  menu.titleText = panel.FindChild("_Title")->GetSceneObject().GetComponent<Text>();
  menu.messageText = panel.FindChild("_Message")->GetSceneObject().GetComponent<Text>();
  screen.leaveYesButton = &ui::CreateButton("_LeaveYes", panel, "Yes", {0.5f, 1.0f}, {250, 110}, {-150, -40}, Color(0.85f, 0.25f, 0.25f, 1));
  screen.leaveNoButton = &ui::CreateButton("_LeaveNo", panel, "No", {0.5f, 1.0f}, {250, 110}, {150, -40}, Color(0.2f, 0.75f, 0.35f, 1));
  menu.noButton = screen.leaveNoButton;
  question.SetActive(false);
  screen.leaveQuestion = &question;
}

void BuildPauseScreen(RunScreen& screen, Transform& canvas) {
  SceneObject& pause = BuildDialog(canvas, "_PauseScreen", "Paused", "Space, Escape or Return also resume");
  Transform& panel = *pause.GetTransform().FindChild("_Panel");
  screen.resumeButton = &ui::CreateButton("_ResumeButton", panel, "Resume", {0.5f, 1.0f}, {280, 110}, {-160, -40}, Color(0.2f, 0.75f, 0.35f, 1));
  screen.leaveButton = &ui::CreateButton("_LeaveButton", panel, "Leave", {0.5f, 1.0f}, {280, 110}, {160, -40}, Color(0.85f, 0.25f, 0.25f, 1));
  BuildLeaveQuestion(screen, pause.GetTransform());
  pause.SetActive(false);
  screen.gamePausedObject = &pause;
}

void BuildReviveScreen(RunScreen& screen, Transform& canvas) {
  const std::string offer = "Watch a video to go on with " + std::to_string(ReviveMenu::REVIVE_LIVES) + " lives?";
  SceneObject& revive = BuildDialog(canvas, "_ReviveScreen", "Out of lives!", offer);
  revive.AddComponent<ReviveMenu>();
  Transform& panel = *revive.GetTransform().FindChild("_Panel");
  screen.reviveYesButton = &ui::CreateButton("_ReviveYes", panel, "Yes", {0.5f, 1.0f}, {250, 110}, {-150, -40}, Color(0.2f, 0.75f, 0.35f, 1));
  screen.reviveNoButton = &ui::CreateButton("_ReviveNo", panel, "No", {0.5f, 1.0f}, {250, 110}, {150, -40}, Color(0.85f, 0.25f, 0.25f, 1));
  revive.SetActive(false);
  screen.reviveMenu = &revive;
}

// Over everything of the run screen, the revive question included.
void BuildInfoPopup(RunScreen& screen, Transform& canvas) {
  SceneObject& popup = BuildDialog(canvas, "_Info Popup", "", " ");
  Transform& panel = *popup.GetTransform().FindChild("_Panel");
  RunInfoPopup& info = popup.AddComponent<RunInfoPopup>();
  // The message where the dialogs have their title, with room for three lines.
  panel.FindChild("_Title")->GetSceneObject().SetActive(false);
  SceneObject& message = panel.FindChild("_Message")->GetSceneObject();
  message.SetName("_Info Text");
  RectTransform& rect = *message.GetComponent<RectTransform>();
  rect.anchoredPosition = {0, 40};
  rect.sizeDelta = {600, 200};
  info.infoText = message.GetComponent<Text>();
  screen.infoCloseButton = &ui::CreateButton("_InfoClose", panel, "OK", {0.5f, 1.0f}, {250, 110}, {0, -40}, Color(0.2f, 0.55f, 0.95f, 1));
  info.closeButton = screen.infoCloseButton;
  screen.infoPopup = &popup;
}

}  // namespace

RunScreen RunScreen::Build(SceneObject& soundHolder) {
  RunScreen screen;
  SceneObject& canvas = ui::CreateCanvas("_RunCanvas", 10);
  Transform& root = canvas.GetTransform();
  BuildHud(screen, root);
  BuildFlawlessPopup(screen, root);
  BuildStarPopup(screen, root);
  // At the foot of the screen, below the car, where it hides none of the rows coming.
  ControlsHintPanel::Build(root, {0.5f, 1.0f}, {0, -HINT_BOTTOM}).AddComponent<ControlsHint>();
  BuildCountdown(screen, root, soundHolder);
  BuildPauseScreen(screen, root);
  BuildReviveScreen(screen, root);
  BuildInfoPopup(screen, root);
  screen.hitSound = &AddSound(soundHolder, "_HitSound", SoundBank::Hit());
  screen.pickupSound = &AddSound(soundHolder, "_PickupSound", SoundBank::Pickup());
  screen.flawlessSound = &AddSound(soundHolder, "_FlawlessSound", SoundBank::Flawless());
  return screen;
}
