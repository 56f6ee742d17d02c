#include "scenes/PrizeScreens.h"

#include <memory>
#include <string>

#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreen.h"
#include "menus/MenuScreenId.h"
#include "menus/PrizeScreen.h"
#include "menus/RewardGiver.h"
#include "menus/RewardSummaryPopup.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/Animator.h"
#include "platform/LayoutGroup.h"
#include "platform/RawImage.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "scenes/CarPictureRig.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
// Colours of the prize screens' own.
constexpr Color ELEMENT_PANEL{0.10f, 0.13f, 0.27f, 0.95f};
constexpr Color PICTURE_BACKGROUND{0.16f, 0.20f, 0.38f, 1.0f};
constexpr Color SUMMARY_PANEL{0.06f, 0.08f, 0.18f, 0.98f};
// Over the screen and the popups under the summary.
constexpr Color SUMMARY_COVER{0.0f, 0.0f, 0.0f, 0.65f};
constexpr Color OPTION_BUTTON{0.45f, 0.25f, 0.85f, 1.0f};
// The summary's window: the rewards and the buttons beside them fit it on a wide screen.
constexpr float SUMMARY_WIDTH = 1000;

// Reward elements, in canvas units: three side by side, down to the narrowest phone upright.
constexpr float ELEMENT_WIDTH = 220;
constexpr float ELEMENT_LEAST_WIDTH = 145;
constexpr float ELEMENT_HEIGHT = 250;
constexpr float ELEMENT_SPACING = 18;
constexpr float BUTTON_WIDTH = 240;
constexpr float BUTTON_LEAST_WIDTH = 180;
constexpr float BUTTON_HEIGHT = ui::CONTROL_HEIGHT;
// A line above the rewards takes a row of its own, whatever the width.
constexpr float WHOLE_ROW = 1e4f;
// The car picture: its pixels, and where the rig stands (behind the menu camera, beyond its
// far plane, so only the rig's camera ever sees the car).
constexpr int PICTURE_WIDTH = 400;
// 400 by 248 is twice the 200 by 124 frame of the car element, so the picture has the frame's
// proportions.
constexpr int PICTURE_HEIGHT = 248;
const Vec3 RIG_POSITION{0.0f, 0.0f, -2000.0f};
// A full turn takes a little over ten seconds (360 / 35).
constexpr float CAR_TURN_DEGREES_PER_SECOND = 35.0f;
constexpr float ATTENTION_SECONDS = 1.2f;

// The texture is made on the first call and kept until the program ends. The car element and the
// rig both get this same object, so it does not matter which asks first, and there is one picture
// for whatever car the rig holds.
std::shared_ptr<Texture> CarPicture() {
  static const std::shared_ptr<Texture> picture =
      CarPictureRigs::MakePicture(PICTURE_WIDTH, PICTURE_HEIGHT, "prize car picture");
  return picture;
}

// A reward element: a column of the goblet, the place and what is won, each as wide as the
// element (the pictures keep their shape).
void MakeElementRoot(SceneObject& root) {
  root.SetLayer(UI_LAYER);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {ELEMENT_WIDTH, ELEMENT_HEIGHT});
  ui::SetLayoutSize(root, {ELEMENT_WIDTH, ELEMENT_HEIGHT}, {ELEMENT_LEAST_WIDTH, -1});
  LayoutGroup& column = root.AddComponent<LayoutGroup>();
  column.padding = {10, 10, 10, 12};
  column.spacing = 6;
  column.controlChildWidth = true;
  column.childAlignment = TextAnchor::UPPER_CENTER;
  column.fitContent = true;
}

Image& Picture(const std::string& name, Transform& parent, float size, std::shared_ptr<Sprite> sprite, Color color = Color::White()) {
  SceneObject& object = ui::CreateElement(name, parent, {0.5f, 0.5f}, {size, size});
  ui::SetLayoutSize(object, {size, size});
  Image& image = ui::AddImage(object, color);
  image.SetSprite(std::move(sprite));
  image.preserveAspect = true;
  return image;
}

// The panel, the goblet (tinted per place by the screen) and the place under it.
void BuildElementFrame(SceneObject& root) {
  MakeElementRoot(root);
  ui::AddImage(root, ELEMENT_PANEL, 22);
  Picture(std::string(PrizeScreen::GOBLET_NAME), root.GetTransform(), 68, Sprites::Goblet());
  SceneObject& place = ui::CreateElement("_Place", root.GetTransform(), {0.5f, 0.5f}, {200, 42});
  ui::SetLayoutSize(place, {200, 42}).fitText = true;
  SceneObject& placeText = ui::CreateStretched(std::string(PrizeScreen::GOBLET_TEXT_NAME), place.GetTransform());
  ui::AddText(placeText, "1st", 34, Color::White()).bold = true;
}

