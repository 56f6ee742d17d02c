/*
 * Keys, touches and wheel turns are queued as they arrive, and BeginFrame turns the queues into
 * one snapshot that the getters read until the next BeginFrame. It must run once per frame before
 * anything reads the input, or presses and ended touches linger. A press and release too quick for
 * one frame are spread over two. The Input functions at the end are the game's view of the same
 * single instance, where keys, axis and touch count read as nothing while the interface captures
 * input.
 */
#include "engine/core/InputState.h"

#include "platform/StaticState.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
const StaticState::Reset INPUT_RESET(StaticState::ENGINE, [] { InputState::Get().Reset(); });
}  // namespace

InputState& InputState::Get() {
  static InputState state;
  return state;
}

void InputState::QueueKey(KeyCode key, bool down) { keyQueue.push_back({key, down}); }

void InputState::QueueTouch(int fingerId, TouchPhase phase, Vec2 position) { touchQueue.push_back({fingerId, phase, position}); }

void InputState::BeginFrame() {
  downThisFrame.fill(false);
  // Releases held over from last frame come before the new events, so that a key tapped again now
  // counts as a fresh press.
  for (std::size_t k = 0; k < held.size(); ++k) {
    if (releasePending[k]) held[k] = releasePending[k] = false;
  }
  for (const KeyEvent& event : keyQueue) {
    const std::size_t k = Index(event.key);
    if (event.down) {
      // A repeated down of a key already held is not a new press.
      if (!held[k]) downThisFrame[k] = true;
      held[k] = true;
      // Down, up, down within one frame leaves the key held, so the release noted by the up is
      // dropped.
      releasePending[k] = false;
    } else if (downThisFrame[k]) {
      // Down and up between two frames: the key is seen down for this frame, released next.
      releasePending[k] = true;
    } else {
      held[k] = false;
    }
  }
  keyQueue.clear();
  wheels.swap(wheelQueue);
  wheelQueue.clear();

  // Touches that ended last frame are gone; the others are stationary unless an event moves them.
  std::erase_if(touches, [](const Touch& touch) { return touch.phase == TouchPhase::ENDED || touch.phase == TouchPhase::CANCELED; });
  for (Touch& touch : touches) touch.phase = TouchPhase::STATIONARY;
  std::vector<Touch> deferred;
  for (const Touch& event : touchQueue) {
    auto existing = std::find_if(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == event.fingerId; });
    if (event.phase == TouchPhase::BEGAN) {
      if (existing != touches.end()) {
        deferred.push_back(event);  // a new landing of a finger that is still ending
      } else {
        touches.push_back(event);
      }
      continue;
    }
    // A move or lift of a finger that is not down here, for example after Reset, is dropped.
    if (existing == touches.end()) continue;
    if (existing->phase == TouchPhase::BEGAN && (event.phase == TouchPhase::ENDED || event.phase == TouchPhase::CANCELED)) {
      // A tap between two frames: it lands in this frame and lifts in the next.
      deferred.push_back(event);
      continue;
    }
    if (existing->phase == TouchPhase::BEGAN && event.phase == TouchPhase::MOVED) {
      // The phase stays BEGAN so that the landing is still seen, at the newest position.
      existing->position = event.position;
      continue;
    }
    // The last event wins: a move followed by a lift shows as ENDED at the lift's position.
    existing->phase = event.phase;
    existing->position = event.position;
  }
  // Deferred events head the next frame's queue, ahead of those that arrive later.
  touchQueue = std::move(deferred);
}

// Screen size, dpi and safe insets keep their values.
void InputState::Reset() {
  keyQueue.clear();
  touchQueue.clear();
  wheelQueue.clear();
  wheels.clear();
  held.fill(false);
  downThisFrame.fill(false);
  releasePending.fill(false);
  touches.clear();
  controllerAxis = 0.0f;
  capturedByInterface = false;
  orientation = DeviceOrientation::UNKNOWN;
}

float InputState::GetHorizontal() const {
  float value = 0.0f;
  if (GetKey(KeyCode::LEFT) || GetKey(KeyCode::A)) value -= 1.0f;
  if (GetKey(KeyCode::RIGHT) || GetKey(KeyCode::D)) value += 1.0f;
  // The controller counts when the keys give zero, also when left and right cancel out. Its value
  // snaps to a full step: 0.7 gives 1, while 0.5 gives 0.
  if (value == 0.0f && std::abs(controllerAxis) > 0.5f) value = controllerAxis > 0 ? 1.0f : -1.0f;
  return value;
}

Rect InputState::GetSafeArea() const {
  const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
  // Insets that leave nothing of the screen are ignored: a damaged report must not hide the game.
  const float left = std::clamp(safeInsets.x, 0.0f, w), top = std::clamp(safeInsets.y, 0.0f, h);
  const float right = std::clamp(safeInsets.z, 0.0f, w), bottom = std::clamp(safeInsets.w, 0.0f, h);
  if (left + right >= w * 0.5f || top + bottom >= h * 0.5f) return {0.0f, 0.0f, w, h};
  return {left, top, w - left - right, h - top - bottom};
}

DeviceOrientation InputState::GetOrientation() const {
  if (orientation != DeviceOrientation::UNKNOWN) return orientation;
  // A square screen counts as portrait.
  return screenWidth > screenHeight ? DeviceOrientation::LANDSCAPE_LEFT : DeviceOrientation::PORTRAIT;
}

}  // namespace engine

using engine::InputState;

namespace {
bool GameSeesInput() { return !InputState::Get().IsCapturedByInterface(); }
}  // namespace

float Input::GetAxisRaw(InputAxis) { return GameSeesInput() ? InputState::Get().GetHorizontal() : 0.0f; }
bool Input::GetKeyDown(KeyCode key) { return GameSeesInput() && InputState::Get().GetKeyDown(key); }
bool Input::GetKey(KeyCode key) { return GameSeesInput() && InputState::Get().GetKey(key); }
int Input::GetTouchCount() { return GameSeesInput() ? static_cast<int>(InputState::Get().GetTouches().size()) : 0; }
// An index outside the list throws from at(), and so does a negative one, which becomes huge in
// the cast.
const Touch& Input::GetTouch(int index) { return InputState::Get().GetTouches().at(static_cast<std::size_t>(index)); }
DeviceOrientation Input::GetDeviceOrientation() { return InputState::Get().GetOrientation(); }
int Screen::GetWidth() { return InputState::Get().screenWidth; }
int Screen::GetHeight() { return InputState::Get().screenHeight; }
float Screen::GetDpi() { return InputState::Get().dpi; }
Rect Screen::GetSafeArea() { return InputState::Get().GetSafeArea(); }
