#include "scenes/MenuScene.h"

#include <functional>
#include <string>

#include "content/CoinsManager.h"
#include "content/DisplayOptions.h"
#include "content/Global.h"
#include "menus/HidesWhileShown.h"
#include "menus/InfoPopupMenu.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreen.h"
#include "menus/MenuScreenId.h"
#include "menus/OptionsManager.h"
#include "menus/RateApp.h"
#include "menus/StarManager.h"
#include "menus/WorldOptions.h"
#include "menus/WorldSelection.h"
#include "menus/YesNoPopupMenu.h"
#include "platform/AdaptivePlacement.h"
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/ScrollRect.h"
#include "platform/Toggle.h"
#include "prizes/PrizeManager.h"
#include "run/GameServicesManager.h"
#include "run/MainHiscore.h"
#include "scenes/ControlsHintPanel.h"
#include "scenes/DailyScreen.h"
#include "scenes/GarageScreen.h"
#include "scenes/MusicTrack.h"
#include "scenes/Sprites.h"
#include "scenes/PrizeScreens.h"
#include "scenes/RunResultScreen.h"
#include "scenes/SoundBank.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
using ui::AddStars;
using ui::CONTROL_HEIGHT;
using ui::GAP;
using ui::MARGIN;
// Colours of this scene's own: behind everything, locks and bars.
constexpr Color BACKGROUND{0.05f, 0.07f, 0.16f, 1};
constexpr Color LOCKED_COVER{0.02f, 0.03f, 0.08f, 0.55f};
// Over a control that is closed but still says why when pressed: its name stays readable.
constexpr Color LOCKED_BUTTON_VEIL{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color BAR_BACK{0.03f, 0.04f, 0.1f, 1};
constexpr Color BAR_FILL{0.2f, 0.85f, 0.35f, 1};

// Popups draw over every screen, and under the leaderboards and the simulated video.
constexpr int POPUP_SORTING_ORDER = 10;

// The option rows: as wide as this on a wide screen, down to the narrowest phone.
constexpr float ROW_WIDTH = 520;
constexpr float ROW_LEAST_WIDTH = 300;
constexpr float ROW_FONT = 34;
constexpr Vec4 ROW_PADDING{24, 10, 20, 10};
constexpr Vec2 CHOICE_SIZE{100, CONTROL_HEIGHT};
// A screen at least this wide centres the main menu in the whole screen: its title stays clear
// of the coin balance at the top right.
constexpr float MAIN_MENU_CENTRED_WIDTH = 1070;
// A world button, and the stars, bar and percentage (or the lock and price) at its right.
// Ten of them in a column fit a 720 by 1280 window.
constexpr Vec2 WORLD_BUTTON_SIZE{520, 94};
constexpr float WORLD_BUTTON_LEAST_WIDTH = 340;
constexpr float WORLD_STATUS_WIDTH = 176;

// Positions count from the top left with y growing downwards, and the anchor also acts as the
// pivot. The main title shows it on a canvas 720 high: anchor 0.12 gives 86.4, the offset -13
// makes 73.4, and 0.12 of its height 110 is taken off, so its top is at about 60.
SceneObject& Label(const std::string& name, Transform& parent, const std::string& text, float fontSize, Vec2 anchor,
                   Vec2 size, Vec2 offset = {0, 0}, Color color = SOFT_WHITE, TextAnchor alignment = TextAnchor::MIDDLE_CENTER) {
  SceneObject& object = ui::CreateElement(name, parent, anchor, size, offset);
  ui::AddText(object, text, fontSize, color, alignment);
  return object;
}

SceneObject& Screen(Transform& menus, MenuScreenId menuId) {
  SceneObject& screen = ui::CreateStretched(MenuNavigator::ScreenName(menuId), menus);
  screen.SetActive(false);
  return screen;
}

// The control that takes the focus when the screen is shown; added after the screen's other
// components, so that a list they build is there.
void SetFirstSelected(SceneObject& screen, Selectable& control, Transform* orFirstUnder = nullptr) {
  MenuScreen& first = screen.AddComponent<MenuScreen>();
  // Plain addresses are kept, so the control has to live as long as the screen. The callers here
  // pass controls that are children of the same screen.
  first.firstSelected = &control;
  first.firstSelectedUnder = orFirstUnder;
}

Button& BackTo(ui::ScreenFrame& frame) {
  frame.back->onClick.AddListener([] { MenuNavigator::INSTANCE->OnBackPressed(); });
  return *frame.back;
}

void BuildBackdrop(Transform& canvas) {
  // Under the notches and rounded corners too.
  ui::CreateCover("_Backdrop", canvas, Color::White()).GetComponent<Image>()->SetSprite(Sprites::MenuBackdrop());
  ui::CreateCover("_Shade", canvas, Color(0.02f, 0.03f, 0.1f, 0.35f));
}

// The main menu is one column that reads on where it is taller than the screen: the title and
// the hiscore, the four main buttons (a row on a phone held sideways), and the smaller buttons in
// rows that wrap. A wide screen centres it in the whole screen; a narrow one keeps it under the
// coin balance.
void BuildMainMenu(Transform& menus) {
  SceneObject& screen = Screen(menus, MAIN_MENU_SCREEN);
  screen.AddComponent<ScrollRect>();
  LayoutGroup& column = screen.AddComponent<LayoutGroup>();
  column.spacing = 8;
  column.childAlignment = TextAnchor::MIDDLE_CENTER;
  column.padding = {MARGIN, MARGIN, MARGIN, MARGIN};
  AdaptivePlacement& placement = screen.AddComponent<AdaptivePlacement>();
  placement.minWidth = MAIN_MENU_CENTRED_WIDTH;
  placement.wide = AdaptivePlacement::Placement::Of(*screen.GetComponent<RectTransform>());
  placement.narrow = placement.wide;
  placement.narrow.anchoredPosition.y = ui::TOP_ROW * 0.5f;
  placement.narrow.sizeDelta.y = -ui::TOP_ROW;
  Transform& at = screen.GetTransform();

  SceneObject& title = Label("_Title", at, "SWERVE", 92, {0.5f, 0.5f}, {560, 104}, {0, 0}, TITLE_GOLD);
  ui::SetLayoutSize(title, {560, 104}, {300, -1});
  Text& titleText = *title.GetComponent<Text>();
  titleText.bold = true;
  titleText.bestFit = true;
  titleText.wrap = false;
  titleText.minFontSize = 48;
  titleText.outline = Color(0.45f, 0.12f, 0.0f, 0.9f);
  ui::CreateParagraph("_Tagline", at, "Dodge. Race. Collect.", 28, 640);
  Text& hiscore = ui::CreateParagraph("_MainHiscore", at, "", 28, 640, Color::White());
  hiscore.GetSceneObject().AddComponent<MainHiscore>();

  SceneObject& buttons = ui::CreateGroup("_MainButtons", at, LayoutDirection::VERTICAL, 10);
  buttons.GetComponent<LayoutGroup>()->turnBelowHeight = ui::SHORT_SCREEN;
  // As a row, not from edge to edge.
  ui::SetLayoutSize(buttons, {-1, -1}).maxWidth = 1100;
  Transform& list = buttons.GetTransform();
  Button& play = ui::CreateLayoutButton("_Play", list, "Play", {420, 88}, PRIMARY, 200);
  play.onClick.AddListener([] { MenuNavigator::LoadEndlessGame(false); });
  ui::CreateLayoutButton("_Worlds", list, "Worlds", {420, CONTROL_HEIGHT}, SECONDARY, 200).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(WORLD_LIST_SCREEN);
  });
  ui::CreateLayoutButton("_DailyRun", list, "Daily Run", {420, CONTROL_HEIGHT}, PRIMARY, 200).onClick.AddListener([] {
    MenuNavigator::LoadDailyRun();
  });
  // The garage and the options share a row, so that the menu fits a desktop window.
  SceneObject& pair = ui::CreateGroup("_GarageAndOptions", list, LayoutDirection::HORIZONTAL, 12);
  pair.GetComponent<LayoutGroup>()->controlChildWidth = true;
  ui::SetLayoutSize(pair, {420, CONTROL_HEIGHT}, {2 * 200 + 12, -1});
  ui::CreateLayoutButton("_Garage", pair.GetTransform(), "Garage", {204, CONTROL_HEIGHT}, SECONDARY, 200).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(GARAGE_SCREEN);
  });
  ui::CreateLayoutButton("_Options", pair.GetTransform(), "Options", {204, CONTROL_HEIGHT}, SECONDARY, 200).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(OPTIONS_SCREEN);
  });
  SetFirstSelected(screen, play);

  SceneObject& more = ui::CreateGroup("_MoreButtons", at, LayoutDirection::HORIZONTAL, GAP, TextAnchor::MIDDLE_CENTER, true);
  Transform& row = more.GetTransform();
  // The main menu has no world: every leaderboard is listed.
  ui::CreateLayoutButton("_AllLeaderboards", row, "Leaderboards", {240, CONTROL_HEIGHT}, QUIET, 200).onClick.AddListener([] {
    if (GameServicesManager::INSTANCE) GameServicesManager::INSTANCE->OnShowLeaderboard("");
  });
  Button& rate = ui::CreateLayoutButton("_RateGame", row, "Rate the Game", {240, CONTROL_HEIGHT}, QUIET, 200);
  RateApp& rateApp = rate.GetSceneObject().AddComponent<RateApp>();
  rate.onClick.AddListener([&rateApp] { rateApp.OpenAndroidRateURL(); });
  ui::CreateLayoutButton("_HowToPlay", row, "How to Play", {240, CONTROL_HEIGHT}, QUIET, 200).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(HOW_TO_PLAY_SCREEN);
  });
}