void BuildCarElement(SceneObject& root) {
  BuildElementFrame(root);
  SceneObject& frame = ui::CreateElement("_Car Frame", root.GetTransform(), {0.5f, 0.5f}, {200, 124});
  ui::SetLayoutSize(frame, {200, 124}).aspectRatio = static_cast<float>(PICTURE_WIDTH) / static_cast<float>(PICTURE_HEIGHT);
  ui::AddImage(frame, PICTURE_BACKGROUND, 14);
  SceneObject& picture = ui::CreateStretched("_Car Picture", frame.GetTransform(), 4);
  picture.AddComponent<RawImage>().texture = CarPicture();
  ui::CreateParagraph("_Car Caption", root.GetTransform(), "New vehicle", 24, 200, TITLE_GOLD, TextAnchor::MIDDLE_CENTER, 28);
}

void BuildAbilityElement(SceneObject& root) {
  BuildElementFrame(root);
  Picture("_Ability Star", root.GetTransform(), 56, Sprites::FilledStar(), Color(0.75f, 0.55f, 1.0f, 1));
  ui::CreateParagraph(std::string(PrizeScreen::ABILITY_TEXT_NAME), root.GetTransform(), "", 26, 200, Color::White(),
                      TextAnchor::MIDDLE_CENTER, 60);
}

void BuildCoinElement(SceneObject& root) {
  BuildElementFrame(root);
  Picture("_Coin Icon", root.GetTransform(), 76, Sprites::Coin());
  SceneObject& text = ui::CreateElement(std::string(PrizeScreen::COIN_TEXT_NAME), root.GetTransform(), {0.5f, 0.5f}, {200, 58});
  ui::SetLayoutSize(text, {200, 58});
  Text& label = ui::AddText(text, "x0", 44, TITLE_GOLD);
  label.bold = true;
  label.bestFit = true;
  label.wrap = false;
}

// A button that fills what holds it: a row's place, or the attention wrapper around it.
void BuildButton(SceneObject& root) {
  root.SetLayer(UI_LAYER);
  root.AddComponent<RectTransform>().Stretch();
  ui::SetLayoutSize(root, {BUTTON_WIDTH, BUTTON_HEIGHT}, {BUTTON_LEAST_WIDTH, -1});
  ui::AddImage(root, OPTION_BUTTON, 18);
  root.AddComponent<Button>();
  SceneObject& text = ui::CreateStretched("Text", root.GetTransform(), 8.0f);
  Text& label = ui::AddText(text, "", 30);
  label.bestFit = true;
  label.wrap = false;
}

// A gentle pulse of the button and a glow behind it that brightens with it.
std::shared_ptr<AnimatorController> AttentionController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(PrizeScreen::BUTTON_ATTENTION_STATE);
  clip->length = ATTENTION_SECONDS;
  clip->loop = true;
  const float half = ATTENTION_SECONDS / 2;
  // The empty path means the animator's own object, so everything under it scales along. At the
  // peak a 220 wide button measures about 238. The first and last keys are equal, so the loop has
  // no jump.
  for (AnimatedProperty axis : {AnimatedProperty::SCALE_X, AnimatedProperty::SCALE_Y}) {
    clip->curves.push_back({"", axis, {{0, 1.0f}, {half, 1.08f}, {ATTENTION_SECONDS, 1.0f}}, Interpolation::SMOOTH});
  }
  // The path must match the name of the child made in BuildAttention, or the glow will not be
  // animated.
  clip->curves.push_back({"_Glow", AnimatedProperty::ALPHA, {{0, 0.35f}, {half, 0.95f}, {ATTENTION_SECONDS, 0.35f}},
                          Interpolation::SMOOTH});
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  // Idle has no clip and the controller has no transitions, so nothing pulses until the attention
  // state is played by name.
  controller->states["Idle"] = AnimatorState{};
  controller->states[clip->name] = AnimatorState{clip, 1.0f, ""};
  return controller;
}

