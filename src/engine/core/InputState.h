#pragma once
// The input of the current frame, made from the events queued since the last frame.

#include <array>
#include <vector>

#include "platform/Input.h"

namespace engine {

class InputState {
 public:
  static InputState& Get();

  void QueueKey(KeyCode key, bool down);
  void QueueTouch(int fingerId, TouchPhase phase, Vec2 position);
  // The mouse wheel turned at a position: steps up (positive) or down (negative) notches.
  struct Wheel {
    Vec2 position;
    float steps;
  };
  void QueueWheel(Vec2 position, float steps) { wheelQueue.push_back({position, steps}); }
  const std::vector<Wheel>& GetWheels() const { return wheels; }
  void SetControllerAxis(float value) { controllerAxis = value; }
  // Turns the queued events into this frame's input.
  void BeginFrame();
  void Reset();

  bool GetKey(KeyCode key) const { return held[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return downThisFrame[Index(key)]; }
  // The interface used this frame's press of the key: the game does not see it go down.
  void ConsumeKeyDown(KeyCode key) { downThisFrame[Index(key)] = false; }
  // While set, the game's view of the input (Input::...) is empty: no keys, touches or axis. The
  // interface still reads the real input through this class.
  void SetCapturedByInterface(bool value) { capturedByInterface = value; }
  bool IsCapturedByInterface() const { return capturedByInterface; }
  float GetHorizontal() const;
  const std::vector<Touch>& GetTouches() const { return touches; }

  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 96.0f;
  // The safe area's distances from the screen's left, top, right and bottom edges, in pixels.
  Vec4 safeInsets{0.0f};
  Rect GetSafeArea() const;
  DeviceOrientation orientation = DeviceOrientation::UNKNOWN;
  DeviceOrientation GetOrientation() const;

 private:
  static constexpr int KEY_COUNT = static_cast<int>(KeyCode::BACKSPACE) + 1;
  static std::size_t Index(KeyCode key) { return static_cast<std::size_t>(key); }

  struct KeyEvent {
    KeyCode key;
    bool down;
  };
  std::vector<KeyEvent> keyQueue;
  std::vector<Touch> touchQueue;
  std::vector<Wheel> wheelQueue;
  std::vector<Wheel> wheels;
  std::array<bool, KEY_COUNT> held{};
  std::array<bool, KEY_COUNT> downThisFrame{};
  std::array<bool, KEY_COUNT> releasePending{};
  std::vector<Touch> touches;
  float controllerAxis = 0.0f;
  bool capturedByInterface = false;
};

}  // namespace engine
