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

// Two panels side by side on a wide screen, one above the other on a narrow one (canvas units);
// each may shrink to the narrowest phone, the car's picture keeping its shape.
constexpr float CAR_PANEL_WIDTH = 560;
constexpr float PANEL_LEAST_WIDTH = 300;
constexpr float OPTIONS_PANEL_WIDTH = 480;
constexpr float PANEL_SPACING = 24;
constexpr float PICTURE_INSET = 20;
// The car's name and details span the picture but for the lock at its top right.
constexpr float CAR_TEXT_LEFT = 22;
constexpr float CAR_TEXT_RIGHT = 108;
constexpr float BROWSE_BUTTON_SIZE = 88;
constexpr Vec2 ACTION_SIZE{432, 84};
constexpr float ROW_WIDTH = 432;
constexpr float ROW_LEAST_WIDTH = 240;
constexpr float ROW_SPACING = 10;

// The picture's pixels: one to one with the picture on a 1280 by 720 screen.
constexpr int PICTURE_WIDTH = 620;
// The car panel of 660 by 510 less the inset of 20 on each side leaves 620 by 470; change these
// together, or the picture is scaled or distorted.
constexpr int PICTURE_HEIGHT = 470;
// Far behind the menu camera, and far from the prize screen's car.
const Vec3 RIG_POSITION{0.0f, 0.0f, -3000.0f};
// A full turn takes 360 / 24 = 15 seconds.
constexpr float CAR_TURN_DEGREES_PER_SECOND = 24.0f;
// The camera looks down at the turntable from the front, the whole stand in view.
const Vec3 CAMERA_POSITION{0.0f, 2.5f, -6.9f};
// From 2.5 up and 6.9 away, a pitch of 16 degrees meets the turntable's axis about 0.5 above the
// stand (2.5 - 6.9 * tan 16), so the view centres on the car's body rather than its wheels.
const Vec3 CAMERA_ANGLES{16.0f, 0.0f, 0.0f};
constexpr float CAMERA_FIELD_OF_VIEW = 32;

SceneObject& Panel(const std::string& name, Transform& parent, float width) {
  SceneObject& panel = ui::CreateElement(name, parent, {0.5f, 0.5f}, {width, 100});
  ui::SetLayoutSize(panel, {width, 100}, {PANEL_LEAST_WIDTH, -1});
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
  // Both sprites are drawn at the first call, whichever side it asks for.
  static const std::shared_ptr<Sprite> leftArrow =
      Sprites::Draw("garage-arrow-left", 128, [](float x, float y) { return BrowseArrowShade(x, y, true); });
  static const std::shared_ptr<Sprite> rightArrow =
      Sprites::Draw("garage-arrow-right", 128, [](float x, float y) { return BrowseArrowShade(x, y, false); });
  return left ? leftArrow : rightArrow;
}

// A small triangle pointing down: the mark of a drop-down list.
std::shared_ptr<Sprite> ListMark() {
  static const std::shared_ptr<Sprite> mark = Sprites::Draw("garage-list-mark", 64, [](float x, float y) {
    // The half width grows from 0 at y = -0.45 to 0.6 at y = 0.35, which puts the point at the low
    // end of y.
    const bool inside = y < 0.35f && y > -0.45f && std::abs(x) < (y + 0.45f) * 0.75f;
    return inside ? SOFT_WHITE : Color::Clear();
  });
  return mark;
}

// One ability row: the kind's name above its drop-down list.
void BuildAbilityRow(SceneObject& row) {
  row.SetLayer(UI_LAYER);
  row.AddComponent<RectTransform>().Place({0.5f, 0.5f}, {ROW_WIDTH, 100});
  ui::SetLayoutSize(row, {ROW_WIDTH, -1}, {ROW_LEAST_WIDTH, -1});
  LayoutGroup& column = row.AddComponent<LayoutGroup>();
  column.spacing = 6;
  column.controlChildWidth = true;
  column.fitContent = true;
  ui::CreateParagraph(std::string(GarageManager::TITLE_TEXT_NAME), row.GetTransform(), "", 28, ROW_WIDTH, SOFT_WHITE,
                      TextAnchor::MIDDLE_LEFT, 34);
  SceneObject& list = ui::CreateElement(std::string(GarageManager::DROPDOWN_NAME), row.GetTransform(), {0.5f, 1.0f},
                                        {ROW_WIDTH, ui::CONTROL_HEIGHT});
  ui::SetLayoutSize(list, {ROW_WIDTH, ui::CONTROL_HEIGHT});
  ui::AddImage(list, CARD, 14);
  Dropdown& dropdown = list.AddComponent<Dropdown>();
  dropdown.navigation = Navigation::VERTICAL;
  SceneObject& caption = ui::CreateStretched("_Caption", list.GetTransform());
  RectTransform& captionRect = *caption.GetComponent<RectTransform>();
  captionRect.anchoredPosition = {-10, 0};
  captionRect.sizeDelta = {-80, -12};
  Text& captionText = ui::AddText(caption, "", 30, Color::White(), TextAnchor::MIDDLE_LEFT);
  captionText.bestFit = true;
  captionText.wrap = false;
  dropdown.captionText = &captionText;
  SceneObject& mark = ui::CreateElement("_List Mark", list.GetTransform(), {1.0f, 0.5f}, {30, 30}, {-20, 0});
  Image& markImage = ui::AddImage(mark, Color::White());
  markImage.SetSprite(ListMark());
  markImage.raycastTarget = false;
}

