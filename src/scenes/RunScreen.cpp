#include "scenes/RunScreen.h"

#include <string>

#include "helpers/EndAnimation.h"
#include "menus/HidesWhileShown.h"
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
constexpr float HEART_PANEL_WIDTH = 210;
constexpr float SCORE_LEFT = SIDE + HEART_PANEL_WIDTH + 16;  // right of the lives
constexpr float SECOND_ROW = 184.0f;
constexpr float SIDE_COLUMN = 200.0f;  // the side columns end this far from the edges
constexpr float BAND_TOP = 110.0f;
constexpr float FLAWLESS_HEIGHT = 100.0f;
constexpr float STAR_GAP = 2;  // between the flawless text and the stars under it
// The band ends this far down the screen, above the car's roof whatever the screen's shape (on a
// phone held sideways the car stands higher); what shows in it shrinks to fit.
constexpr float BAND_BOTTOM = 0.42f;
constexpr float BAND_HEIGHT = 198.0f;
constexpr Vec2 STAR_POPUP_SIZE{300, 96};
constexpr Vec2 COUNTDOWN_SIZE{320, 192};
constexpr float HINT_BOTTOM = 16.0f;
constexpr Vec2 TOP_LEFT{0.0f, 0.0f};
constexpr Vec2 TOP_RIGHT{1.0f, 0.0f};
constexpr Vec2 TOP_MIDDLE{0.5f, 0.0f};
const Color GOLD{1.0f, 0.84f, 0.2f, 1};
const Color PANEL{0.05f, 0.06f, 0.12f, 0.78f};
// The pause and revive dialogs: this wide where the screen allows.
constexpr float DIALOG_WIDTH = 680;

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

// A panel of an icon and a count, apart: the lives, the coins.
SceneObject& CountPanel(const std::string& name, Transform& canvas, Vec2 size, Vec2 offset, const std::string& icon,
                        std::shared_ptr<Sprite> sprite, float iconSize, const std::string& label, Text*& text, float fontSize, Color color) {
  SceneObject& panel = ui::CreateElement(name, canvas, TOP_LEFT, size, offset);
  LayoutGroup& row = panel.AddComponent<LayoutGroup>();
  row.direction = LayoutDirection::HORIZONTAL;
  row.padding = {12, 6, 14, 6};
  row.spacing = 10;
  row.childAlignment = TextAnchor::MIDDLE_LEFT;
  row.controlChildWidth = true;
  ui::AddImage(panel, PANEL, 20);
  SceneObject& picture = ui::CreateElement(icon, panel.GetTransform(), {0.5f, 0.5f}, {iconSize, iconSize});
  ui::SetLayoutSize(picture, {iconSize, iconSize});
  ui::AddImage(picture, Color::White()).SetSprite(std::move(sprite));
  SceneObject& count = ui::CreateElement(label, panel.GetTransform(), {0.5f, 0.5f}, {10, size.y - 12});
  ui::SetLayoutSize(count, {10, size.y - 12}).flexibleWidth = 1;
  text = &ui::AddText(count, "x0", fontSize, color, TextAnchor::MIDDLE_RIGHT);
  text->bestFit = true;
  text->wrap = false;
  return panel;
}

