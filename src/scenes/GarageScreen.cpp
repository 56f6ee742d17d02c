#include "scenes/GarageScreen.h"

#include <cmath>
#include <memory>
#include <string>

#include "content/GarageManager.h"
#include "menus/HideMenuListener.h"
#include "menus/MenuNavigator.h"
#include "menus/MenuScreen.h"
#include "menus/MenuScreenId.h"
#include "platform/Camera.h"
#include "platform/LayoutElement.h"
#include "platform/LayoutGroup.h"
#include "platform/RawImage.h"
#include "platform/Resources.h"
#include "platform/Texture.h"
#include "run/Car.h"
#include "scenes/CarPictureRig.h"
#include "scenes/Sprites.h"
#include "scenes/UiBuilder.h"

namespace {

using namespace ui::palette;
constexpr Color PICTURE_BACKGROUND{0.12f, 0.15f, 0.30f, 1};
constexpr Color LOCKED_VEIL{0.02f, 0.03f, 0.08f, 0.45f};
// The action button is dark, so that both its white "Select" and its red offer read.
constexpr Color ACTION_BUTTON{0.05f, 0.06f, 0.13f, 1};
constexpr Color ACTION_EDGE = TITLE_GOLD.WithAlpha(0.9f);

// Two panels side by side in landscape, one above the other in portrait (canvas units).
constexpr Vec2 CAR_PANEL_SIZE{660, 510};
constexpr Vec2 OPTIONS_PANEL_SIZE{500, 510};
constexpr float PANEL_SPACING = 24;
constexpr float PICTURE_INSET = 20;
// The car's name and details span the picture but for the lock at its top right.
constexpr float CAR_TEXT_WIDTH = 490;
constexpr float BROWSE_BUTTON_SIZE = 88;
constexpr Vec2 ACTION_SIZE{440, 84};
constexpr float ROW_WIDTH = 440;
constexpr float ROW_HEIGHT = 100;
constexpr float ROW_SPACING = 12;

// The picture's pixels: one to one with the picture on a 1280 by 720 screen.
constexpr int PICTURE_WIDTH = 620;
constexpr int PICTURE_HEIGHT = 470;
// Far behind the menu camera, and far from the prize screen's car.
const Vec3 RIG_POSITION{0.0f, 0.0f, -3000.0f};
constexpr float CAR_TURN_DEGREES_PER_SECOND = 24.0f;
// The camera looks down at the turntable from the front, the whole stand in view.
const Vec3 CAMERA_POSITION{0.0f, 2.5f, -6.9f};
const Vec3 CAMERA_ANGLES{16.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 32;

SceneObject& Label(const std::string& name, Transform& parent, const std::string& text, float fontSize, Vec2 anchor,
                   Vec2 size, Vec2 offset, Color color, TextAnchor alignment = TextAnchor::MIDDLE_CENTER) {
  SceneObject& object = ui::CreateElement(name, parent, anchor, size, offset);
  ui::AddText(object, text, fontSize, color, alignment);
  return object;
}

SceneObject& Panel(const std::string& name, Transform& parent, Vec2 size) {
  SceneObject& panel = ui::CreateElement(name, parent, {0.5f, 0.5f}, size);
  LayoutElement& element = panel.AddComponent<LayoutElement>();
  element.preferredWidth = size.x;
  element.preferredHeight = size.y;
  ui::AddImage(panel, PANEL, 24).raycastTarget = false;
  return panel;
}

// A round button face with a chevron pointing right, or left when mirrored.
Color BrowseArrowShade(float x, float y, bool mirrored) {
  if (mirrored) x = -x;
  const float d = std::hypot(x, y);
  if (d > 0.97f) return Color::Clear();
  // Two strokes meeting at a point on the right.
  const float stroke = std::abs(std::abs(y) + 0.75f * (x - 0.32f));
  if (stroke < 0.13f && x > -0.32f && x < 0.36f && std::abs(y) < 0.5f) return Color::White();
  if (d > 0.88f) return TITLE_GOLD;
  return SECONDARY.WithAlpha(0.92f);
}

std::shared_ptr<Sprite> BrowseArrow(bool left) {
  static const std::shared_ptr<Sprite> leftArrow =
      Sprites::Draw("garage-arrow-left", 128, [](float x, float y) { return BrowseArrowShade(x, y, true); });
  static const std::shared_ptr<Sprite> rightArrow =
      Sprites::Draw("garage-arrow-right", 128, [](float x, float y) { return BrowseArrowShade(x, y, false); });
  return left ? leftArrow : rightArrow;
}

// A small triangle pointing down: the mark of a drop-down list.
std::shared_ptr<Sprite> ListMark() {
  static const std::shared_ptr<Sprite> mark = Sprites::Draw("garage-list-mark", 64, [](float x, float y) {
    const bool inside = y < 0.35f && y > -0.45f && std::abs(x) < (y + 0.45f) * 0.75f;
    return inside ? SOFT_WHITE : Color::Clear();
  });
  return mark;
}

// One ability row: the kind's name above its drop-down list.
void BuildAbilityRow(SceneObject& row) {
  row.SetLayer(UI_LAYER);
  row.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {ROW_WIDTH, ROW_HEIGHT});
  LayoutElement& element = row.AddComponent<LayoutElement>();
  element.preferredWidth = ROW_WIDTH;
  element.preferredHeight = ROW_HEIGHT;
  Label(std::string(GarageManager::TITLE_TEXT_NAME), row.GetTransform(), "", 28, {0.0f, 0.0f}, {ROW_WIDTH, 34}, {4, 0},
        SOFT_WHITE, TextAnchor::MIDDLE_LEFT);
  SceneObject& list = ui::CreateElement(std::string(GarageManager::DROPDOWN_NAME), row.GetTransform(), {0.5f, 1.0f},
                                        {ROW_WIDTH, 60});
  ui::AddImage(list, CARD, 14);
  Dropdown& dropdown = list.AddComponent<Dropdown>();
  dropdown.navigation = Navigation::VERTICAL;
  SceneObject& caption = Label("_Caption", list.GetTransform(), "", 30, {0.0f, 0.5f}, {ROW_WIDTH - 80, 56}, {20, 0},
                               Color::White(), TextAnchor::MIDDLE_LEFT);
  Text& captionText = *caption.GetComponent<Text>();
  captionText.bestFit = true;
  captionText.wrap = false;
  dropdown.captionText = &captionText;
  SceneObject& mark = ui::CreateElement("_List Mark", list.GetTransform(), {1.0f, 0.5f}, {30, 30}, {-20, 0});
  Image& markImage = ui::AddImage(mark, Color::White());
  markImage.SetSprite(ListMark());
  markImage.raycastTarget = false;
}

SceneObject& AbilityRowTemplate() {
  if (!Resources::Has(GarageScreen::ABILITY_ROW_PATH)) Resources::RegisterTemplate(GarageScreen::ABILITY_ROW_PATH, BuildAbilityRow);
  return *Resources::Load(GarageScreen::ABILITY_ROW_PATH);
}

Image& BrowseButton(const std::string& name, Transform& picture, bool left, GarageManager& garage) {
  const Vec2 anchor{left ? 0.0f : 1.0f, 0.5f};
  SceneObject& object = ui::CreateElement(name, picture, anchor, {BROWSE_BUTTON_SIZE, BROWSE_BUTTON_SIZE},
                                          {left ? 12.0f : -12.0f, 0});
  Image& image = ui::AddImage(object, Color::White());
  image.SetSprite(BrowseArrow(left));
  Button& button = object.AddComponent<Button>();
  // Left and Right browse by themselves; the focus keeps to the screen's other controls.
  button.focusable = false;
  button.onClick.AddListener([&garage, left] { garage.MoveToNextCar(left); });
  return image;
}

// One line of text about the car at the top of its picture, shrunk to fit beside the lock.
Text& CarLine(const std::string& name, Transform& picture, float fontSize, float height, float top, Color color) {
  Text& line = *Label(name, picture, "", fontSize, {0.0f, 0.0f}, {CAR_TEXT_WIDTH, height}, {22, top}, color,
                      TextAnchor::MIDDLE_LEFT).GetComponent<Text>();
  line.bestFit = true;
  line.wrap = false;
  return line;
}

void BuildCarPanel(Transform& panels, GarageManager& garage, const std::shared_ptr<Texture>& picture) {
  SceneObject& panel = Panel("_Car Panel", panels, CAR_PANEL_SIZE);
  SceneObject& frame = ui::CreateStretched("_Car Picture", panel.GetTransform(), PICTURE_INSET);
  RawImage& image = frame.AddComponent<RawImage>();
  image.texture = picture;
  image.raycastTarget = false;
  Transform& at = frame.GetTransform();

  SceneObject& locked = ui::CreateStretched("_Locked Image", at);
  Image& veil = ui::AddImage(locked, LOCKED_VEIL, 10);
  veil.raycastTarget = false;
  // At the top right, clear of the car's name.
  SceneObject& lock = ui::CreateElement("_Lock Icon", locked.GetTransform(), {1.0f, 0.0f}, {80, 80}, {-18, 16});
  Image& lockImage = ui::AddImage(lock, Color::White());
  lockImage.SetSprite(Sprites::Lock());
  lockImage.raycastTarget = false;
  garage.lockedImage = &veil;

  // The car's name and what sets it apart, over the top of its picture (and of the veil).
  Text& name = CarLine("_Car Name Text", at, 42, 52, 12, TITLE_GOLD);
  name.bold = true;
  garage.carNameText = &name;
  garage.carDetailsText = &CarLine("_Car Details Text", at, 26, 34, 64, SOFT_WHITE);

  garage.leftButtonImage = &BrowseButton("_Browse Left", at, true, garage);
  garage.rightButtonImage = &BrowseButton("_Browse Right", at, false, garage);
}

void BuildOptionsPanel(Transform& panels, GarageManager& garage) {
  SceneObject& panel = Panel("_Options Panel", panels, OPTIONS_PANEL_SIZE);
  Transform& at = panel.GetTransform();
  // A dark face inside a gold edge, so that both the white "Select" and the red offer read.
  Button& action = ui::CreateButton("_Action Button", at, "", {0.5f, 0.0f}, ACTION_SIZE, {0, 26}, ACTION_EDGE);
  action.navigation = Navigation::VERTICAL;
  SceneObject& face = ui::CreateStretched("_Face", action.GetTransform(), 3);
  ui::AddImage(face, ACTION_BUTTON, 16).raycastTarget = false;
  face.GetTransform().SetSiblingIndex(0);
  garage.actionButton = &action;
  SceneObject& info = Label("_Info Text", at, "", 36, {0.5f, 0.0f}, ACTION_SIZE, {0, 26}, Color::White());
  Text& infoText = *info.GetComponent<Text>();
  infoText.bold = true;
  // One line, as wide as the action button it stands in for.
  infoText.bestFit = true;
  infoText.wrap = false;
  garage.infoText = &infoText;

  Label("_Abilities Title", at, "Abilities", 34, {0.5f, 0.0f}, {440, 44}, {0, 128}, TITLE_GOLD).GetComponent<Text>()->bold = true;
  SceneObject& rows = ui::CreateElement("_Ability Rows", at, {0.5f, 0.0f},
                                        {ROW_WIDTH, 3 * ROW_HEIGHT + 2 * ROW_SPACING}, {0, 178});
  LayoutGroup& layout = rows.AddComponent<LayoutGroup>();
  layout.spacing = ROW_SPACING;
  layout.childAlignment = TextAnchor::UPPER_CENTER;
  garage.abilityHolder = &rows.GetTransform();
  garage.abilityTemplate = &AbilityRowTemplate();
}

CarPictureRig BuildRig(const std::shared_ptr<Texture>& picture) {
  CarPictureRigOptions options;
  options.name = GarageScreen::RIG_NAME;
  options.holderName = GarageScreen::CAR_HOLDER_NAME;
  options.position = RIG_POSITION;
  options.layer = GarageScreen::CAR_LAYER;
  options.picture = picture;
  options.background = PICTURE_BACKGROUND;
  options.turnDegreesPerSecond = CAR_TURN_DEGREES_PER_SECOND;
  options.cameraPosition = CAMERA_POSITION;
  options.cameraAngles = CAMERA_ANGLES;
  options.fieldOfView = CAMERA_FIELD_OF_VIEW;
  options.withStand = true;
  const CarPictureRig rig = CarPictureRigs::Build(options);
  // Shown with the garage screen only (its companion listener).
  rig.root->SetActive(false);
  return rig;
}

}  // namespace

