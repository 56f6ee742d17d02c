/*
 * Receives SDL events one at a time through Handle and passes them to the engine as key presses,
 * touches, wheel steps and one controller axis. Mouse and finger positions are both converted to
 * drawable pixels first, so the scale and drawable size must be set before events arrive and again
 * when the window changes. State kept between events pairs each touch's end with its beginning: a
 * flag for the mouse button and a map from SDL finger ids to small ids. Open controllers are kept
 * in a second map until they are unplugged or Close runs.
 */
#include "engine/sdl/InputTranslator.h"

#include <cmath>
#include <set>

#include "engine/core/Engine.h"
#include "platform/Log.h"

namespace engine::sdl {

namespace {
// Stick travel below this reads as centred, so a resting stick does not steer.
constexpr float STICK_DEAD_ZONE = 0.5f;
}  // namespace

InputTranslator::~InputTranslator() { Close(); }

void InputTranslator::SetHints() {
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // With the trap on, Android's back button arrives as the key SDLK_AC_BACK, which MapKey turns
  // into ESCAPE, instead of leaving the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

// Emptying the map as well as closing its controllers lets the destructor call this again after an
// explicit Close without closing a controller twice.
void InputTranslator::Close() {
  for (auto& [id, controller] : controllers) SDL_GameControllerClose(controller);
  controllers.clear();
  fingers.clear();
  mouseDown = false;
}

// Writes out only when it returns true; on false the caller's variable stays as it was, so it must
// not be read.
bool InputTranslator::MapKey(SDL_Keycode key, KeyCode& out) {
  switch (key) {
    case SDLK_LEFT: out = KeyCode::LEFT; return true;
    case SDLK_RIGHT: out = KeyCode::RIGHT; return true;
    case SDLK_UP: out = KeyCode::UP; return true;
    case SDLK_DOWN: out = KeyCode::DOWN; return true;
    case SDLK_a: out = KeyCode::A; return true;
    case SDLK_d: out = KeyCode::D; return true;
    case SDLK_SPACE: out = KeyCode::SPACE; return true;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: out = KeyCode::ESCAPE; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: out = KeyCode::RETURN; return true;
    case SDLK_BACKSPACE: out = KeyCode::BACKSPACE; return true;
    default: return false;
  }
}

bool InputTranslator::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      KeyCode key;
      // A held key sends repeated SDL_KEYDOWN events; dropping them leaves one press and one
      // release for the engine.
      if (event.key.repeat || !MapKey(event.key.keysym.sym, key)) return false;
      Engine::QueueKey(key, event.type == SDL_KEYDOWN);
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      HandleMouseButton(event.button, event.type == SDL_MOUSEBUTTONDOWN);
      return true;
    case SDL_MOUSEMOTION:
      // Motion without the button held is hovering, and there is no touch to move.
      if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) return false;
      Engine::QueueTouch(MOUSE_FINGER, TouchPhase::MOVED,
                         {static_cast<float>(event.motion.x) * pixelScaleX, static_cast<float>(event.motion.y) * pixelScaleY});
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      HandleFinger(event.tfinger);
      return true;
    case SDL_MOUSEWHEEL: {
      // Over whatever lies under the pointer; a flipped wheel (natural scrolling) reports the
      // other way round.
      int x = 0, y = 0;
      SDL_GetMouseState(&x, &y);
      const float steps = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
      Engine::QueueWheel({static_cast<float>(x) * pixelScaleX, static_cast<float>(y) * pixelScaleY}, steps);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which)) {
        // SDL names a device by its index when it is added but by its instance id when it is
        // removed, so the map is keyed by the instance id for the removal to find it.
        controllers[SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller))] = controller;
        Log::Info(std::string("Input: game controller ") + (SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "?") + " connected");
      }
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (auto found = controllers.find(event.cdevice.which); found != controllers.end()) {
        SDL_GameControllerClose(found->second);
        controllers.erase(found);
        // An unplugged stick sends no centring event; without this reset the axis would keep its
        // last direction.
        stickX = 0.0f;
        UpdateControllerAxis();
      }
      return true;
    case SDL_CONTROLLERAXISMOTION:
      if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        // SDL's range is -32768 to 32767, so full left comes out slightly below -1;
        // UpdateControllerAxis reduces it to a sign.
        stickX = static_cast<float>(event.caxis.value) / 32767.0f;
        UpdateControllerAxis();
      }
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      HandleControllerButton(event.cbutton, event.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    default:
      return false;
  }
}

