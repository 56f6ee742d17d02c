/*
 * Draws one sky at start and applies it, throwing if the list is empty or the drawn entry is
 * unset.
 */
#include "track/SkyboxManager.h"

#include <stdexcept>
#include <string>

#include "platform/Material.h"
#include "platform/Random.h"
#include "platform/RenderSettings.h"

void SkyboxManager::Start() {
  if (skyboxes.empty()) throw std::logic_error("SkyboxManager: the list of skies is empty");
  const int index = Random::Range(0, static_cast<int>(skyboxes.size()));
  const std::shared_ptr<Material>& sky = skyboxes[static_cast<size_t>(index)];
  if (!sky) throw std::logic_error("SkyboxManager: sky " + std::to_string(index) + " is not set");
  RenderSettings::SetSkybox(sky);
  // Comes after SetSkybox because the environment light is derived from the sky in place.
  RenderSettings::UpdateEnvironment();
}
