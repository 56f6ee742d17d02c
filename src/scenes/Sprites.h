#pragma once
// Interface pictures drawn by code: heart, coin, stars, pause bars, lock.

#include <memory>

#include "platform/Sprite.h"

class Sprites {
 public:
  static std::shared_ptr<Sprite> Heart();
  static std::shared_ptr<Sprite> Coin();
  static std::shared_ptr<Sprite> FilledStar();
  static std::shared_ptr<Sprite> EmptyStar();
  static std::shared_ptr<Sprite> Pause();
  static std::shared_ptr<Sprite> Lock();
  // Forgets the made pictures (a fresh engine start).
  static void Reset();
};
