#include "scenes/MenuScene.h"

#include <functional>
#include <string>

#include "content/CoinsManager.h"
#include "content/DisplayOptions.h"
#include "content/Global.h"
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
#include "platform/Camera.h"
#include "platform/EventSystem.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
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
using ui::ListButton;
// Colours of this scene's own: behind everything, behind a popup, locks and bars.
constexpr Color BACKGROUND{0.05f, 0.07f, 0.16f, 1};
constexpr Color DIM{0.0f, 0.0f, 0.03f, 0.72f};
constexpr Color LOCKED_COVER{0.02f, 0.03f, 0.08f, 0.78f};
// Over a control that is closed but still says why when pressed: its name stays readable.
constexpr Color LOCKED_BUTTON_VEIL{0.02f, 0.03f, 0.08f, 0.62f};
constexpr Color BAR_BACK{0.03f, 0.04f, 0.1f, 1};
constexpr Color BAR_FILL{0.2f, 0.85f, 0.35f, 1};

// The back control and the coin balance at the top corners; titles keep clear of them.
constexpr float SIDE_CONTROLS_WIDTH = 240;

// Popups draw over every screen, and under the leaderboards and the simulated video.
constexpr int POPUP_SORTING_ORDER = 10;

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
  first.firstSelected = &control;
  first.firstSelectedUnder = orFirstUnder;
}

// A title between the back control and the coin balance, shrunk to fit on narrow screens.
Text& TitleLabel(const std::string& name, Transform& parent, const std::string& title, float top) {
  SceneObject& object = Label(name, parent, title, 60, {0.5f, 0.0f}, {0, 90}, {0, top}, TITLE_GOLD);
  RectTransform& rect = *object.GetComponent<RectTransform>();
  rect.anchorMin.x = 0;
  rect.anchorMax.x = 1;
  rect.sizeDelta.x = -2 * SIDE_CONTROLS_WIDTH;
  Text& text = *object.GetComponent<Text>();
  text.bold = true;
  text.bestFit = true;
  text.wrap = false;
  return text;
}

// The title of a screen and its back control, at the top left.
Button& Header(SceneObject& screen, const std::string& title) {
  TitleLabel("_Screen Title", screen.GetTransform(), title, 20);
  Button& back = ui::CreateButton("_Back", screen.GetTransform(), "Back", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  back.onClick.AddListener([] { MenuNavigator::INSTANCE->OnBackPressed(); });
  return back;
}

void BuildBackdrop(Transform& canvas) {
  SceneObject& backdrop = ui::CreateStretched("_Backdrop", canvas);
  ui::AddImage(backdrop, Color::White()).SetSprite(Sprites::MenuBackdrop());
  SceneObject& shade = ui::CreateStretched("_Shade", canvas);
  ui::AddImage(shade, Color(0.02f, 0.03f, 0.1f, 0.35f));
}

void BuildMainMenu(Transform& menus) {
  SceneObject& screen = Screen(menus, MAIN_MENU_SCREEN);
  Transform& at = screen.GetTransform();
  // Top to bottom in a landscape 720 units: title 60-170, tagline to 206, the two hiscore lines to
  // 278, the buttons 288-626, the small controls from 632; portrait spreads the same downwards.
  SceneObject& title = Label("_Title", at, "SWERVE", 100, {0.5f, 0.12f}, {560, 110}, {0, -13}, TITLE_GOLD);
  title.GetComponent<Text>()->bold = true;
  title.GetComponent<Text>()->outline = Color(0.45f, 0.12f, 0.0f, 0.9f);
  Label("_Tagline", at, "Dodge. Race. Collect.", 28, {0.5f, 0.12f}, {640, 34}, {0, 90});
  SceneObject& hiscore = Label("_MainHiscore", at, "", 28, {0.5f, 0.12f}, {640, 68}, {0, 132}, Color::White());
  hiscore.AddComponent<MainHiscore>();

  // Clear of the hiscore above and of the row at the foot, with the focus frame around a button.
  // A column of rows: the garage and the options share the last one.
  SceneObject& column = ui::CreateElement("_MainButtons", at, {0.5f, 0.5f}, {420, 338}, {0, 97});
  LayoutGroup& layout = column.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = 12;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  Button& play = ListButton("_Play", column.GetTransform(), "Play", {420, 92}, PRIMARY);
  play.onClick.AddListener([] { MenuNavigator::LoadEndlessGame(false); });
  ListButton("_Worlds", column.GetTransform(), "Worlds", {420, 70}).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(WORLD_LIST_SCREEN);
  });
  ListButton("_DailyRun", column.GetTransform(), "Daily Run", {420, 70}, PRIMARY).onClick.AddListener([] {
    MenuNavigator::LoadDailyRun();
  });
  ListButton("_Garage", column.GetTransform(), "Garage", {204, 70}).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(GARAGE_SCREEN);
  });
  ListButton("_Options", column.GetTransform(), "Options", {204, 70}).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(OPTIONS_SCREEN);
  });
  SetFirstSelected(screen, play);

  // Smaller controls in a row at the foot of the screen.
  // One row in landscape, two in portrait.
  SceneObject& row = ui::CreateElement("_MoreButtons", at, {0.5f, 1.0f}, {0, 142}, {0, -24});
  RectTransform& rowRect = *row.GetComponent<RectTransform>();
  rowRect.anchorMin.x = 0;
  rowRect.anchorMax.x = 1;
  rowRect.sizeDelta.x = -40;
  LayoutGroup& rowLayout = row.AddComponent<LayoutGroup>();
  rowLayout.direction = LayoutDirection::HORIZONTAL;
  rowLayout.wrap = true;
  rowLayout.spacing = 14;
  rowLayout.childAlignment = TextAnchor::LOWER_CENTER;
  // The main menu has no world: every leaderboard is listed.
  ListButton("_AllLeaderboards", row.GetTransform(), "Leaderboards", {250, 64}, QUIET).onClick.AddListener([] {
    if (GameServicesManager::INSTANCE) GameServicesManager::INSTANCE->OnShowLeaderboard("");
  });
  Button& rate = ListButton("_RateGame", row.GetTransform(), "Rate the Game", {250, 64}, QUIET);
  RateApp& rateApp = rate.GetSceneObject().AddComponent<RateApp>();
  rate.onClick.AddListener([&rateApp] { rateApp.OpenAndroidRateURL(); });
  ListButton("_HowToPlay", row.GetTransform(), "How to Play", {250, 64}, QUIET).onClick.AddListener([] {
    MenuNavigator::INSTANCE->ShowMenu(HOW_TO_PLAY_SCREEN);
  });
}

