#pragma once
// Turns SDL input events into the engine's input queue: keys, the mouse as finger -1, real
// touches with small finger ids, and game controllers (the left stick as the axis, the d-pad
// and the buttons as keys). A click is
// exactly one touch: SDL's emulation between mouse and touch is off in both directions, and
// mouse events that SDL makes from touches are ignored.

#include <SDL.h>

#include <map>

#include "platform/Input.h"

namespace engine::sdl {

class InputTranslator {
 public:
  static constexpr int MOUSE_FINGER = -1;

  InputTranslator() = default;
  ~InputTranslator();
  InputTranslator(const InputTranslator&) = delete;
  InputTranslator& operator=(const InputTranslator&) = delete;

  // Sets the emulation hints; call before SDL_Init.
  static void SetHints();
  void Close();

  // Window coordinates times these factors give drawable pixels (high-DPI windows).
  void SetPixelScale(float x, float y) {
    pixelScaleX = x;
    pixelScaleY = y;
  }
  void SetDrawableSize(int width, int height) {
    drawableWidth = width;
    drawableHeight = height;
  }
  // True when the event was input and went to the engine.
  bool Handle(const SDL_Event& event);

  static bool MapKey(SDL_Keycode key, KeyCode& out);

 private:
  void HandleMouseButton(const SDL_MouseButtonEvent& event, bool down);
  void HandleFinger(const SDL_TouchFingerEvent& event);
  void HandleControllerButton(const SDL_ControllerButtonEvent& event, bool down);
  void UpdateControllerAxis();
  int FingerFor(SDL_FingerID finger, bool landing);

  float pixelScaleX = 1.0f;
  float pixelScaleY = 1.0f;
  int drawableWidth = 0;
  int drawableHeight = 0;
  bool mouseDown = false;
  std::map<SDL_FingerID, int> fingers;
  std::map<SDL_JoystickID, SDL_GameController*> controllers;
  float stickX = 0.0f;
};

}  // namespace engine::sdl