void InputTranslator::HandleMouseButton(const SDL_MouseButtonEvent& event, bool down) {
  const Vec2 position{static_cast<float>(event.x) * pixelScaleX, static_cast<float>(event.y) * pixelScaleY};
  if (down) {
    // A second press before a release is dropped, as is a release without a press below, so BEGAN
    // and ENDED alternate.
    if (mouseDown) return;
    mouseDown = true;
    Engine::QueueTouch(MOUSE_FINGER, TouchPhase::BEGAN, position);
  } else {
    if (!mouseDown) return;
    mouseDown = false;
    Engine::QueueTouch(MOUSE_FINGER, TouchPhase::ENDED, position);
  }
}

int InputTranslator::FingerFor(SDL_FingerID finger, bool landing) {
  if (auto found = fingers.find(finger); found != fingers.end()) return found->second;
  // -2 means an unknown finger; it cannot clash with MOUSE_FINGER (-1) or with real touches, which
  // count from 0.
  if (!landing) return -2;
  // The lowest id no finger on the screen has, as phones number their touches.
  std::set<int> used;
  for (const auto& [sdlId, id] : fingers) used.insert(id);
  // With ids 0 and 2 in use, the next finger gets 1.
  int id = 0;
  while (used.count(id)) ++id;
  fingers[finger] = id;
  return id;
}

void InputTranslator::HandleFinger(const SDL_TouchFingerEvent& event) {
  // SDL gives finger positions as fractions of the window, not window coordinates, hence the
  // drawable size instead of the pixel scale: 0.5 across a width of 1080 is 540.
  const Vec2 position{event.x * static_cast<float>(drawableWidth), event.y * static_cast<float>(drawableHeight)};
  const bool landing = event.type == SDL_FINGERDOWN;
  const int id = FingerFor(event.fingerId, landing);
  if (id == -2) return;
  if (event.type == SDL_FINGERDOWN) {
    Engine::QueueTouch(id, TouchPhase::BEGAN, position);
  } else if (event.type == SDL_FINGERMOTION) {
    Engine::QueueTouch(id, TouchPhase::MOVED, position);
  } else {
    Engine::QueueTouch(id, TouchPhase::ENDED, position);
    // Frees the id for the next finger to land, only after ENDED has been queued under it.
    fingers.erase(event.fingerId);
  }
}

void InputTranslator::HandleControllerButton(const SDL_ControllerButtonEvent& event, bool down) {
  // The d-pad and the face buttons act as the keys they stand for: the d-pad steers and moves the
  // interface's focus like the arrows, A presses like Return, B goes back like Escape.
  KeyCode key;
  switch (event.button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: key = KeyCode::LEFT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: key = KeyCode::RIGHT; break;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: key = KeyCode::UP; break;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: key = KeyCode::DOWN; break;
    case SDL_CONTROLLER_BUTTON_A: key = KeyCode::RETURN; break;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK: key = KeyCode::ESCAPE; break;
    case SDL_CONTROLLER_BUTTON_START: key = KeyCode::SPACE; break;
    // Other buttons leave here, before the unset key could be queued.
    default: return;
  }
  Engine::QueueKey(key, down);
}

void InputTranslator::UpdateControllerAxis() {
  float value = 0.0f;
  // The axis is all or nothing: 0.3 gives 0, while 0.5 gives 1 and -0.6 gives -1.
  if (std::abs(stickX) >= STICK_DEAD_ZONE) {
    value = stickX < 0.0f ? -1.0f : 1.0f;
  }
  Engine::SetControllerAxis(value);
}

}  // namespace engine::sdl