// A card of the options screen: a row of its parts as wide as the screen allows, taller when its
// texts need more lines.
SceneObject& OptionCard(const std::string& name, Transform& parent, LayoutDirection direction, bool wrap, bool pressable) {
  SceneObject& card = ui::CreateGroup(name, parent, direction, 16, TextAnchor::MIDDLE_LEFT, wrap);
  ui::SetLayoutSize(card, {ROW_WIDTH, CONTROL_HEIGHT}, {ROW_LEAST_WIDTH, -1});
  LayoutGroup& layout = *card.GetComponent<LayoutGroup>();
  layout.padding = ROW_PADDING;
  layout.controlChildWidth = direction == LayoutDirection::HORIZONTAL && !wrap;
  ui::AddImage(card, CARD, 16).raycastTarget = pressable;
  return card;
}

// The label of a card, taking the width its row leaves it.
Text& CardLabel(Transform& card, const std::string& text, float width = 10, float leastWidth = 0) {
  Text& label = ui::CreateParagraph("Label", card, text, ROW_FONT, width, SOFT_WHITE, TextAnchor::MIDDLE_LEFT, 50);
  LayoutElement& element = *label.GetSceneObject().GetComponent<LayoutElement>();
  element.flexibleWidth = 1;
  element.minWidth = leastWidth;
  return label;
}