GarageManager& GarageScreen::Build(Transform& menusParent) {
  SceneObject& screen = ui::CreateStretched(MenuNavigator::ScreenName(GARAGE_SCREEN), menusParent);
  screen.SetActive(false);
  const std::shared_ptr<Texture> picture = CarPictureRigs::MakePicture(PICTURE_WIDTH, PICTURE_HEIGHT, "garage car picture");
  const CarPictureRig rig = BuildRig(picture);
  // First, so that the rig is shown before the garage puts the car on it.
  screen.AddComponent<HideMenuListener>().sceneObjectToHideAsWell = rig.root;

  GarageManager& garage = screen.AddComponent<GarageManager>();
  garage.carHolder = rig.holder;
  garage.loadCar = [](int carId) -> SceneObject& { return Car::LoadCar(carId); };
  garage.goBack = [] {
    if (MenuNavigator::INSTANCE) MenuNavigator::INSTANCE->OnBackPressed();
  };

  Transform& at = screen.GetTransform();
  Button& done = ui::CreateButton("_Done", at, "Done", {0.0f, 0.0f}, {170, 76}, {24, 24}, QUIET);
  done.navigation = Navigation::VERTICAL;
  done.onClick.AddListener([&garage] { garage.OnDonePressed(); });
  SceneObject& title = Label("_Screen Title", at, "Garage", 60, {0.5f, 0.0f}, {0, 90}, {0, 20}, TITLE_GOLD);
  RectTransform& titleRect = *title.GetComponent<RectTransform>();
  titleRect.anchorMin.x = 0;
  titleRect.anchorMax.x = 1;
  // Clear of the done control and the coin balance at the top corners.
  titleRect.sizeDelta.x = -480;
  Text& titleText = *title.GetComponent<Text>();
  titleText.bold = true;
  titleText.bestFit = true;
  titleText.wrap = false;

  SceneObject& panels = ui::CreateStretched("_Garage Panels", at);
  RectTransform& area = *panels.GetComponent<RectTransform>();
  area.anchoredPosition = {0, 60};
  area.sizeDelta = {-40, -140};
  LayoutGroup& layout = panels.AddComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = PANEL_SPACING;
  layout.childAlignment = TextAnchor::MIDDLE_CENTER;
  BuildCarPanel(panels.GetTransform(), garage, picture);
  BuildOptionsPanel(panels.GetTransform(), garage);

  // Keys start on the action button when there is one, else on Done.
  MenuScreen& first = screen.AddComponent<MenuScreen>();
  first.firstSelected = &done;
  first.firstSelectedUnder = &panels.GetTransform().GetChild(1);
  return garage;
}