void BuildHud(RunScreen& screen, Transform& canvas) {
  // Between the lives and the pause button, right of the middle.
  SceneObject& score = ui::CreateElement("_ScoreText", canvas, TOP_RIGHT, SCORE_SIZE, {-SCORE_RIGHT, TOP});
  RectTransform& scoreRect = *score.GetComponent<RectTransform>();
  scoreRect.anchorMin.x = 0.0f;
  scoreRect.sizeDelta.x = -(SCORE_LEFT + SCORE_RIGHT);
  ui::SetLayoutSize(score, {-1, -1}).maxWidth = SCORE_SIZE.x;
  screen.scoreText = &ui::AddText(score, "Score: 0", 54, Color::White(), TextAnchor::MIDDLE_RIGHT);
  screen.scoreText->bold = true;
  screen.scoreText->bestFit = true;
  screen.scoreText->wrap = false;

  SceneObject& place = ui::CreateElement("_PositionText", canvas, TOP_RIGHT, {150, 60}, {-SIDE, SECOND_ROW});
  screen.positionText = &ui::AddText(place, "", 40, GOLD, TextAnchor::MIDDLE_RIGHT);
  screen.positionText->bestFit = true;

  screen.heartPanel = &CountPanel("_HeartPanel", canvas, {HEART_PANEL_WIDTH, 84}, {SIDE, TOP}, "_HeartIcon", Sprites::Heart(), 60,
                                  "_LivesText", screen.livesText, 46, Color::White());
  CountPanel("_CoinsPanel", canvas, {SIDE_COLUMN - SIDE - 4, 64}, {SIDE, SECOND_ROW}, "_CoinIcon", Sprites::Coin(), 44, "_CoinsText", screen.coinsText, 38, GOLD);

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

// The band between the top row, the side columns and the car, where the popups and the
// countdown show: down to BAND_BOTTOM of the screen (higher on a phone held sideways, where the car
// stands higher), at most BAND_HEIGHT tall.
Transform& BuildBand(Transform& canvas) {
  SceneObject& band = ui::CreateElement("_Band", canvas, TOP_MIDDLE, {0, 0});
  RectTransform& rect = *band.GetComponent<RectTransform>();
  rect.anchorMin = {0.0f, 0.0f};
  rect.anchorMax = {1.0f, BAND_BOTTOM};
  rect.pivot = {0.5f, 0.0f};
  rect.anchoredPosition = {0.0f, BAND_TOP};
  rect.sizeDelta = {-2 * SIDE_COLUMN, -BAND_TOP};
  ui::SetLayoutSize(band, {-1, -1}).maxHeight = BAND_HEIGHT;
  return band.GetTransform();
}

// An element of the band: from its top (pivotY 0) or its bottom (1), at most size, leaving
// keepClear at the other end for what shows there with it.
SceneObject& InTheBand(const std::string& name, Transform& band, Vec2 size, float pivotY, float keepClear = 0) {
  SceneObject& element = ui::CreateStretched(name, band);
  RectTransform& rect = *element.GetComponent<RectTransform>();
  rect.pivot = {0.5f, pivotY};
  rect.sizeDelta.y = -keepClear;
  LayoutElement& bounds = ui::SetLayoutSize(element, {-1, -1});
  bounds.maxWidth = size.x;
  bounds.maxHeight = size.y;
  return element;
}

void BuildFlawlessPopup(RunScreen& screen, Transform& canvas) {
  // As wide as the room between the side columns: long messages take two lines upright.
  // At the band's top, above the stars' place, whatever room the band has.
  SceneObject& popup = InTheBand("_FlawlessPopup", canvas, {1e4f, FLAWLESS_HEIGHT}, 0.0f, STAR_POPUP_SIZE.y + STAR_GAP);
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
  // At the foot of the band.
  SceneObject& popup = InTheBand("_StarPopup", canvas, STAR_POPUP_SIZE, 1.0f);
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  controller->states["Idle"] = AnimatorState{};
  for (int star = 1; star <= 3; ++star) {
    const std::string name = "_Star" + std::to_string(star);
    // A third of the popup each, the star as large as its third allows.
    SceneObject& image = ui::CreateStretched(name, popup.GetTransform(), 4);
    RectTransform& third = *image.GetComponent<RectTransform>();
    third.anchorMin.x = static_cast<float>(star - 1) / 3.0f;
    third.anchorMax.x = static_cast<float>(star) / 3.0f;
    Image& picture = ui::AddImage(image, Color::White());
    picture.SetSprite(Sprites::FilledStar());
    picture.preserveAspect = true;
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
  SceneObject& countdown = InTheBand("_Countdown", canvas, COUNTDOWN_SIZE, 0.0f);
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

// A dialog over the run: a dim over the whole screen, and a panel of the title, the message and
// the buttons (returned), as tall as they need and at most the screen, scrolling beyond.
Transform& BuildDialog(Transform& canvas, const char* name, const char* title, const std::string& message) {
  SceneObject& screen = ui::CreateStretched(name, canvas);
  ui::CreateCover("_Dim", screen.GetTransform(), Color(0, 0, 0, 0.55f));
  SceneObject& panel = ui::CreateDialogWindow("_Panel", screen.GetTransform(), DIALOG_WIDTH, {30, 24, 30, 34}, 40,
                                              Color(0.08f, 0.1f, 0.2f, 0.96f));
  // The title and the message on rows of their own, the buttons side by side under them where
  // they fit.
  LayoutGroup& layout = *panel.GetComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  SceneObject& heading = ui::CreateElement("_Title", panel.GetTransform(), {0.5f, 0.0f}, {620, 100});
  ui::SetLayoutSize(heading, {1e4f, 100}, {0, -1});
  Text& headingText = ui::AddText(heading, title, 72, GOLD);
  headingText.bold = true;
  headingText.bestFit = true;
  headingText.wrap = false;
  if (!message.empty()) ui::CreateParagraph("_Message", panel.GetTransform(), message, 38, 1e4f, Color::White());
  return panel.GetTransform();
}

// Over the pause screen, in place of its panel (hidden while it shows): "Yes" leaves the run,
// "No" (or the back key) goes back to the pause screen.
void BuildLeaveQuestion(RunScreen& screen, Transform& pauseScreen, SceneObject& pausePanel) {
  Transform& buttons = BuildDialog(pauseScreen, "_LeaveQuestion", LeaveRunMenu::ENDLESS_TITLE.data(), " ");
  SceneObject& question = buttons.GetParent()->GetSceneObject();
  LeaveRunMenu& menu = question.AddComponent<LeaveRunMenu>();
  question.AddComponent<HidesWhileShown>().hidden.emplace_back(pausePanel);
  // Opaque, as the pause screen's panel is gone from under it.
  buttons.GetSceneObject().GetComponent<Image>()->SetColor(Color(0.08f, 0.1f, 0.2f, 1.0f));
  menu.titleText = buttons.FindChild("_Title")->GetSceneObject().GetComponent<Text>();
  menu.messageText = buttons.FindChild("_Message")->GetSceneObject().GetComponent<Text>();
  screen.leaveYesButton = &ui::CreateLayoutButton("_LeaveYes", buttons, "Yes", {250, 110}, Color(0.85f, 0.25f, 0.25f, 1), 160);
  screen.leaveNoButton = &ui::CreateLayoutButton("_LeaveNo", buttons, "No", {250, 110}, Color(0.2f, 0.75f, 0.35f, 1), 160);
  menu.noButton = screen.leaveNoButton;
  question.SetActive(false);
  screen.leaveQuestion = &question;
}

void BuildPauseScreen(RunScreen& screen, Transform& canvas) {
  Transform& buttons = BuildDialog(canvas, "_PauseScreen", "Paused", "Space, Escape or Return also resume");
  SceneObject& pause = buttons.GetParent()->GetSceneObject();
  screen.resumeButton = &ui::CreateLayoutButton("_ResumeButton", buttons, "Resume", {280, 110}, Color(0.2f, 0.75f, 0.35f, 1), 200);
  screen.leaveButton = &ui::CreateLayoutButton("_LeaveButton", buttons, "Leave", {280, 110}, Color(0.85f, 0.25f, 0.25f, 1), 200);
  BuildLeaveQuestion(screen, pause.GetTransform(), buttons.GetSceneObject());
  pause.SetActive(false);
  screen.gamePausedObject = &pause;
}

void BuildReviveScreen(RunScreen& screen, Transform& canvas) {
  const std::string offer = "Watch a video to go on with " + std::to_string(ReviveMenu::REVIVE_LIVES) + " lives?";
  Transform& buttons = BuildDialog(canvas, "_ReviveScreen", "Out of lives!", offer);
  SceneObject& revive = buttons.GetParent()->GetSceneObject();
  revive.AddComponent<ReviveMenu>();
  screen.reviveYesButton = &ui::CreateLayoutButton("_ReviveYes", buttons, "Yes", {250, 110}, Color(0.2f, 0.75f, 0.35f, 1), 160);
  screen.reviveNoButton = &ui::CreateLayoutButton("_ReviveNo", buttons, "No", {250, 110}, Color(0.85f, 0.25f, 0.25f, 1), 160);
  revive.SetActive(false);
  screen.reviveMenu = &revive;
}

// Over everything of the run screen, the revive question included: the message where the
// dialogs have their title, as tall as its lines.
void BuildInfoPopup(RunScreen& screen, Transform& canvas) {
  Transform& buttons = BuildDialog(canvas, "_Info Popup", "", " ");
  SceneObject& popup = buttons.GetParent()->GetSceneObject();
  RunInfoPopup& info = popup.AddComponent<RunInfoPopup>();
  buttons.FindChild("_Title")->GetSceneObject().SetActive(false);
  SceneObject& message = buttons.FindChild("_Message")->GetSceneObject();
  message.SetName("_Info Text");
  info.infoText = message.GetComponent<Text>();
  screen.infoCloseButton = &ui::CreateLayoutButton("_InfoClose", buttons, "OK", {250, 110}, Color(0.2f, 0.55f, 0.95f, 1), 160);
  info.closeButton = screen.infoCloseButton;
  screen.infoPopup = &popup;
}

}  // namespace

RunScreen RunScreen::Build(SceneObject& soundHolder) {
  RunScreen screen;
  SceneObject& canvas = ui::CreateCanvas("_RunCanvas", 10);
  Transform& root = canvas.GetTransform();
  BuildHud(screen, root);
  Transform& band = BuildBand(root);
  BuildFlawlessPopup(screen, band);
  BuildStarPopup(screen, band);
  // At the foot of the screen, below the car, where it hides none of the rows coming.
  ControlsHintPanel::Build(root, {0.5f, 1.0f}, {0, -HINT_BOTTOM}).AddComponent<ControlsHint>();
  BuildCountdown(screen, band, soundHolder);
  BuildPauseScreen(screen, root);
  BuildReviveScreen(screen, root);
  BuildInfoPopup(screen, root);
  screen.hitSound = &AddSound(soundHolder, "_HitSound", SoundBank::Hit());
  screen.pickupSound = &AddSound(soundHolder, "_PickupSound", SoundBank::Pickup());
  screen.flawlessSound = &AddSound(soundHolder, "_FlawlessSound", SoundBank::Flawless());
  return screen;
}