Toggle& OptionRow(const std::string& name, Transform& parent, const std::string& text) {
  SceneObject& row = OptionCard(name, parent, LayoutDirection::HORIZONTAL, false, true);
  Toggle& toggle = row.AddComponent<Toggle>();
  CardLabel(row.GetTransform(), text);
  SceneObject& box = ui::CreateElement("_Box", row.GetTransform(), {0.5f, 0.5f}, {56, 56});
  ui::SetLayoutSize(box, {56, 56});
  ui::AddImage(box, BAR_BACK, 10).raycastTarget = false;
  SceneObject& check = ui::CreateStretched("_Check", box.GetTransform(), 9);
  Image& mark = ui::AddImage(check, BAR_FILL, 6);
  mark.raycastTarget = false;
  toggle.checkGraphic = &mark;
  check.SetActive(false);
  return toggle;
}

// A card with a label and a button for each choice, the chosen one filled: the buttons beside the
// label on a wide screen, under it on a narrow one.
struct ChoiceRow {
  std::vector<Ref<Button>> buttons;
  std::vector<Ref<Graphic>> marks;
};
ChoiceRow BuildChoiceRow(const std::string& name, Transform& parent, const std::string& label, const std::string& buttonPrefix,
                         const std::vector<std::pair<int, std::string>>& choices) {
  SceneObject& row = OptionCard(name, parent, LayoutDirection::HORIZONTAL, true, false);
  LayoutElement& text = *CardLabel(row.GetTransform(), label, 250, 160).GetSceneObject().GetComponent<LayoutElement>();
  text.flexibleWidth = 0;
  text.endsRowWhenWrapped = true;
  ChoiceRow built;
  for (const auto& [value, caption] : choices) {
    SceneObject& choice = ui::CreateElement(buttonPrefix + std::to_string(value), row.GetTransform(), {0.5f, 0.5f}, CHOICE_SIZE);
    ui::SetLayoutSize(choice, CHOICE_SIZE);
    ui::AddImage(choice, BAR_BACK, 12);
    built.buttons.emplace_back(choice.AddComponent<Button>());
    SceneObject& mark = ui::CreateStretched("_Chosen", choice.GetTransform(), 4);
    Image& fill = ui::AddImage(mark, BAR_FILL, 9);
    fill.raycastTarget = false;
    built.marks.emplace_back(fill);
    mark.SetActive(false);
    SceneObject& text = ui::CreateStretched("Text", choice.GetTransform(), 6);
    Text& shown = ui::AddText(text, caption, 28);
    shown.bestFit = true;
    shown.wrap = false;
  }
  return built;
}

