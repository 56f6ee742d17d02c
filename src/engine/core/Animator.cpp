/*
 * Plays keyframed clips on a tree of transforms, driven by a small state machine. Play and
 * SetTrigger just record a wish; the next Advance turns it into a state change, moves the state's
 * time on, applies the clip's curves and fires the events passed on the way. Animators register
 * with AnimationSystem when enabled, and its Advance steps them each frame and drops those that
 * are gone or disabled. Event actions can run arbitrary game code, so state is checked again after
 * they return.
 */
#include "platform/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/AnimationSystem.h"
#include "engine/core/ObjectRegistry.h"
#include "platform/Graphic.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/SceneObject.h"

// Holds the first value before the first key and the last value after the last one. Between keys
// at times 0 and 1 with values 0 and 10, time 0.25 gives 2.5 when linear and 1.5625 when smooth (f
// = 0.0625 * 2.5).
float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) return 0.0f;
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Needs keys sorted by time. The checks above leave a time strictly between the first and last
  // key, so next is neither begin nor end; at exactly a key's time, that key is a, and a STEP
  // curve already shows its value.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  if (interpolation == Interpolation::STEP) return a.value;
  const float span = b.time - a.time;
  float f = span > 0 ? (time - a.time) / span : 1.0f;
  if (interpolation == Interpolation::SMOOTH) f = f * f * (3.0f - 2.0f * f);
  return a.value + (b.value - a.value) * f;
}

void Animator::OnEnable() {
  // Like a freshly enabled controller: back to the default state, triggers forgotten.
  pendingTriggers.clear();
  requestedState.clear();
  currentState.clear();
  stateTime = 0.0f;
  if (controller && !controller->defaultState.empty()) EnterState(controller->defaultState);
  // Every path the controller's clips animate is looked up now, so that playing a state of a
  // pooled clone for the first time later allocates nothing.
  if (controller) {
    // Room for every trigger at once, so that setting one allocates nothing either.
    pendingTriggers.reserve(controller->transitions.size());
    for (const auto& [name, state] : controller->states) {
      if (!state.clip) continue;
      for (const AnimationCurve& curve : state.clip->curves) ResolvePath(curve.path);
    }
  }
  engine::AnimationSystem::Get().Register(*this);
}

bool Animator::HasState(std::string_view stateName) const {
  return controller && controller->states.find(stateName) != controller->states.end();
}

bool Animator::HasTrigger(std::string_view triggerName) const {
  if (!controller) return false;
  return std::any_of(controller->transitions.begin(), controller->transitions.end(),
                     [&](const AnimatorTransition& t) { return t.trigger == triggerName; });
}

// The last request before the next Advance wins, and an unknown name leaves an earlier request
// alone. Asking for the state already playing restarts it.
void Animator::Play(std::string_view stateName) {
  if (!HasState(stateName)) {
    Log::Warning("Animator: '" + GetSceneObject().GetName() + "' has no state '" + std::string(stateName) + "'");
    return;
  }
  requestedState = std::string(stateName);
}

// A trigger waits until a transition uses it, ResetTrigger removes it or the animator is enabled
// again; setting it twice before then counts once.
void Animator::SetTrigger(std::string_view triggerName) {
  if (std::find(pendingTriggers.begin(), pendingTriggers.end(), triggerName) == pendingTriggers.end()) {
    pendingTriggers.emplace_back(triggerName);
  }
}

void Animator::ResetTrigger(std::string_view triggerName) { std::erase(pendingTriggers, std::string(triggerName)); }

void Animator::EnterState(const std::string& stateName) {
  currentState = stateName;
  stateTime = 0.0f;
  // Makes the next Advance include events at time 0, which its usual time window would leave out.
  stateJustEntered = true;
}