Toggle& OptionRow(const std::string& name, Transform& parent, const std::string& text) {
  SceneObject& row = ui::CreateElement(name, parent, {0.5f, 0.5f}, {600, 84});
  LayoutElement& element = row.AddComponent<LayoutElement>();
  element.preferredWidth = 600;
  element.preferredHeight = 84;
  ui::AddImage(row, CARD, 16);
  Toggle& toggle = row.AddComponent<Toggle>();
  Label("Label", row.GetTransform(), text, 34, {0.0f, 0.5f}, {440, 70}, {28, 0}, SOFT_WHITE, TextAnchor::MIDDLE_LEFT);
  SceneObject& box = ui::CreateElement("_Box", row.GetTransform(), {1.0f, 0.5f}, {56, 56}, {-24, 0});
  ui::AddImage(box, BAR_BACK, 10).raycastTarget = false;
  SceneObject& check = ui::CreateStretched("_Check", box.GetTransform(), 9);
  Image& mark = ui::AddImage(check, BAR_FILL, 6);
  mark.raycastTarget = false;
  toggle.checkGraphic = &mark;
  check.SetActive(false);
  return toggle;
}

// The 3D view's resolution: a label and a button for each choice, the chosen one filled.
void RenderScaleRow(Transform& parent, OptionsManager& options) {
  SceneObject& row = ui::CreateElement("_RenderScaleRow", parent, {0.5f, 0.5f}, {600, 84});
  LayoutElement& element = row.AddComponent<LayoutElement>();
  element.preferredWidth = 600;
  element.preferredHeight = 84;
  ui::AddImage(row, CARD, 16).raycastTarget = false;
  Label("Label", row.GetTransform(), "3D resolution", 34, {0.0f, 0.5f}, {250, 70}, {28, 0}, SOFT_WHITE, TextAnchor::MIDDLE_LEFT);
  constexpr Vec2 BUTTON{92, 56};
  constexpr float GAP = 10;
  const auto& choices = DisplayOptions::RENDER_SCALE_CHOICES;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const int percent = choices[i];
    const float fromRight = 24 + static_cast<float>(choices.size() - 1 - i) * (BUTTON.x + GAP);
    SceneObject& choice = ui::CreateElement("_RenderScale" + std::to_string(percent), row.GetTransform(), {1.0f, 0.5f}, BUTTON,
                                            {-fromRight, 0});
    ui::AddImage(choice, BAR_BACK, 12);
    options.renderScaleButtons.emplace_back(choice.AddComponent<Button>());
    SceneObject& mark = ui::CreateStretched("_Chosen", choice.GetTransform(), 4);
    Image& fill = ui::AddImage(mark, BAR_FILL, 9);
    fill.raycastTarget = false;
    options.renderScaleMarks.emplace_back(fill);
    mark.SetActive(false);
    SceneObject& label = ui::CreateStretched("Text", choice.GetTransform(), 6);
    ui::AddText(label, percent == 100 ? "Full" : std::to_string(percent) + "%", 28).bestFit = true;
  }
}