// A volume's bar (its fill is the volume) and its percentage.
struct VolumeLevel {
  Image& bar;
  Text& text;
};

// A volume: its label and percentage on a line, "-" and "+" that step it around its bar under
// them, named "_" + name + "Row", "Down", "Up", "Bar" and "Text".
VolumeLevel VolumeRow(Transform& parent, const std::string& name, const std::string& label, std::function<void(int)> step) {
  SceneObject& volume = OptionCard("_" + name + "Row", parent, LayoutDirection::VERTICAL, false, false);
  volume.GetComponent<LayoutGroup>()->spacing = 6;
  volume.GetComponent<LayoutGroup>()->controlChildWidth = true;
  SceneObject& line = ui::CreateGroup("_" + name + "Line", volume.GetTransform(), LayoutDirection::HORIZONTAL, 16, TextAnchor::MIDDLE_LEFT);
  line.GetComponent<LayoutGroup>()->controlChildWidth = true;
  CardLabel(line.GetTransform(), label);
  Text& value = ui::CreateParagraph("_" + name + "Text", line.GetTransform(), "", 30, 150, SOFT_WHITE, TextAnchor::MIDDLE_RIGHT, 50);
  SceneObject& controls = ui::CreateGroup("_" + name + "Controls", volume.GetTransform(), LayoutDirection::HORIZONTAL, 14);
  controls.GetComponent<LayoutGroup>()->controlChildWidth = true;
  Button& down = ui::CreateLayoutButton("_" + name + "Down", controls.GetTransform(), "-", {CONTROL_HEIGHT, CONTROL_HEIGHT}, QUIET);
  SceneObject& bar = ui::CreateElement("_" + name + "BarBack", controls.GetTransform(), {0.5f, 0.5f}, {300, 22});
  ui::SetLayoutSize(bar, {100, 22}).flexibleWidth = 1;
  ui::AddImage(bar, BAR_BACK, 11).raycastTarget = false;
  SceneObject& fill = ui::CreateStretched("_" + name + "Bar", bar.GetTransform(), 3);
  Image& fillImage = ui::AddImage(fill, BAR_FILL, 8);
  fillImage.type = ImageType::FILLED;
  fillImage.raycastTarget = false;
  Button& up = ui::CreateLayoutButton("_" + name + "Up", controls.GetTransform(), "+", {CONTROL_HEIGHT, CONTROL_HEIGHT}, QUIET);
  down.onClick.AddListener([step] { step(-1); });
  up.onClick.AddListener([step] { step(1); });
  return {fillImage, value};
}

void BuildOptions(Transform& menus) {
  SceneObject& screen = Screen(menus, OPTIONS_SCREEN);
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "Options", "_OptionRows", "Back", TextAnchor::MIDDLE_CENTER);
  BackTo(frame);
  // The rows go on in a second column where the screen is too short for them and wide enough for
  // two, so that a desktop window shows them all.
  frame.body->GetComponent<LayoutGroup>()->wrap = true;
  Transform& rows = frame.body->GetTransform();
  OptionsManager& options = screen.AddComponent<OptionsManager>();
  // What the player sees, then what they hear.
  options.cameraFollowsCarToggle = &OptionRow("_CameraToggle", rows, "Camera follows the car");
  std::vector<std::pair<int, std::string>> scales;
  for (int percent : DisplayOptions::RENDER_SCALE_CHOICES) scales.emplace_back(percent, percent == 100 ? "Full" : std::to_string(percent) + "%");
  ChoiceRow renderScale = BuildChoiceRow("_RenderScaleRow", rows, "3D resolution", "_RenderScale", scales);
  options.renderScaleButtons = renderScale.buttons;
  options.renderScaleMarks = renderScale.marks;
  std::vector<std::pair<int, std::string>> textSizes;
  for (int percent : DisplayOptions::TEXT_SIZE_CHOICES) textSizes.emplace_back(percent, std::to_string(percent) + "%");
  ChoiceRow textSize = BuildChoiceRow("_TextSizeRow", rows, "Text size", "_TextSize", textSizes);
  options.textSizeButtons = textSize.buttons;
  options.textSizeMarks = textSize.marks;
  options.ghostsToggle = &OptionRow("_GhostsToggle", rows, "Ghost of the best run");
  options.muteToggle = &OptionRow("_MuteToggle", rows, "Mute");
  SetFirstSelected(screen, *options.cameraFollowsCarToggle);
  const VolumeLevel sound = VolumeRow(rows, "Volume", "Sound", [&options](int steps) { options.OnVolumeStep(steps); });
  options.volumeBar = &sound.bar;
  options.volumeText = &sound.text;
  const VolumeLevel music = VolumeRow(rows, "Music", "Music", [&options](int steps) { options.OnMusicStep(steps); });
  options.musicBar = &music.bar;
  options.musicText = &music.text;
}

