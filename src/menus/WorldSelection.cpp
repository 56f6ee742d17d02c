/*
 * Rebuilds the list at each showing: old buttons are destroyed, then the template is cloned once
 * per world in the order the sorted list gives. Each clone is filled from its world's progress and
 * gets a click action that hands that world to the navigator. Awake must have parsed the shared
 * colours first, since the buttons look them up by difficulty Id.
 */
#include "menus/WorldSelection.h"

#include <stdexcept>
#include <string>

#include "content/World.h"
#include "content/WorldDifficulty.h"
#include "helpers/Misc.h"
#include "helpers/SceneExtensions.h"
#include "menus/MenuNavigator.h"
#include "menus/StarManager.h"
#include "platform/Button.h"
#include "platform/ColorUtility.h"
#include "platform/Image.h"
#include "platform/SceneObject.h"
#include "platform/Text.h"
#include "platform/Transform.h"

std::array<Color, 5> WorldSelection::MODE_COLORS{};

namespace {

// The named child of a world button; a template without it is a content error.
template <class T>
T& Part(Transform& button, const char* name) {
  Transform* child = SceneExtensions::FindRecursively(button, name);
  // A missing child and a child lacking the component both end as null, so one check covers the
  // two.
  T* part = child ? child->GetSceneObject().GetComponent<T>() : nullptr;
  if (!part) throw std::logic_error(std::string("WorldSelection: the world button has no ") + name);
  return *part;
}

SceneObject& PartObject(Transform& button, const char* name) {
  Transform* child = SceneExtensions::FindRecursively(button, name);
  if (!child) throw std::logic_error(std::string("WorldSelection: the world button has no ") + name);
  return child->GetSceneObject();
}

}  // namespace

void WorldSelection::Awake() {
  for (std::size_t i = 0; i < MODE_COLORS.size(); ++i) ColorUtility::TryParseHtmlString(MODE_COLOR_CODES[i], MODE_COLORS[i]);
}

void WorldSelection::OnEnable() {
  // Without this, each return to the screen would add a second set of buttons.
  SceneExtensions::DestroyChildren(*buttonsHolder);
  for (World* world : World::GetWorldsSortedByDifficulty()) AddWorldButton(*world);
}

void WorldSelection::AddWorldButton(World& world) {
  SceneObject& button = SceneObject::Instantiate(*buttonTemplate);
  button.SetName(std::string(BUTTON_NAME) + " " + std::to_string(world.id));
  button.GetTransform().SetParent(buttonsHolder.Get(), false);
  button.SetActive(true);
  Transform& root = button.GetTransform();
  const WorldProgress& progress = world.GetWorldProgress();

  Text& mode = Part<Text>(root, "_Mode Text");
  mode.SetText(world.difficulty->Name);
  // The Id is used directly as an index, so it must be 0 to 4; Id 2 gives the third colour,
  // #FF8E00FF.
  mode.SetColor(MODE_COLORS[static_cast<std::size_t>(world.difficulty->Id)]);
  Part<Text>(root, "_World Name Text").SetText(world.name);
  Part<Image>(root, "_Fill Image").SetFillAmount(progress.GetProgress());
  Part<Text>(root, "_Completion Text").SetText(progress.GetProgressPercentageString());
  Part<StarManager>(root, "_Stars").FillStars(world.GetHiscoreStars());
  if (progress.IsUnlockedWorld()) {
    // Only the unlocked case touches the lock; a locked world keeps it as the template has it and
    // gets its price filled in.
    PartObject(root, "_Locked").SetActive(false);
  } else {
    Part<Text>(root, "_Coin Text").SetText(Misc::FormatNumber(world.price));
  }
  Button* press = button.GetComponent<Button>();
  if (!press) throw std::logic_error("WorldSelection: the world button has no button on its root");
  // The click action keeps this pointer, so the world must outlive its button.
  World* chosen = &world;
  press->onClick.AddListener([chosen] {
    // The navigator is looked up at the press, not when the list is built; with none, the press
    // does nothing.
    if (MenuNavigator::INSTANCE) MenuNavigator::INSTANCE->ShowWorldMenu(*chosen);
  });
}
