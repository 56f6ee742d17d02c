#pragma once
// Interface pictures drawn by code: heart, coin, stars, pause bars, lock, arrows, goblet, the game's
// icon, the menus' backdrop. Each is made once.

#include <functional>
#include <memory>
#include <string>

#include "platform/Math.h"
#include "platform/Sprite.h"

class Sprites {
 public:
  // A colour for a point of the picture, x and y in [-1, 1] with y up; alpha is the coverage.
  using Shade = std::function<Color(float x, float y)>;

  // Draws a square picture by sampling the shade several times per pixel, so edges are smooth;
  // read instead from the picture kept of an earlier start where there is one (PictureCache).
  static std::shared_ptr<Sprite> Draw(const std::string& name, int size, const Shade& shade);

  static std::shared_ptr<Sprite> Heart();
  static std::shared_ptr<Sprite> Coin();
  static std::shared_ptr<Sprite> FilledStar();
  static std::shared_ptr<Sprite> EmptyStar();
  static std::shared_ptr<Sprite> Pause();
  static std::shared_ptr<Sprite> Lock();
  // White arrows for the hint of the controls.
  static std::shared_ptr<Sprite> ArrowLeft();
  static std::shared_ptr<Sprite> ArrowRight();
  // The game's icon (window, desktop entry), APP_ICON_SIZE pixels square.
  static constexpr int APP_ICON_SIZE = 256;
  static std::shared_ptr<Sprite> AppIcon();
  // A prize goblet in light greys, so that an image's colour gives it its metal (gold, silver,
  // bronze).
  static std::shared_ptr<Sprite> Goblet();
  // A road at night running to the horizon, stretched behind the menus' screens.
  static std::shared_ptr<Sprite> MenuBackdrop();

 private:
  static void Paint(Texture& texture, const Shade& shade);
};