void BuildHowToPlay(Transform& menus) {
  SceneObject& screen = Screen(menus, HOW_TO_PLAY_SCREEN);
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "How to Play", "_HowToPlayPanel", "Back", TextAnchor::UPPER_CENTER);
  SetFirstSelected(screen, BackTo(frame));
  SceneObject& panel = ui::CreateGroup("_HowToPlayCard", frame.body->GetTransform(), LayoutDirection::VERTICAL, 16);
  ui::SetLayoutSize(panel, {720, 100}, {ROW_LEAST_WIDTH, -1});
  panel.GetComponent<LayoutGroup>()->padding = {30, 24, 30, 24};
  panel.GetComponent<LayoutGroup>()->controlChildWidth = true;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  ControlsHintPanel::Build(panel.GetTransform(), {0.5f, 0.0f}, {0, 0});
  ui::CreateParagraph("_HowToPlayText", panel.GetTransform(),
        "Steer one lane at a time: the arrow keys, A and D, or a tap on the left or right half of the screen.\n\n"
        "Every row leaves one lane free. Hearts give a life, coins buy cars and worlds.\n\n"
        "Endless runs get faster at every checkpoint. Races in a world pit you against eleven cars: finish on the podium to win "
        "cars, abilities and coins.\n\n"
        "Space, Escape or the pause button pause a run; Escape or Backspace go back in the menus.",
        28, 660, SOFT_WHITE, TextAnchor::UPPER_LEFT);
}

// One world button: difficulty and name at the left; at the right its stars above its progress
// bar and percentage, or, while the world is locked, the lock and the price in their place.
SceneObject& WorldButtonTemplate() {
  SceneObject& button = SceneObject::CreateTemplate(std::string(WorldSelection::BUTTON_NAME));
  button.SetLayer(UI_LAYER);
  button.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {WORLD_BUTTON_SIZE.x, WORLD_BUTTON_SIZE.y});
  ui::SetLayoutSize(button, WORLD_BUTTON_SIZE, {WORLD_BUTTON_LEAST_WIDTH, -1});
  ui::AddImage(button, CARD, 16);
  button.AddComponent<Button>();
  Transform& at = button.GetTransform();
  // The names take what the right part leaves of the button's width.
  const auto leftPart = [&](const char* name, float fontSize, float height, float top) -> Text& {
    SceneObject& line = Label(name, at, "", fontSize, {0.0f, 0.0f}, {0, height}, {20, top}, Color::White(), TextAnchor::MIDDLE_LEFT);
    RectTransform& rect = *line.GetComponent<RectTransform>();
    rect.anchorMax.x = 1;
    rect.sizeDelta.x = -(20 + WORLD_STATUS_WIDTH + GAP);
    Text& text = *line.GetComponent<Text>();
    text.bold = true;
    text.bestFit = true;
    text.wrap = false;
    return text;
  };
  leftPart("_Mode Text", 22, 26, 8);
  leftPart("_World Name Text", 30, 46, 40);
  // The right part: the stars, the bar and the percentage.
  SceneObject& stars = AddStars("_Stars", at, {1.0f, 0.0f}, 28, {-16, 12}).GetSceneObject();
  SceneObject& bar = ui::CreateElement("_Fill Back", at, {1.0f, 1.0f}, {108, 14}, {-80, -18});
  ui::AddImage(bar, BAR_BACK, 7).raycastTarget = false;
  SceneObject& fill = ui::CreateStretched("_Fill Image", bar.GetTransform(), 2);
  Image& fillImage = ui::AddImage(fill, BAR_FILL, 5);
  fillImage.type = ImageType::FILLED;
  fillImage.raycastTarget = false;
  SceneObject& completion = Label("_Completion Text", at, "", 22, {1.0f, 1.0f}, {60, 30}, {-14, -12}, SOFT_WHITE, TextAnchor::MIDDLE_RIGHT);
  completion.GetComponent<Text>()->bestFit = true;
  completion.GetComponent<Text>()->wrap = false;

  // Locked: the world dimmed, and the lock and the price where the progress was.
  SceneObject& locked = ui::CreateStretched("_Locked", at);
  ui::AddImage(locked, LOCKED_COVER, 16).raycastTarget = false;
  HidesWhileShown& hides = locked.AddComponent<HidesWhileShown>();
  for (SceneObject* part : {&stars, &bar, &completion}) hides.hidden.emplace_back(*part);
  Transform& in = locked.GetTransform();
  const float left = -WORLD_STATUS_WIDTH;
  SceneObject& lock = ui::CreateElement("_Lock Icon", in, {1.0f, 0.5f}, {36, 36}, {left + 36, 0});
  ui::AddImage(lock, Color::White()).SetSprite(Sprites::Lock());
  SceneObject& coin = ui::CreateElement("_Coin Icon", in, {1.0f, 0.5f}, {28, 28}, {left + 76, 0});
  ui::AddImage(coin, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& cost = Label("_Coin Text", in, "", 28, {1.0f, 0.5f}, {WORLD_STATUS_WIDTH - 94, 44}, {-12, 0}, TITLE_GOLD,
                            TextAnchor::MIDDLE_LEFT);
  Text& costText = *cost.GetComponent<Text>();
  costText.bestFit = true;
  costText.wrap = false;
  return button;
}