// A volume's bar (its fill is the volume) and its percentage.
struct VolumeLevel {
  Image& bar;
  Text& text;
};

// A volume: its label, "-" and "+" that step it, its bar and its percentage, named "_" + name +
// "Row", "Down", "Up", "Bar" and "Text".
VolumeLevel VolumeRow(Transform& column, const std::string& name, const std::string& label, std::function<void(int)> step) {
  SceneObject& row = ui::CreateElement("_" + name + "Row", column, {0.5f, 0.5f}, {600, 110});
  LayoutElement& element = row.AddComponent<LayoutElement>();
  element.preferredWidth = 600;
  element.preferredHeight = 110;
  ui::AddImage(row, CARD, 16).raycastTarget = false;
  Transform& at = row.GetTransform();
  Label("Label", at, label, 34, {0.0f, 0.0f}, {300, 50}, {28, 6}, SOFT_WHITE, TextAnchor::MIDDLE_LEFT);
  Text& text = *Label("_" + name + "Text", at, "", 30, {1.0f, 0.0f}, {160, 50}, {-28, 6}, SOFT_WHITE, TextAnchor::MIDDLE_RIGHT)
                     .GetComponent<Text>();
  Button& down = ui::CreateButton("_" + name + "Down", at, "-", {0.0f, 1.0f}, {64, 44}, {24, -10}, QUIET);
  Button& up = ui::CreateButton("_" + name + "Up", at, "+", {1.0f, 1.0f}, {64, 44}, {-24, -10}, QUIET);
  SceneObject& bar = ui::CreateElement("_" + name + "BarBack", at, {0.5f, 1.0f}, {400, 22}, {0, -21});
  ui::AddImage(bar, BAR_BACK, 11).raycastTarget = false;
  SceneObject& fill = ui::CreateStretched("_" + name + "Bar", bar.GetTransform(), 3);
  Image& fillImage = ui::AddImage(fill, BAR_FILL, 8);
  fillImage.type = ImageType::FILLED;
  fillImage.raycastTarget = false;
  down.onClick.AddListener([step] { step(-1); });
  up.onClick.AddListener([step] { step(1); });
  return {fillImage, text};
}

void BuildOptions(Transform& menus) {
  SceneObject& screen = Screen(menus, OPTIONS_SCREEN);
  Header(screen, "Options");
  SceneObject& column = ui::CreateElement("_OptionRows", screen.GetTransform(), {0.5f, 0.5f}, {600, 596}, {0, 52});
  LayoutGroup& layout = column.AddComponent<LayoutGroup>();
  layout.spacing = 8;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  OptionsManager& options = screen.AddComponent<OptionsManager>();
  // What the player sees, then what they hear.
  options.cameraFollowsCarToggle = &OptionRow("_CameraToggle", column.GetTransform(), "Camera follows the car");
  RenderScaleRow(column.GetTransform(), options);
  options.ghostsToggle = &OptionRow("_GhostsToggle", column.GetTransform(), "Ghost of the best run");
  options.muteToggle = &OptionRow("_MuteToggle", column.GetTransform(), "Mute");
  SetFirstSelected(screen, *options.cameraFollowsCarToggle);

  const VolumeLevel sound = VolumeRow(column.GetTransform(), "Volume", "Sound", [&options](int steps) { options.OnVolumeStep(steps); });
  options.volumeBar = &sound.bar;
  options.volumeText = &sound.text;
  const VolumeLevel music = VolumeRow(column.GetTransform(), "Music", "Music", [&options](int steps) { options.OnMusicStep(steps); });
  options.musicBar = &music.bar;
  options.musicText = &music.text;
}

