#pragma once
// The world list: one button per world, easiest first, with its difficulty in the difficulty's
// colour, its name, progress, stars and, while locked, its price. A press opens the world through
// the navigator, which offers to buy a locked one. Rebuilt every time the screen is shown.

#include <array>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class SceneObject;
class Transform;
class World;

class WorldSelection final : public ComponentOf<WorldSelection> {
 public:
  // Colour of a difficulty's name, by the difficulty's Id: Easy, Medium, Hard, Elite, Legendary.
  static constexpr std::array<const char*, 5> MODE_COLOR_CODES{"#32FF00FF", "#F0FF00FF", "#FF8E00FF", "#FF0000FF", "#00F4FFFF"};
  static std::array<Color, 5> MODE_COLORS;
  // Each button is named this followed by its world's id ("_World Button 3").
  static constexpr std::string_view BUTTON_NAME = "_World Button";

  // Scene settings: the template of one button (with the named children "_Mode Text",
  // "_World Name Text", "_Fill Image", "_Completion Text", "_Stars", "_Locked", "_Coin Text") and
  // the parent of the buttons.
  Ref<SceneObject> buttonTemplate;
  Ref<Transform> buttonsHolder;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void AddWorldButton(World& world);
};