void BuildWorldList(Transform& menus) {
  SceneObject& screen = Screen(menus, WORLD_LIST_SCREEN);
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "Worlds", "_WorldButtons", "Back", TextAnchor::UPPER_CENTER);
  Button& back = BackTo(frame);
  LayoutGroup& grid = *frame.body->GetComponent<LayoutGroup>();
  grid.direction = LayoutDirection::HORIZONTAL;
  grid.wrap = true;
  WorldSelection& selection = screen.AddComponent<WorldSelection>();
  selection.buttonTemplate = &WorldButtonTemplate();
  selection.buttonsHolder = &frame.body->GetTransform();
  // The first world button takes the focus (Back while the list is empty).
  SetFirstSelected(screen, back, &frame.body->GetTransform());
}

// A panel of the world screen: its title, its text, then what it holds; beside the other panel
// on a wide screen, under it on a narrow one.
SceneObject& WorldPanel(const std::string& name, Transform& parent, const std::string& title) {
  SceneObject& panel = ui::CreateGroup(name, parent, LayoutDirection::VERTICAL, 14, TextAnchor::UPPER_CENTER);
  ui::SetLayoutSize(panel, {520, 330}, {ROW_LEAST_WIDTH, -1});
  LayoutGroup& layout = *panel.GetComponent<LayoutGroup>();
  layout.padding = {24, 18, 24, 24};
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  SceneObject& heading = Label("_Panel Title", panel.GetTransform(), title, 40, {0.5f, 0.0f}, {480, 56}, {0, 0}, TITLE_GOLD);
  ui::SetLayoutSize(heading, {480, 56});
  heading.GetComponent<Text>()->bold = true;
  heading.GetComponent<Text>()->bestFit = true;
  return panel;
}

// A row of a panel's buttons, wrapping when the panel is narrow.
Transform& ButtonRow(const std::string& name, Transform& panel) {
  return ui::CreateGroup(name, panel, LayoutDirection::HORIZONTAL, GAP, TextAnchor::MIDDLE_CENTER, true).GetTransform();
}