void BuildHowToPlay(Transform& menus) {
  SceneObject& screen = Screen(menus, HOW_TO_PLAY_SCREEN);
  Button& back = Header(screen, "How to Play");
  SetFirstSelected(screen, back);
  SceneObject& panel = ui::CreateElement("_HowToPlayPanel", screen.GetTransform(), {0.5f, 0.5f}, {660, 470}, {0, 50});
  ui::AddImage(panel, PANEL, 24);
  ControlsHintPanel::Build(panel.GetTransform(), {0.5f, 0.0f}, {0, 12});
  Label("_HowToPlayText", panel.GetTransform(),
        "Steer one lane at a time: the arrow keys, A and D, or a tap on the left or right half of the screen.\n\n"
        "Every row leaves one lane free. Hearts give a life, coins buy cars and worlds.\n\n"
        "Endless runs get faster at every checkpoint. Races in a world pit you against eleven cars: finish on the podium to win "
        "cars, abilities and coins.\n\n"
        "Space, Escape or the pause button pause a run; Escape or Backspace go back in the menus.",
        28, {0.5f, 0.5f}, {600, 350}, {0, 50}, SOFT_WHITE, TextAnchor::MIDDLE_LEFT)
      .GetComponent<Text>()
      ->bestFit = true;
}

// One world button: difficulty, name, progress bar and percentage, stars, and the lock with the
// price over it while the world is locked.
SceneObject& WorldButtonTemplate() {
  SceneObject& button = SceneObject::CreateTemplate(std::string(WorldSelection::BUTTON_NAME));
  button.SetLayer(UI_LAYER);
  button.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {520, 92});
  LayoutElement& element = button.AddComponent<LayoutElement>();
  element.preferredWidth = 520;
  element.preferredHeight = 92;
  ui::AddImage(button, CARD, 16);
  button.AddComponent<Button>();
  Transform& at = button.GetTransform();
  Label("_Mode Text", at, "", 22, {0.0f, 0.0f}, {240, 30}, {20, 8}, Color::White(), TextAnchor::MIDDLE_LEFT).GetComponent<Text>()->bold = true;
  Label("_World Name Text", at, "", 30, {0.0f, 0.0f}, {300, 42}, {20, 36}, Color::White(), TextAnchor::MIDDLE_LEFT)
      .GetComponent<Text>()->bold = true;
  AddStars("_Stars", at, {1.0f, 0.0f}, 30, {-18, 10});
  SceneObject& bar = ui::CreateElement("_Fill Back", at, {1.0f, 1.0f}, {120, 14}, {-84, -16});
  ui::AddImage(bar, BAR_BACK, 7).raycastTarget = false;
  SceneObject& fill = ui::CreateStretched("_Fill Image", bar.GetTransform(), 2);
  Image& fillImage = ui::AddImage(fill, BAR_FILL, 5);
  fillImage.type = ImageType::FILLED;
  fillImage.raycastTarget = false;
  Label("_Completion Text", at, "", 22, {1.0f, 1.0f}, {64, 30}, {-16, -8}, SOFT_WHITE, TextAnchor::MIDDLE_RIGHT);

  SceneObject& locked = ui::CreateStretched("_Locked", at);
  ui::AddImage(locked, LOCKED_COVER, 16).raycastTarget = false;
  SceneObject& lock = ui::CreateElement("_Lock Icon", locked.GetTransform(), {1.0f, 0.5f}, {44, 44}, {-178, 0});
  ui::AddImage(lock, Color::White()).SetSprite(Sprites::Lock());
  SceneObject& coin = ui::CreateElement("_Coin Icon", locked.GetTransform(), {1.0f, 0.5f}, {32, 32}, {-136, 0});
  ui::AddImage(coin, Color::White()).SetSprite(Sprites::Coin());
  Label("_Coin Text", locked.GetTransform(), "", 30, {1.0f, 0.5f}, {124, 44}, {-8, 0}, TITLE_GOLD, TextAnchor::MIDDLE_LEFT);
  return button;
}

