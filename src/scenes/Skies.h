#pragma once
// The skies a run can have: a sunny day, a starry night, a dusk, a synthwave night, a green
// aurora, a sunrise and a desert haze. Each is a sky material whose colours also light the
// scene once the sky manager makes it the environment.

#include <memory>
#include <vector>

class Material;

class Skies {
 public:
  // The sky materials, built once and shared by every run scene (for SkyboxManager::skyboxes).
  static const std::vector<std::shared_ptr<Material>>& RunSkies();
};