void BuildWorldScreen(Transform& menus) {
  SceneObject& screen = Screen(menus, SELECTED_WORLD_SCREEN);
  screen.AddComponent<WorldOptions>();
  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "", "_WorldPanels", "Back", TextAnchor::UPPER_CENTER);
  BackTo(frame);
  frame.title->GetSceneObject().SetName("_World Name Text");
  LayoutGroup& panels = *frame.body->GetComponent<LayoutGroup>();
  panels.direction = LayoutDirection::HORIZONTAL;
  panels.wrap = true;
  panels.spacing = 24;
  Transform& body = frame.body->GetTransform();
  // A row of its own above the panels.
  Text& vehicles = ui::CreateParagraph("_Vehicles Text", body, "", 30, 1e4f);
  vehicles.SetColor(SOFT_WHITE);

  // The race: Race leads to the prize screen, which shows what the race is run for and starts it.
  SceneObject& race = WorldPanel("_Race Panel", body, "Race");
  ui::CreateParagraph("_Race Text", race.GetTransform(), "Race eleven cars to the finish. The podium wins cars, abilities and coins.", 28, 460);
  Button& raceButton = ui::CreateLayoutButton("_Race Button", race.GetTransform(), "Race", {300, 96}, PRIMARY, 200);
  raceButton.onClick.AddListener([] { MenuNavigator::INSTANCE->ShowMenu(PRIZE_SCREEN); });

  SceneObject& endless = WorldPanel("_Endless Panel", body, "Endless");
  Transform& in = endless.GetTransform();
  ui::CreateParagraph("_Endless Locked Text", in, "Win every special prize of this world to open its endless mode.", 28, 460);
  SceneObject& scores = ui::CreateGroup("_Endless Score Panel", in, LayoutDirection::VERTICAL, 4);
  SceneObject& last = ui::CreateGroup("_Last Score Panel", scores.GetTransform(), LayoutDirection::VERTICAL, 4);
  ui::CreateParagraph("_Last Score Text", last.GetTransform(), "", 30, 460);
  ui::SetLayoutSize(AddStars("_Last Score Stars", last.GetTransform(), {0.5f, 0.0f}, 34).GetSceneObject(), {34 * 3 + 8, 34});
  ui::CreateParagraph("_Hiscore Text", scores.GetTransform(), "", 32, 460, Color::White());
  ui::SetLayoutSize(AddStars("_Hiscore Stars", scores.GetTransform(), {0.5f, 0.0f}, 38).GetSceneObject(), {38 * 3 + 8, 38});
  Transform& buttons = ButtonRow("_Endless Buttons", in);
  Button& endlessButton = ui::CreateLayoutButton("_Endless Button", buttons, "Endless", {220, 96}, SECONDARY, 200);
  // While the endless mode is closed the button is dimmed under a veil, with a padlock before its
  // name, which keeps clear of it; it still takes presses, to say what opens it.
  RectTransform& label = *endlessButton.GetSceneObject().GetTransform().FindChild("Text")->GetSceneObject().GetComponent<RectTransform>();
  label.anchoredPosition.x += 24;
  label.sizeDelta.x -= 48;
  SceneObject& locked = ui::CreateStretched("_Endless Locked", endlessButton.GetTransform());
  ui::AddImage(locked, LOCKED_BUTTON_VEIL, 18).raycastTarget = false;
  SceneObject& lock = ui::CreateElement("_Lock Icon", locked.GetTransform(), {0.0f, 0.5f}, {40, 40}, {8, 0});
  Image& lockImage = ui::AddImage(lock, Color::White());
  lockImage.SetSprite(Sprites::Lock());
  lockImage.raycastTarget = false;
  Button& board = ui::CreateLayoutButton("_Leaderboard Button", buttons, "Leaderboard", {236, 96}, QUIET, 200);
  board.onClick.AddListener([] { MenuNavigator::INSTANCE->ShowLeaderboards(); });

  SetFirstSelected(screen, raceButton);
}

// A popup: a dim cover over the screen (it takes the pointers and the focus from the screen
// behind) and a panel as tall as its text and buttons, scrolling when the screen is shorter.
SceneObject& PopupPanel(SceneObject& popup) {
  ui::CreateCover("_Dim", popup.GetTransform(), DIM);
  SceneObject& panel = ui::CreateDialogWindow("_Panel", popup.GetTransform(), 640, {30, 26, 30, 26}, 24, PANEL, 26, {640, 320});
  // The text on a row of its own, the buttons side by side under it where they fit.
  LayoutGroup& layout = *panel.GetComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  return panel;
}

// Hands the popup parts on to the prize screens. These are references to objects of the scene, so
// the struct owns nothing and may be dropped after use.
struct MenuPopups {
  Transform& canvas;
  InfoPopupMenu& info;
  YesNoPopupMenu& question;
};

MenuPopups BuildPopups() {
  SceneObject& canvas = ui::CreateCanvas("Popup Canvas", POPUP_SORTING_ORDER);

  SceneObject& info = ui::CreateStretched("_Info Popup", canvas.GetTransform());
  SceneObject& infoPanel = PopupPanel(info);
  InfoPopupMenu& infoPopup = info.AddComponent<InfoPopupMenu>();
  infoPopup.infoText = &ui::CreateParagraph("_Info Text", infoPanel.GetTransform(), "", 34, 1e4f, Color::White(), TextAnchor::MIDDLE_CENTER, 60);
  Button& ok = ui::CreateLayoutButton("_InfoClose", infoPanel.GetTransform(), "OK", {220, CONTROL_HEIGHT});
  ok.onClick.AddListener([&infoPopup] { infoPopup.Close(); });

  SceneObject& question = ui::CreateStretched("_YesNo Popup", canvas.GetTransform());
  SceneObject& questionPanel = PopupPanel(question);
  YesNoPopupMenu& yesNo = question.AddComponent<YesNoPopupMenu>();
  yesNo.text = &ui::CreateParagraph("_Question Text", questionPanel.GetTransform(), "", 34, 1e4f, Color::White(), TextAnchor::MIDDLE_CENTER, 60);
  Transform& answers = questionPanel.GetTransform();
  Button& yes = ui::CreateLayoutButton("_Yes", answers, "Yes", {220, CONTROL_HEIGHT}, PRIMARY, 150);
  yes.onClick.AddListener([&yesNo] { yesNo.OnYes(); });
  Button& no = ui::CreateLayoutButton("_No", answers, "No", {220, CONTROL_HEIGHT}, QUIET, 150);
  no.onClick.AddListener([&yesNo] { yesNo.Close(); });
  return {canvas.GetTransform(), infoPopup, yesNo};
}