// Takes the first transition, in the controller's order, that fits the current state and has its
// trigger pending; an empty fromState fits any state. Only that trigger is used up, so others wait
// for a later Advance.
bool Animator::TakeTransition() {
  if (!controller || pendingTriggers.empty()) return false;
  for (const AnimatorTransition& transition : controller->transitions) {
    if (!transition.fromState.empty() && transition.fromState != currentState) continue;
    auto trigger = std::find(pendingTriggers.begin(), pendingTriggers.end(), transition.trigger);
    if (trigger == pendingTriggers.end()) continue;
    pendingTriggers.erase(trigger);
    EnterState(transition.toState);
    return true;
  }
  return false;
}

// Walks the child names in a path such as "Body/Wheel" and remembers the result by object id, not
// by pointer, so a destroyed target can be noticed. A remembered target is used while it exists
// and still sits below this animator; otherwise the path is walked again.
Transform* Animator::ResolvePath(const std::string& path) {
  if (path.empty()) return &GetTransform();
  auto cached = pathCache.find(path);
  if (cached != pathCache.end()) {
    auto* known = static_cast<Transform*>(engine::ObjectRegistry::Get().Lookup(cached->second));
    if (known && known->IsChildOf(GetTransform())) return known;
  }
  Transform* at = &GetTransform();
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::string_view part = std::string_view(path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    at = at->FindChild(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  pathCache[path] = at ? at->GetInstanceId() : 0;
  return at;
}

void Animator::ApplyCurves(const AnimationClip& clip, float time) {
  for (const AnimationCurve& curve : clip.curves) {
    Transform* target = ResolvePath(curve.path);
    if (!target) continue;
    const float value = curve.Evaluate(time);
    // Read afresh for each curve, so that separate X and Y curves on one target build on each
    // other instead of undoing the axis set before.
    Vec3 position = target->GetLocalPosition();
    Vec3 scale = target->GetLocalScale();
    switch (curve.property) {
      case AnimatedProperty::POSITION_X: position.x = value; target->SetLocalPosition(position); break;
      case AnimatedProperty::POSITION_Y: position.y = value; target->SetLocalPosition(position); break;
      case AnimatedProperty::POSITION_Z: position.z = value; target->SetLocalPosition(position); break;
      case AnimatedProperty::SCALE_X: scale.x = value; target->SetLocalScale(scale); break;
      case AnimatedProperty::SCALE_Y: scale.y = value; target->SetLocalScale(scale); break;
      case AnimatedProperty::SCALE_Z: scale.z = value; target->SetLocalScale(scale); break;
      case AnimatedProperty::ROTATION_X:
      case AnimatedProperty::ROTATION_Y:
      case AnimatedProperty::ROTATION_Z: {
        // Rotation curves of one target are combined: each sets its own axis, the others are
        // taken from the curves of the same clip at this time (0 when not animated).
        Vec3 euler{0.0f};
        for (const AnimationCurve& other : clip.curves) {
          if (other.path != curve.path) continue;
          if (other.property == AnimatedProperty::ROTATION_X) euler.x = other.Evaluate(time);
          if (other.property == AnimatedProperty::ROTATION_Y) euler.y = other.Evaluate(time);
          if (other.property == AnimatedProperty::ROTATION_Z) euler.z = other.Evaluate(time);
        }
        target->SetLocalRotation(EulerToQuat(euler));
        break;
      }
      case AnimatedProperty::ANCHORED_X:
      case AnimatedProperty::ANCHORED_Y:
        if (auto* rect = target->GetSceneObject().GetComponent<RectTransform>()) {
          (curve.property == AnimatedProperty::ANCHORED_X ? rect->anchoredPosition.x : rect->anchoredPosition.y) = value;
        }
        break;
      case AnimatedProperty::ALPHA:
        if (auto* graphic = target->GetSceneObject().GetComponent<Graphic>()) graphic->SetColor(graphic->GetColor().WithAlpha(value));
        break;
      case AnimatedProperty::ACTIVE:
        target->GetSceneObject().SetActive(value > 0.5f);
        break;
    }
  }
}

// Fires the events in the window after from up to and including to. Frames from 0 to 0.1 and from
// 0.1 to 0.2 thus fire an event at 0.1 once, in the first; includeFrom closes the lower end for a
// state just entered or a loop starting over.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeFrom) {
  // Copied beforehand, because after an action the object may no longer exist to be asked; the
  // lookup below comes first for the same reason.
  const ObjectId self = GetInstanceId();
  for (const AnimationEvent& event : clip.events) {
    const bool inside = (includeFrom ? event.time >= from : event.time > from) && event.time <= to;
    if (!inside || !event.action) continue;
    event.action(GetSceneObject());
    // An event may deactivate or destroy the object, or switch the state.
    if (!engine::ObjectRegistry::Get().Lookup(self) || !IsActiveAndEnabled() || GetSceneObject().IsMarkedForDestroy()) return;
  }
}

void Animator::Advance(float deltaTime) {
  if (!controller) return;
  // The request goes before the triggers, so a pending trigger can lead straight on from the
  // requested state within the same call.
  if (!requestedState.empty()) {
    EnterState(requestedState);
    requestedState.clear();
  }
  TakeTransition();
  auto found = controller->states.find(currentState);
  if (found == controller->states.end()) return;
  const AnimatorState& state = found->second;
  // A copy to compare with after the events, since an action that disables and enables the object
  // sends it back to the default state.
  const std::string stateAtStart = currentState;
  const float previous = stateTime;
  const bool entered = stateJustEntered;
  stateJustEntered = false;
  const float step = deltaTime * speed * state.speed;
  // A state without a clip has no end, so its nextState is not followed; it lasts until a Play or
  // a trigger.
  if (!state.clip) return;
  const AnimationClip& clip = *state.clip;
  float now = previous + step;
  if (clip.loop && clip.length > 0) {
    if (now >= clip.length) {
      // With a length of 1, a step from 0.9 to 1.2 fires the events after 0.9 up to 1.0, then
      // those from 0 to 0.2. A step spanning several laps still fires just these two windows.
      FireEvents(clip, previous, clip.length, entered);
      if (currentState != stateAtStart || !IsActiveAndEnabled()) return;
      now = std::fmod(now, clip.length);
      FireEvents(clip, 0.0f, now, true);
    } else {
      FireEvents(clip, previous, now, entered);
    }
    // Going on after a switch would overwrite the new state's time and apply the old clip's pose.
    if (currentState != stateAtStart || !IsActiveAndEnabled()) return;
    stateTime = now;
    ApplyCurves(clip, stateTime);
    return;
  }
  const bool ended = now >= clip.length;
  // Clamping shows the exact final pose. A finished clip without a nextState stays here, and its
  // end events do not repeat, as the window from length to length is empty.
  if (ended) now = clip.length;
  // Unlike in a loop, time and pose are set before the events, so actions see the finished pose
  // and a restart they cause is not overwritten.
  stateTime = now;
  ApplyCurves(clip, stateTime);
  FireEvents(clip, previous, now, entered);
  if (currentState != stateAtStart || !IsActiveAndEnabled() || !requestedState.empty()) return;
  // Time left over beyond the clip's end is dropped: the next state starts at 0 and first moves in
  // the following Advance.
  if (ended && !state.nextState.empty()) EnterState(state.nextState);
}

namespace engine {

AnimationSystem& AnimationSystem::Get() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Register(Animator& animator) {
  const ObjectId id = animator.GetInstanceId();
  // An animator disabled and enabled again between two frames is still listed, and a second entry
  // would advance it twice per frame.
  if (std::find(animators.begin(), animators.end(), id) == animators.end()) animators.push_back(id);
}

void AnimationSystem::Advance(float deltaTime) {
  // Walks by index because an animator enabled during Advance is appended to the vector, which may
  // reallocate it; the newcomer is then reached in the same pass.
  for (std::size_t i = 0; i < animators.size();) {
    auto* animator = static_cast<Animator*>(ObjectRegistry::Get().Lookup(animators[i]));
    if (!animator || !animator->IsActiveAndEnabled()) {
      // The last entry fills the gap and i stays put so that it is looked at next; the order of
      // the animators is therefore not kept.
      animators[i] = animators.back();
      animators.pop_back();
      continue;
    }
    animator->Advance(deltaTime);
    ++i;
  }
}

}  // namespace engine
