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

// Reward elements, in canvas units; three and their spacing fit a phone held upright.
constexpr float ELEMENT_WIDTH = 220;
constexpr float ELEMENT_HEIGHT = 300;
constexpr float ELEMENT_SPACING = 18;
constexpr float BUTTON_WIDTH = 220;
constexpr float BUTTON_HEIGHT = 78;
// The car picture: its pixels, and where the rig stands (behind the menu camera, beyond its
// far plane, so only the rig's camera ever sees the car).
constexpr int PICTURE_WIDTH = 400;
constexpr int PICTURE_HEIGHT = 248;
const Vec3 RIG_POSITION{0.0f, 0.0f, -2000.0f};
constexpr float CAR_TURN_DEGREES_PER_SECOND = 35.0f;
constexpr float ATTENTION_SECONDS = 1.2f;

std::shared_ptr<Texture> CarPicture() {
  static const std::shared_ptr<Texture> picture =
      CarPictureRigs::MakePicture(PICTURE_WIDTH, PICTURE_HEIGHT, "prize car picture");
  return picture;
}

void MakeElementRoot(SceneObject& root, Vec2 size) {
  root.SetLayer(UI_LAYER);
  root.AddComponent<RectTransform>().Place({0.5f, 0.5f}, size);
}

// The panel, the goblet (tinted per place by the screen) and the place under it.
void BuildElementFrame(SceneObject& root) {
  MakeElementRoot(root, {ELEMENT_WIDTH, ELEMENT_HEIGHT});
  ui::AddImage(root, ELEMENT_PANEL, 22);
  SceneObject& goblet = ui::CreateElement(std::string(PrizeScreen::GOBLET_NAME), root.GetTransform(), {0.5f, 0.0f}, {84, 84}, {0, 10});
  ui::AddImage(goblet, Color::White()).SetSprite(Sprites::Goblet());
  SceneObject& place = ui::CreateElement("_Place", root.GetTransform(), {0.5f, 0.0f}, {200, 40}, {0, 94});
  SceneObject& placeText = ui::CreateStretched(std::string(PrizeScreen::GOBLET_TEXT_NAME), place.GetTransform());
  ui::AddText(placeText, "1st", 34, Color::White()).bold = true;
}

void BuildCarElement(SceneObject& root) {
  BuildElementFrame(root);
  SceneObject& frame = ui::CreateElement("_Car Frame", root.GetTransform(), {0.5f, 1.0f}, {200, 124}, {0, -40});
  ui::AddImage(frame, PICTURE_BACKGROUND, 14);
  SceneObject& picture = ui::CreateStretched("_Car Picture", frame.GetTransform(), 4);
  picture.AddComponent<RawImage>().texture = CarPicture();
  SceneObject& caption = ui::CreateElement("_Car Caption", root.GetTransform(), {0.5f, 1.0f}, {200, 28}, {0, -8});
  ui::AddText(caption, "New vehicle", 24, TITLE_GOLD);
}

void BuildAbilityElement(SceneObject& root) {
  BuildElementFrame(root);
  SceneObject& spark = ui::CreateElement("_Ability Star", root.GetTransform(), {0.5f, 1.0f}, {60, 60}, {0, -104});
  ui::AddImage(spark, Color(0.75f, 0.55f, 1.0f, 1)).SetSprite(Sprites::FilledStar());
  SceneObject& text = ui::CreateElement(std::string(PrizeScreen::ABILITY_TEXT_NAME), root.GetTransform(), {0.5f, 1.0f}, {200, 96}, {0, -10});
  Text& label = ui::AddText(text, "", 28, Color::White());
  label.bestFit = true;
}

