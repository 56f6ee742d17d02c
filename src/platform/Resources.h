#pragma once
// Templates by resource path ("Cars/car_7"). A builder registered for a path makes the template
// the first time it is loaded.

#include <functional>
#include <string>
#include <string_view>

class SceneObject;

using TemplateBuilder = std::function<void(SceneObject& root)>;

class Resources {
 public:
  // Registers the builder of a template; the root it receives is a fresh template object named
  // like the last part of the path.
  static void RegisterTemplate(std::string path, TemplateBuilder builder);
  // The template under the path, built on first use, or nullptr when none is registered.
  static SceneObject* Load(std::string_view path);
  static bool Has(std::string_view path);
};
