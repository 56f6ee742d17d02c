#pragma once
// The picture of the controls: an arrow at each side and the text between them, "Tap left or
// right, or press the arrow keys, to change lanes". The first run shows it over the road; How to
// Play shows it too. It takes no taps: a tap on it steers.

#include "platform/Math.h"

class SceneObject;
class Transform;

class ControlsHintPanel {
 public:
  static constexpr const char* NAME = "_ControlsHint";
  static constexpr Vec2 SIZE{640, 96};

  static SceneObject& Build(Transform& parent, Vec2 anchor, Vec2 offset);
};