void BuildWorldList(Transform& menus) {
  SceneObject& screen = Screen(menus, WORLD_LIST_SCREEN);
  Button& back = Header(screen, "Worlds");
  SceneObject& holder = ui::CreateStretched("_WorldButtons", screen.GetTransform());
  RectTransform& area = *holder.GetComponent<RectTransform>();
  area.anchoredPosition = {0, 60};
  area.sizeDelta = {-40, -140};
  LayoutGroup& grid = holder.AddComponent<LayoutGroup>();
  grid.direction = LayoutDirection::HORIZONTAL;
  grid.wrap = true;
  grid.spacing = 12;
  grid.childAlignment = TextAnchor::MIDDLE_CENTER;
  WorldSelection& selection = screen.AddComponent<WorldSelection>();
  selection.buttonTemplate = &WorldButtonTemplate();
  selection.buttonsHolder = &holder.GetTransform();
  // The first world button takes the focus (Back while the list is empty).
  SetFirstSelected(screen, back, &holder.GetTransform());
}

// A panel of the world screen, sized for the two-column (landscape) or stacked (portrait) layout.
SceneObject& WorldPanel(const std::string& name, Transform& parent, const std::string& title) {
  SceneObject& panel = ui::CreateElement(name, parent, {0.5f, 0.5f}, {520, 400});
  LayoutElement& element = panel.AddComponent<LayoutElement>();
  element.preferredWidth = 520;
  element.preferredHeight = 400;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  Label("_Panel Title", panel.GetTransform(), title, 40, {0.5f, 0.0f}, {480, 56}, {0, 18}, TITLE_GOLD).GetComponent<Text>()->bold = true;
  return panel;
}