void BuildAttention(SceneObject& root) {
  root.SetLayer(UI_LAYER);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {BUTTON_WIDTH, BUTTON_HEIGHT});
  ui::SetLayoutSize(root, {BUTTON_WIDTH, BUTTON_HEIGHT}, {BUTTON_LEAST_WIDTH, -1});
  SceneObject& glow = ui::CreateStretched("_Glow", root.GetTransform(), -7.0f);
  ui::AddImage(glow, TITLE_GOLD.WithAlpha(0.35f), 24);
  root.AddComponent<Animator>().controller = AttentionController();
}

// A line above the rewards, on a row of its own.
Text& Line(const std::string& name, Transform& parent, float fontSize, Color color) {
  Text& text = ui::CreateParagraph(name, parent, "", fontSize, WHOLE_ROW, color);
  return text;
}

// Call this only after RegisterTemplates: the attention template is dereferenced straight away to
// reach its Animator. The two popups are kept as pointers and must outlive the screen.
PrizeScreen& AddPrizeScreen(SceneObject& object, PrizeScreenType type, YesNoPopupMenu& question, InfoPopupMenu& info) {
  PrizeScreen& screen = object.AddComponent<PrizeScreen>();
  screen.type = type;
  screen.carPrizeElementTemplate = Resources::Load(PrizeScreens::CAR_ELEMENT_PATH);
  screen.vehicleAbilityPrizeElementTemplate = Resources::Load(PrizeScreens::ABILITY_ELEMENT_PATH);
  screen.coinPrizeElementTemplate = Resources::Load(PrizeScreens::COIN_ELEMENT_PATH);
  screen.buttonTemplate = Resources::Load(PrizeScreens::BUTTON_PATH);
  screen.buttonAnimatorTemplate = Resources::Load(PrizeScreens::ATTENTION_PATH)->GetComponent<Animator>();
  screen.selectWonVehiclePopup = &question;
  screen.infoPopup = &info;
  return screen;
}

// The holder of the car model, turning slowly, and the camera that draws it into the picture,
// lit like the garage's car.
void BuildCarPictureRig() {
  CarPictureRigOptions options;
  options.name = "_Car Picture Rig";
  options.holderName = std::string(PrizeScreen::CAR_HOLDER_NAME);
  options.position = RIG_POSITION;
  options.layer = PrizeScreens::CAR_PICTURE_LAYER;
  options.picture = CarPicture();
  options.background = PICTURE_BACKGROUND;
  options.turnDegreesPerSecond = CAR_TURN_DEGREES_PER_SECOND;
  options.startHeading = 150;
  // Close enough that a turning car fills the picture's width from the side.
  options.cameraPosition = {0.0f, 1.7f, -4.5f};
  options.cameraAngles = {17, 0, 0};
  options.fieldOfView = 40;
  CarPictureRigs::Build(options);
}

// The lines and rewards, then what the player does with them: beside the rewards on a wide
// screen, under them on a narrow one. Fills the view given (a wrapping row); the options and the
// bottom buttons stand in a column of their own (actions) or straight in the view.
void FillPrizeContent(PrizeScreen& prizes, SceneObject& content, float fontScale, bool actionsColumn) {
  LayoutGroup& layout = *content.GetComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = ui::GAP;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  Transform& at = content.GetTransform();
  prizes.difficultyText = &Line("_Difficulty Text", at, 34 * fontScale, Color::White());
  prizes.vehiclesText = &Line("_Vehicles Text", at, 28 * fontScale, SOFT_WHITE);
  SceneObject& summary = ui::CreateElement("_Summary Panel", at, {0.5f, 0.5f}, {WHOLE_ROW, 40});
  ui::SetLayoutSize(summary, {WHOLE_ROW, 40}, {0, -1}).fitText = true;
  Text& summaryText = ui::AddText(ui::CreateStretched("_Summary Text", summary.GetTransform()), "", 30, Color::White());
  summaryText.wrap = true;
  summary.SetActive(false);
  prizes.summaryPanel = &summary;
  prizes.prizesPanel = &ui::CreateGroup("_Prizes Panel", at, LayoutDirection::HORIZONTAL, ELEMENT_SPACING);
  Transform& actions = actionsColumn ? ui::CreateGroup("_Actions", at, LayoutDirection::VERTICAL, ui::GAP).GetTransform() : at;
  // One column of buttons beside the rewards.
  prizes.modifyRewardPanel = &ui::CreateGroup("_Modify Reward Panel", actions, LayoutDirection::HORIZONTAL, 14, TextAnchor::MIDDLE_CENTER, true);
  ui::SetLayoutSize(*prizes.modifyRewardPanel, {BUTTON_WIDTH, -1});
  prizes.bottomOptionsPanel = &ui::CreateGroup("_Bottom Options Panel", actions, LayoutDirection::HORIZONTAL, 14, TextAnchor::MIDDLE_CENTER, true);
  ui::SetLayoutSize(*prizes.bottomOptionsPanel, {BUTTON_WIDTH, -1});
}

