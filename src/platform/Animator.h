#pragma once
// Animation controllers: named states that play clips, triggers that switch states, a playback
// speed, and events at clip times that call an action of a component on the animator's object.
// Clips animate properties of the animator's object or of its descendants (by relative path).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/SceneObject.h"

class SceneObject;
class Transform;

enum class AnimatedProperty {
  POSITION_X, POSITION_Y, POSITION_Z,       // local position
  ROTATION_X, ROTATION_Y, ROTATION_Z,       // local Euler angles in degrees
  SCALE_X, SCALE_Y, SCALE_Z,                // local scale
  ANCHORED_X, ANCHORED_Y,                   // RectTransform anchored position
  ALPHA,                                    // alpha of the Graphic on the object
  ACTIVE                                    // active flag: > 0.5 active
};

enum class Interpolation { LINEAR, SMOOTH, STEP };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
};

struct AnimationCurve {
  std::string path;  // "" for the animator's own object, "Child/Grandchild" below it
  AnimatedProperty property = AnimatedProperty::POSITION_X;
  std::vector<Keyframe> keys;  // ascending time
  Interpolation interpolation = Interpolation::SMOOTH;

  float Evaluate(float time) const;
};

// Calls an action on the animator's object when the clip passes the time.
struct AnimationEvent {
  float time = 0.0f;
  std::function<void(SceneObject&)> action;
  // An event that calls member function of the first T on the animator's object, if there is one.
  template <class T>
  static AnimationEvent Call(float time, void (T::*member)());
};

struct AnimationClip {
  std::string name;
  float length = 1.0f;  // seconds at playback speed 1
  bool loop = false;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;
};

struct AnimatorState {
  std::shared_ptr<const AnimationClip> clip;  // may be empty: a state that animates nothing
  float speed = 1.0f;
  std::string nextState;  // entered when a non-looping clip ends; "" holds the last frame
};

struct AnimatorTransition {
  std::string fromState;  // "" from any state
  std::string trigger;
  std::string toState;
};

// Shared, read-only description of a controller; many animators can use one.
struct AnimatorController {
  std::string defaultState;
  std::map<std::string, AnimatorState, std::less<>> states;
  std::vector<AnimatorTransition> transitions;
};

class Animator final : public ComponentOf<Animator> {
 public:
  std::shared_ptr<const AnimatorController> controller;

  float GetSpeed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  // Plays a state from its start (at the next animation step). An unknown state logs a line.
  void Play(std::string_view stateName);
  // Sets a trigger; a transition for it leaves the current state at the next animation step.
  // A trigger that no transition takes stays set until one does or it is reset.
  void SetTrigger(std::string_view triggerName);
  void ResetTrigger(std::string_view triggerName);
  bool HasState(std::string_view stateName) const;
  bool HasTrigger(std::string_view triggerName) const;

  const std::string& GetCurrentStateName() const { return currentState; }
  // Seconds into the current state's clip (scaled by speeds).
  float GetStateTime() const { return stateTime; }
  bool IsInState(std::string_view stateName) const { return currentState == stateName; }

  // Advances by scaled frame time: transitions, clip end, curves, events. Called by the engine.
  void Advance(float deltaTime);

 protected:
  void OnEnable() override;

 private:
  void EnterState(const std::string& stateName);
  void ApplyCurves(const AnimationClip& clip, float time);
  void FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom);
  bool TakeTransition();
  Transform* ResolvePath(const std::string& path);

  float speed = 1.0f;
  std::string currentState;
  float stateTime = 0.0f;
  bool stateJustEntered = false;
  std::vector<std::string> pendingTriggers;
  std::string requestedState;
  std::map<std::string, ObjectId, std::less<>> pathCache;
};

template <class T>
AnimationEvent AnimationEvent::Call(float time, void (T::*member)()) {
  return AnimationEvent{time, [member](SceneObject& object) {
                          if (T* target = object.GetComponent<T>()) (target->*member)();
                        }};
}