void BuildWorldScreen(Transform& menus) {
  SceneObject& screen = Screen(menus, SELECTED_WORLD_SCREEN);
  screen.AddComponent<WorldOptions>();
  Transform& at = screen.GetTransform();
  Button& back = ui::CreateButton("_Back", at, "Back", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  back.onClick.AddListener([] { MenuNavigator::INSTANCE->OnBackPressed(); });
  TitleLabel("_World Name Text", at, "", 14);
  Label("_Vehicles Text", at, "", 30, {0.5f, 0.0f}, {640, 44}, {0, 108});

  SceneObject& panels = ui::CreateStretched("_WorldPanels", at);
  RectTransform& area = *panels.GetComponent<RectTransform>();
  area.anchoredPosition = {0, 80};
  area.sizeDelta = {-40, -180};
  LayoutGroup& layout = panels.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = 24;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;

  // The race: Race leads to the prize screen, which shows what the race is run for and starts it.
  SceneObject& race = WorldPanel("_Race Panel", panels.GetTransform(), "Race");
  Label("_Race Text", race.GetTransform(), "Race eleven cars to the finish. The podium wins cars, abilities and coins.", 28,
        {0.5f, 0.0f}, {460, 150}, {0, 90});
  Button& raceButton = ui::CreateButton("_Race Button", race.GetTransform(), "Race", {0.5f, 1.0f}, {300, 96}, {0, -36}, PRIMARY);
  raceButton.onClick.AddListener([] { MenuNavigator::INSTANCE->ShowMenu(PRIZE_SCREEN); });

  SceneObject& endless = WorldPanel("_Endless Panel", panels.GetTransform(), "Endless");
  Transform& in = endless.GetTransform();
  Label("_Endless Locked Text", in, "Win every special prize of this world to open its endless mode.", 28, {0.5f, 0.0f},
        {460, 150}, {0, 90});
  SceneObject& scores = ui::CreateElement("_Endless Score Panel", in, {0.5f, 0.0f}, {480, 180}, {0, 80});
  SceneObject& last = ui::CreateElement("_Last Score Panel", scores.GetTransform(), {0.5f, 0.0f}, {480, 84});
  Label("_Last Score Text", last.GetTransform(), "", 30, {0.5f, 0.0f}, {460, 40});
  AddStars("_Last Score Stars", last.GetTransform(), {0.5f, 0.0f}, 34, {0, 44});
  Label("_Hiscore Text", scores.GetTransform(), "", 32, {0.5f, 0.0f}, {460, 42}, {0, 92}, Color::White());
  AddStars("_Hiscore Stars", scores.GetTransform(), {0.5f, 0.0f}, 38, {0, 136});
  Button& endlessButton = ui::CreateButton("_Endless Button", in, "Endless", {0.0f, 1.0f}, {220, 96}, {24, -36});
  // While the endless mode is closed the button is dimmed under a veil, with a padlock on its
  // left edge, clear of its name; it still takes presses, to say what opens it.
  SceneObject& locked = ui::CreateStretched("_Endless Locked", endlessButton.GetTransform());
  ui::AddImage(locked, LOCKED_BUTTON_VEIL, 18).raycastTarget = false;
  SceneObject& lock = ui::CreateElement("_Lock Icon", locked.GetTransform(), {0.0f, 0.5f}, {50, 50}, {-16, 0});
  Image& lockImage = ui::AddImage(lock, Color::White());
  lockImage.SetSprite(Sprites::Lock());
  lockImage.raycastTarget = false;
  Button& board = ui::CreateButton("_Leaderboard Button", in, "Leaderboard", {1.0f, 1.0f}, {236, 96}, {-24, -36}, QUIET);
  board.GetSceneObject().GetTransform().FindChild("Text")->GetSceneObject().GetComponent<Text>()->wrap = false;
  board.onClick.AddListener([] { MenuNavigator::INSTANCE->ShowLeaderboards(); });

  SetFirstSelected(screen, raceButton);
}

// A popup: a dim cover over the screen (it takes the pointers and the focus from the screen
// behind) and a panel with the text.
SceneObject& PopupPanel(SceneObject& popup, float height) {
  ui::AddImage(popup, DIM);
  SceneObject& panel = ui::CreateElement("_Panel", popup.GetTransform(), {0.5f, 0.5f}, {640, height});
  ui::AddImage(panel, PANEL, 26);
  return panel;
}

struct MenuPopups {
  Transform& canvas;
  InfoPopupMenu& info;
  YesNoPopupMenu& question;
};

MenuPopups BuildPopups() {
  SceneObject& canvas = ui::CreateCanvas("Popup Canvas", POPUP_SORTING_ORDER);

  SceneObject& info = ui::CreateStretched("_Info Popup", canvas.GetTransform());
  SceneObject& infoPanel = PopupPanel(info, 320);
  InfoPopupMenu& infoPopup = info.AddComponent<InfoPopupMenu>();
  infoPopup.infoText = Label("_Info Text", infoPanel.GetTransform(), "", 34, {0.5f, 0.0f}, {580, 190}, {0, 20}, Color::White())
                           .GetComponent<Text>();
  Button& ok = ui::CreateButton("_InfoClose", infoPanel.GetTransform(), "OK", {0.5f, 1.0f}, {220, 80}, {0, -24});
  ok.onClick.AddListener([&infoPopup] { infoPopup.Close(); });

  SceneObject& question = ui::CreateStretched("_YesNo Popup", canvas.GetTransform());
  SceneObject& questionPanel = PopupPanel(question, 320);
  YesNoPopupMenu& yesNo = question.AddComponent<YesNoPopupMenu>();
  yesNo.text = Label("_Question Text", questionPanel.GetTransform(), "", 34, {0.5f, 0.0f}, {580, 190}, {0, 20}, Color::White())
                   .GetComponent<Text>();
  Button& yes = ui::CreateButton("_Yes", questionPanel.GetTransform(), "Yes", {0.5f, 1.0f}, {220, 80}, {-125, -24}, PRIMARY);
  yes.onClick.AddListener([&yesNo] { yesNo.OnYes(); });
  Button& no = ui::CreateButton("_No", questionPanel.GetTransform(), "No", {0.5f, 1.0f}, {220, 80}, {125, -24}, QUIET);
  no.onClick.AddListener([&yesNo] { yesNo.Close(); });
  return {canvas.GetTransform(), infoPopup, yesNo};
}

void BuildCoinBalance(Transform& canvas) {
  SceneObject& balance = ui::CreateElement("_CoinsPanel", canvas, {1.0f, 0.0f}, {210, 76}, {-24, 24});
  ui::AddImage(balance, Color(0.05f, 0.06f, 0.12f, 0.8f), 18);
  SceneObject& coinIcon = ui::CreateElement("_CoinIcon", balance.GetTransform(), {0.0f, 0.5f}, {54, 54}, {12, 0});
  ui::AddImage(coinIcon, Color::White()).SetSprite(Sprites::Coin());
  SceneObject& coinText = ui::CreateElement("_CoinsText", balance.GetTransform(), {1.0f, 0.5f}, {130, 64}, {-12, 0});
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