// The screen lies over the menus' backdrop, with its title between the back control and the
// coin balance (or under them on a narrow screen).
PrizeScreen& BuildBeforeTrackScreen(Transform& menusParent, YesNoPopupMenu& question, InfoPopupMenu& info) {
  SceneObject& screenObject = ui::CreateStretched(MenuNavigator::ScreenName(PRIZE_SCREEN), menusParent);
  // Shown by the navigator.
  screenObject.SetActive(false);
  ui::ScreenFrame frame = ui::CreateScreenFrame(screenObject, "Next Race", "_Prize Content", "Back", TextAnchor::MIDDLE_CENTER);
  frame.back->onClick.AddListener([] {
    if (MenuNavigator::INSTANCE) MenuNavigator::INSTANCE->OnBackPressed();
  });
  PrizeScreen& prizes = AddPrizeScreen(screenObject, PrizeScreenType::BEFORE_TRACK, question, info);
  FillPrizeContent(prizes, *frame.body, 1.0f, true);
  // After the prize screen, so that "Start", built when the screen shows, takes the keys' focus.
  screenObject.AddComponent<MenuScreen>().firstSelectedUnder = &prizes.bottomOptionsPanel->GetTransform();
  return prizes;
}

RewardSummaryPopup& BuildSummary(Transform& popupParent, YesNoPopupMenu& question, InfoPopupMenu& info) {
  SceneObject& popupObject = ui::CreateStretched("_Reward Summary", popupParent);
  // Dims the screen behind and takes its clicks. Drawn over the other popups: the endless
  // mode's message, opened just before it, waits under it (Back closes the summary first), and
  // the question opens once it has closed.
  ui::CreateCover("_Cover", popupObject.GetTransform(), SUMMARY_COVER);
  RewardSummaryPopup& popup = popupObject.AddComponent<RewardSummaryPopup>();
  PrizeScreen& prizes = AddPrizeScreen(popupObject, PrizeScreenType::AFTER_TRACK, question, info);
  // As tall as what it shows, at most the screen; it scrolls beyond.
  SceneObject& window = ui::CreateDialogWindow("_Summary Window", popupObject.GetTransform(), SUMMARY_WIDTH, {22, 18, 22, 22}, ui::GAP,
                                               SUMMARY_PANEL);
  Text& title = Line("_Summary Title", window.GetTransform(), 46, TITLE_GOLD);
  title.SetText("Race Results");
  title.bold = true;
  FillPrizeContent(prizes, window, 0.9f, false);
  popupObject.SetActive(false);
  return popup;
}

}  // namespace

void PrizeScreens::RegisterTemplates() {
  const struct {
    const char* path;
    void (*build)(SceneObject&);
  } templates[] = {
      {CAR_ELEMENT_PATH, BuildCarElement},   {ABILITY_ELEMENT_PATH, BuildAbilityElement},
      {COIN_ELEMENT_PATH, BuildCoinElement}, {BUTTON_PATH, BuildButton},
      {ATTENTION_PATH, BuildAttention},
  };
  for (const auto& entry : templates) {
    // A path that is already registered keeps its builder, so repeated calls are harmless.
    if (!Resources::Has(entry.path)) Resources::RegisterTemplate(entry.path, entry.build);
  }
}

// Call once per scene: a second call skips the templates but creates another rig, both screens and
// another giver. The returned pointers refer to components owned by their scene objects.
PrizeScreens::Built PrizeScreens::Build(Transform& menusParent, Transform& popupParent, YesNoPopupMenu& question,
                                        InfoPopupMenu& info) {
  RegisterTemplates();
  BuildCarPictureRig();
  Built built;
  built.beforeTrack = &BuildBeforeTrackScreen(menusParent, question, info);
  built.summary = &BuildSummary(popupParent, question, info);
  // The giver sits on its own object without a parent, so hiding either screen does not deactivate
  // it.
  RewardGiver& giver = SceneObject::Create("_RewardGiver").AddComponent<RewardGiver>();
  giver.rewardSummaryPopup = built.summary;
  giver.prizeScreen = built.beforeTrack;
  built.giver = &giver;
  return built;
}
