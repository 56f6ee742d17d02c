#pragma once
// Called by the countdown's animation: the track resumes, then the countdown hides itself.

#include "platform/Component.h"

class EndPause final : public ComponentOf<EndPause> {
 public:
  // The track moves again and the car takes input.
  void Unpause();
  // Deactivates the countdown's own object.
  void EndAnimation();
};