SceneObject& AbilityRowTemplate() {
  // The check lets the screen be built again for a new menu scene without registering the template
  // twice.
  if (!Resources::Has(GarageScreen::ABILITY_ROW_PATH)) Resources::RegisterTemplate(GarageScreen::ABILITY_ROW_PATH, BuildAbilityRow);
  return *Resources::Load(GarageScreen::ABILITY_ROW_PATH);
}

Image& BrowseButton(const std::string& name, Transform& picture, bool left, GarageManager& garage) {
  // Each button sits on its own edge of the picture, and the offset's sign changes with the side,
  // so that both move 12 units inwards.
  const Vec2 anchor{left ? 0.0f : 1.0f, 0.5f};
  SceneObject& object = ui::CreateElement(name, picture, anchor, {BROWSE_BUTTON_SIZE, BROWSE_BUTTON_SIZE},
                                          {left ? 12.0f : -12.0f, 0});
  Image& image = ui::AddImage(object, Color::White());
  image.SetSprite(BrowseArrow(left));
  Button& button = object.AddComponent<Button>();
  // Left and Right browse by themselves; the focus keeps to the screen's other controls.
  button.focusable = false;
  // The listener keeps a reference to the garage, so it must not outlive it; the button and the
  // manager belong to the same screen object.
  button.onClick.AddListener([&garage, left] { garage.MoveToNextCar(left); });
  return image;
}

// One line of text about the car at the top of its picture, as wide as the picture is but for the
// lock at its top right, shrunk to fit.
Text& CarLine(const std::string& name, Transform& picture, float fontSize, float height, float top, Color color) {
  SceneObject& object = ui::CreateElement(name, picture, {0.0f, 0.0f}, {0, height}, {CAR_TEXT_LEFT, top});
  RectTransform& rect = *object.GetComponent<RectTransform>();
  rect.anchorMax.x = 1.0f;
  rect.sizeDelta.x = -(CAR_TEXT_LEFT + CAR_TEXT_RIGHT);
  Text& line = ui::AddText(object, "", fontSize, color, TextAnchor::MIDDLE_LEFT);
  line.bestFit = true;
  line.wrap = false;
  return line;
}

void BuildCarPanel(Transform& panels, GarageManager& garage, const std::shared_ptr<Texture>& picture) {
  SceneObject& panel = Panel("_Car Panel", panels, CAR_PANEL_WIDTH);
  // The picture keeps its shape inside the panel's inset.
  panel.GetComponent<LayoutElement>()->aspectRatio = (static_cast<float>(PICTURE_WIDTH) + 2 * PICTURE_INSET) /
                                                     (static_cast<float>(PICTURE_HEIGHT) + 2 * PICTURE_INSET);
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
  SceneObject& panel = Panel("_Options Panel", panels, OPTIONS_PANEL_WIDTH);
  LayoutGroup& column = panel.AddComponent<LayoutGroup>();
  column.padding = {22, 20, 22, 20};
  column.spacing = ROW_SPACING;
  column.childAlignment = TextAnchor::UPPER_CENTER;
  column.controlChildWidth = true;
  column.fitContent = true;
  Transform& at = panel.GetTransform();
  // A dark face inside a gold edge, so that both the white "Select" and the red offer read.
  Button& action = ui::CreateLayoutButton("_Action Button", at, "", ACTION_SIZE, ACTION_EDGE, ROW_LEAST_WIDTH);
  action.navigation = Navigation::VERTICAL;
  SceneObject& face = ui::CreateStretched("_Face", action.GetTransform(), 3);
  ui::AddImage(face, ACTION_BUTTON, 16).raycastTarget = false;
  face.GetTransform().SetSiblingIndex(0);
  garage.actionButton = &action;
  Text& info = ui::CreateParagraph("_Info Text", at, "", 36, ACTION_SIZE.x, Color::White(), TextAnchor::MIDDLE_CENTER, ACTION_SIZE.y);
  info.bold = true;
  garage.infoText = &info;

  Text& title = ui::CreateParagraph("_Abilities Title", at, "Abilities", 34, ROW_WIDTH, TITLE_GOLD, TextAnchor::MIDDLE_CENTER, 40);
  title.bold = true;
  SceneObject& rows = ui::CreateGroup("_Ability Rows", at, LayoutDirection::VERTICAL, ROW_SPACING, TextAnchor::UPPER_CENTER);
  rows.GetComponent<LayoutGroup>()->controlChildWidth = true;
  garage.abilityHolder = &rows.GetTransform();
  garage.abilityTemplate = &AbilityRowTemplate();
}

CarPictureRig BuildRig(const std::shared_ptr<Texture>& picture) {
  // Options not set here keep their defaults, among them the starting heading of 150 degrees.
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

  ui::ScreenFrame frame = ui::CreateScreenFrame(screen, "Garage", "_Garage Panels", "Done", TextAnchor::UPPER_CENTER);
  Button& done = *frame.back;
  done.GetSceneObject().SetName("_Done");
  done.navigation = Navigation::VERTICAL;
  done.onClick.AddListener([&garage] { garage.OnDonePressed(); });
  SceneObject& panels = *frame.body;
  LayoutGroup& layout = *panels.GetComponent<LayoutGroup>();
  layout.direction = LayoutDirection::HORIZONTAL;
  layout.wrap = true;
  layout.spacing = PANEL_SPACING;
  BuildCarPanel(panels.GetTransform(), garage, picture);
  BuildOptionsPanel(panels.GetTransform(), garage);

  // Keys start on the action button when there is one, else on Done.
  MenuScreen& first = screen.AddComponent<MenuScreen>();
  first.firstSelected = &done;
  first.firstSelectedUnder = &panels.GetTransform().GetChild(1);
  return garage;
}
