/*
 * Builds the display text of an ability reward from the ability's name and type key, read anew at
 * each call.
 */
#include "prizes/VehicleAbilityReward.h"

#include <algorithm>
#include <cctype>

#include "content/VehicleAbility.h"

namespace {
std::string Lowercase(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

std::string VehicleAbilityReward::GetDescription() const {
  return "the " + Lowercase(ability->GetName()) + " " + Lowercase(ability->GetTypeKey());
}
