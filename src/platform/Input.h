#pragma once
// Input as the game reads it in a frame: the horizontal axis, key-down edges, touches,
// the screen and the device orientation.

#include <string_view>
#include <vector>

#include "platform/Math.h"

enum class KeyCode { LEFT, RIGHT, UP, DOWN, A, D, SPACE, ESCAPE, RETURN, BACKSPACE };
enum class InputAxis { HORIZONTAL };
enum class TouchPhase { BEGAN, MOVED, STATIONARY, ENDED, CANCELED };
enum class DeviceOrientation {
  UNKNOWN,
  PORTRAIT,
  PORTRAIT_UPSIDE_DOWN,
  LANDSCAPE_LEFT,
  LANDSCAPE_RIGHT,
  FACE_UP,
  FACE_DOWN
};

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::BEGAN;
  Vec2 position{0.0f};  // pixels from the left and the top edge of the screen
};

class Input {
 public:
  // -1, 0 or +1: Left/A and the left of a controller give -1, Right/D and its right +1.
  static float GetAxisRaw(InputAxis axis);
  // The key went down in this frame.
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static int GetTouchCount();
  // Touch index in [0, GetTouchCount()), in the order the fingers landed.
  static const Touch& GetTouch(int index);
  static DeviceOrientation GetDeviceOrientation();
};

class Screen {
 public:
  static int GetWidth();
  static int GetHeight();
  static float GetDpi();
  // The part of the screen clear of notches, rounded corners and system bars, in pixels from the
  // top left corner; the whole screen where the platform reports nothing.
  static Rect GetSafeArea();
};
