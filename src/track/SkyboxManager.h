#pragma once
// Gives each run a sky picked at random from its list, with the ambient light to match.

#include <memory>
#include <vector>

#include "platform/Component.h"

class Material;

class SkyboxManager final : public ComponentOf<SkyboxManager> {
 public:
  // The skies to choose from (scene setting); must not be empty.
  std::vector<std::shared_ptr<Material>> skyboxes;

 protected:
  // Picks one sky uniformly (integer range [0, count)), makes it the scene's sky and recomputes
  // the environment light from it.
  void Start() override;
};
