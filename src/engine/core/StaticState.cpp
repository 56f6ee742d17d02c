#include "platform/StaticState.h"

#include <vector>

namespace {
// Built on first use, so that registrations made while other files' statics are initialised
// find it ready whatever the order of initialisation.
std::vector<void (*)()>& Resets(StaticState::Scope scope) {
  static std::vector<void (*)()> engine;
  static std::vector<void (*)()> game;
  return scope == StaticState::ENGINE ? engine : game;
}
}  // namespace

StaticState::Reset::Reset(Scope scope, void (*reset)()) { Resets(scope).push_back(reset); }

void StaticState::ResetAll(Scope scope) {
  for (void (*reset)() : Resets(scope)) reset();
}