// The coin balance at the top right of every screen: the coin, then the amount, apart.
void BuildCoinBalance(Transform& canvas) {
  SceneObject& balance = ui::CreateElement("_CoinsPanel", canvas, {1.0f, 0.0f}, {ui::COINS_WIDTH, CONTROL_HEIGHT}, {-MARGIN, MARGIN});
  LayoutGroup& row = balance.AddComponent<LayoutGroup>();
  row.direction = LayoutDirection::HORIZONTAL;
  row.padding = {12, 10, 14, 10};
  row.spacing = 10;
  row.childAlignment = TextAnchor::MIDDLE_LEFT;
  row.controlChildWidth = true;
  ui::AddImage(balance, Color(0.05f, 0.06f, 0.12f, 0.8f), 18);
  SceneObject& coinIcon = ui::CreateElement("_CoinIcon", balance.GetTransform(), {0.5f, 0.5f}, {56, 56});
  ui::SetLayoutSize(coinIcon, {56, 56});
  ui::AddImage(coinIcon, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& coinText = ui::CreateElement("_CoinsText", balance.GetTransform(), {0.5f, 0.5f}, {10, 60});
  ui::SetLayoutSize(coinText, {10, 60}).flexibleWidth = 1;
  Text& coins = ui::AddText(coinText, "x0", 40, TITLE_GOLD, TextAnchor::MIDDLE_RIGHT);
  coins.bestFit = true;
  coins.wrap = false;
  SceneObject::Create("_Coins").AddComponent<CoinsManager>().coinsTextInMenu = &coins;
}

}  // namespace

void BuildMenuScene() {
  SceneObject::Create("_Global").AddComponent<Global>();
  // Survives scene loads like Global: the race rewards and the outcome of a race live on it.
  SceneObject::Create("_PrizeManager").AddComponent<PrizeManager>();
  SceneObject::Create("EventSystem").AddComponent<EventSystem>();
  SceneObject::Create("_GameServices").AddComponent<GameServicesManager>();
  MusicTrack::Add(SoundBank::MenuMusic());
  // The camera option holds for a run started before the options screen was ever shown.
  OptionsManager::LoadCameraOption();

  SceneObject& cameraObject = SceneObject::Create("Main Camera");
  Camera& camera = cameraObject.AddComponent<Camera>();
  camera.isMain = true;
  camera.clearToSky = false;
  camera.background = BACKGROUND;

  SceneObject& canvas = ui::CreateCanvas(MENU_CANVAS_NAME);
  BuildBackdrop(canvas.GetTransform());
  // The screens, one active at a time; the coin balance stays over all of them.
  SceneObject& menus = ui::CreateStretched(MENU_SCREENS_PARENT_NAME, canvas.GetTransform());
  BuildMainMenu(menus.GetTransform());
  BuildOptions(menus.GetTransform());
  GarageScreen::Build(menus.GetTransform());
  // The before-race prize screen comes with the popups it uses, after them.
  BuildHowToPlay(menus.GetTransform());
  BuildWorldList(menus.GetTransform());
  BuildWorldScreen(menus.GetTransform());
  DailyScreen::Build(menus.GetTransform());
  BuildCoinBalance(canvas.GetTransform());
  const MenuPopups popups = BuildPopups();
  RunResultScreen::Build(popups.canvas);
  PrizeScreens::Build(menus.GetTransform(), popups.canvas, popups.question, popups.info);
  CheckMenuScreens(menus.GetTransform());

  MenuNavigator& navigator = SceneObject::Create("_MenuNavigator").AddComponent<MenuNavigator>();
  navigator.defaultMenuId = MAIN_MENU_SCREEN;
  navigator.menusParent = &menus.GetTransform();
}

std::string MenuScreenPath(MenuScreenId screen) {
  return std::string(MENU_CANVAS_NAME) + "/" + MENU_SCREENS_PARENT_NAME + "/" + MenuNavigator::ScreenName(screen);
}