void BuildCoinElement(SceneObject& root) {
  BuildElementFrame(root);
  SceneObject& coin = ui::CreateElement("_Coin Icon", root.GetTransform(), {0.5f, 1.0f}, {90, 90}, {0, -70});
  ui::AddImage(coin, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& text = ui::CreateElement(std::string(PrizeScreen::COIN_TEXT_NAME), root.GetTransform(), {0.5f, 1.0f}, {200, 56}, {0, -12});
  Text& label = ui::AddText(text, "x0", 46, TITLE_GOLD);
  label.bold = true;
  label.bestFit = true;
}

void BuildButton(SceneObject& root) {
  MakeElementRoot(root, {BUTTON_WIDTH, BUTTON_HEIGHT});
  ui::AddImage(root, OPTION_BUTTON, 18);
  root.AddComponent<Button>();
  SceneObject& text = ui::CreateStretched("Text", root.GetTransform(), 8.0f);
  ui::AddText(text, "", 30).bestFit = true;
}

// A gentle pulse of the button and a glow behind it that brightens with it.
std::shared_ptr<AnimatorController> AttentionController() {
  auto clip = std::make_shared<AnimationClip>();
  clip->name = std::string(PrizeScreen::BUTTON_ATTENTION_STATE);
  clip->length = ATTENTION_SECONDS;
  clip->loop = true;
  const float half = ATTENTION_SECONDS / 2;
  for (AnimatedProperty axis : {AnimatedProperty::SCALE_X, AnimatedProperty::SCALE_Y}) {
    clip->curves.push_back({"", axis, {{0, 1.0f}, {half, 1.08f}, {ATTENTION_SECONDS, 1.0f}}, Interpolation::SMOOTH});
  }
  clip->curves.push_back({"_Glow", AnimatedProperty::ALPHA, {{0, 0.35f}, {half, 0.95f}, {ATTENTION_SECONDS, 0.35f}},
                          Interpolation::SMOOTH});
  auto controller = std::make_shared<AnimatorController>();
  controller->defaultState = "Idle";
  controller->states["Idle"] = AnimatorState{};
  controller->states[clip->name] = AnimatorState{clip, 1.0f, ""};
  return controller;
}

void BuildAttention(SceneObject& root) {
  MakeElementRoot(root, {BUTTON_WIDTH, BUTTON_HEIGHT});
  SceneObject& glow = ui::CreateStretched("_Glow", root.GetTransform(), -7.0f);
  ui::AddImage(glow, TITLE_GOLD.WithAlpha(0.35f), 24);
  root.AddComponent<Animator>().controller = AttentionController();
}

SceneObject& Row(const std::string& name, Transform& parent, Vec2 anchor, Vec2 size, Vec2 offset, float spacing) {
  SceneObject& row = ui::CreateElement(name, parent, anchor, size, offset);
  LayoutGroup& layout = row.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.spacing = spacing;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  return row;
}

Text& Line(const std::string& name, Transform& parent, float y, float height, float fontSize, Color color) {
  SceneObject& line = ui::CreateElement(name, parent, {0.5f, 0.0f}, {700, height}, {0, y});
  Text& text = ui::AddText(line, "", fontSize, color);
  text.bestFit = true;
  return text;
}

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

void AddBackButton(Transform& screen) {
  Button& back = ui::CreateButton("_Back", screen, "Back", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  back.onClick.AddListener([] {
    if (MenuNavigator::INSTANCE) MenuNavigator::INSTANCE->OnBackPressed();
  });
}

// The screen lies over the menus' backdrop; the coin balance stays at the top right, so the
// title keeps to the space between it and the back control.
PrizeScreen& BuildBeforeTrackScreen(Transform& menusParent, YesNoPopupMenu& question, InfoPopupMenu& info) {
  SceneObject& screenObject = ui::CreateStretched(MenuNavigator::ScreenName(PRIZE_SCREEN), menusParent);
  // Shown by the navigator.
  screenObject.SetActive(false);
  Transform& screen = screenObject.GetTransform();
  AddBackButton(screen);
  SceneObject& title = ui::CreateElement("_Screen Title", screen, {0.5f, 0.0f}, {220, 76}, {0, 24});
  Text& titleText = ui::AddText(title, "Next Race", 46, TITLE_GOLD);
  titleText.bold = true;
  titleText.bestFit = true;
  PrizeScreen& prizes = AddPrizeScreen(screenObject, PrizeScreenType::BEFORE_TRACK, question, info);
  // The lines, the rewards and the options in one block at the middle, between the title row and
  // "Start" at the foot, in either orientation.
  SceneObject& block = ui::CreateElement("_Prize Content", screen, {0.5f, 0.5f}, {720, 480}, {0, -6});
  Transform& content = block.GetTransform();
  prizes.difficultyText = &Line("_Difficulty Text", content, 0, 44, 34, Color::White());
  prizes.vehiclesText = &Line("_Vehicles Text", content, 44, 36, 28, SOFT_WHITE);
  SceneObject& summary = ui::CreateElement("_Summary Panel", content, {0.5f, 0.0f}, {700, 40}, {0, 80});
  ui::AddText(ui::CreateStretched("_Summary Text", summary.GetTransform()), "", 28, Color::White());
  summary.SetActive(false);
  prizes.summaryPanel = &summary;
  prizes.prizesPanel = &Row("_Prizes Panel", content, {0.5f, 0.0f}, {720, ELEMENT_HEIGHT}, {0, 88}, ELEMENT_SPACING);
  prizes.modifyRewardPanel = &Row("_Modify Reward Panel", content, {0.5f, 0.0f}, {720, BUTTON_HEIGHT + 8}, {0, 396}, 14);
  prizes.bottomOptionsPanel = &Row("_Bottom Options Panel", screen, {0.5f, 1.0f}, {720, BUTTON_HEIGHT + 8}, {0, -16}, 24);
  // After the prize screen, so that "Start", built when the screen shows, takes the keys' focus.
  screenObject.AddComponent<MenuScreen>().firstSelectedUnder = &prizes.bottomOptionsPanel->GetTransform();
  return prizes;
}

RewardSummaryPopup& BuildSummary(Transform& popupParent, YesNoPopupMenu& question, InfoPopupMenu& info) {
  SceneObject& popupObject = ui::CreateStretched("_Reward Summary", popupParent);
  // Dims the screen behind and takes its clicks. Drawn over the other popups: the endless
  // mode's message, opened just before it, waits under it (Back closes the summary first), and
  // the question opens once it has closed.
  ui::AddImage(popupObject, SUMMARY_COVER);
  RewardSummaryPopup& popup = popupObject.AddComponent<RewardSummaryPopup>();
  PrizeScreen& prizes = AddPrizeScreen(popupObject, PrizeScreenType::AFTER_TRACK, question, info);
  SceneObject& panel = ui::CreateElement("_Summary Window", popupObject.GetTransform(), {0.5f, 0.5f}, {740, 680});
  ui::AddImage(panel, SUMMARY_PANEL, 28);
  Transform& window = panel.GetTransform();
  SceneObject& title = ui::CreateElement("_Summary Title", window, {0.5f, 0.0f}, {600, 58}, {0, 14});
  Text& titleText = ui::AddText(title, "Race Results", 46, TITLE_GOLD);
  titleText.bold = true;
  prizes.difficultyText = &Line("_Difficulty Text", window, 74, 38, 30, Color::White());
  prizes.vehiclesText = &Line("_Vehicles Text", window, 112, 34, 26, SOFT_WHITE);
  SceneObject& summary = ui::CreateElement("_Summary Panel", window, {0.5f, 0.0f}, {700, 70}, {0, 150});
  Text& summaryText = ui::AddText(ui::CreateStretched("_Summary Text", summary.GetTransform()), "", 30, Color::White());
  summaryText.bestFit = true;
  prizes.summaryPanel = &summary;
  prizes.prizesPanel = &Row("_Prizes Panel", window, {0.5f, 0.0f}, {720, ELEMENT_HEIGHT}, {0, 226}, ELEMENT_SPACING);
  prizes.modifyRewardPanel = &Row("_Modify Reward Panel", window, {0.5f, 0.0f}, {720, BUTTON_HEIGHT}, {0, 530}, 14);
  prizes.bottomOptionsPanel = &Row("_Bottom Options Panel", window, {0.5f, 1.0f}, {720, BUTTON_HEIGHT + 8}, {0, -22}, 24);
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
    if (!Resources::Has(entry.path)) Resources::RegisterTemplate(entry.path, entry.build);
  }
}

PrizeScreens::Built PrizeScreens::Build(Transform& menusParent, Transform& popupParent, YesNoPopupMenu& question,
                                        InfoPopupMenu& info) {
  RegisterTemplates();
  BuildCarPictureRig();
  Built built;
  built.beforeTrack = &BuildBeforeTrackScreen(menusParent, question, info);
  built.summary = &BuildSummary(popupParent, question, info);
  RewardGiver& giver = SceneObject::Create("_RewardGiver").AddComponent<RewardGiver>();
  giver.rewardSummaryPopup = built.summary;
  giver.prizeScreen = built.beforeTrack;
  built.giver = &giver;
  return built;
}
