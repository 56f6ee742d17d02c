#pragma once
// A car model shown inside the menus' interface: a holder far from the menu camera (beyond its
// far plane), turning slowly, and a camera that draws only the holder's layer into a picture that
// an interface image shows. The garage stands its car on a turntable; the prize screen shows a
// won car without one. The menu scene's cars are lit as the showroom lights them.

#include <memory>
#include <string>

#include "platform/Math.h"

class Camera;
class SceneObject;
class Texture;

struct CarPictureRigOptions {
  std::string name;
  std::string holderName;
  // Where the rig stands; far apart for two rigs, so that neither camera sees the other's car.
  Vec3 position{0.0f};
  // The layer of the holder and of the models placed under it; the rig's camera draws it alone.
  int layer = 0;
  std::shared_ptr<Texture> picture;
  Color background{0.1f, 0.1f, 0.15f, 1.0f};
  float turnDegreesPerSecond = 30.0f;
  // The car's heading before it starts turning.
  float startHeading = 150.0f;
  Vec3 cameraPosition{0.0f, 1.6f, -4.0f};
  Vec3 cameraAngles{17.0f, 0.0f, 0.0f};
  float fieldOfView = 40.0f;
  // A turntable under the car (the garage's stand), turning with it.
  bool withStand = false;
};

struct CarPictureRig {
  SceneObject* root = nullptr;
  // Parent of the shown car model.
  SceneObject* holder = nullptr;
  Camera* camera = nullptr;
};

class CarPictureRigs {
 public:
  // Builds the rig at the top level of the scene; its light comes with the first rig of a scene.
  static CarPictureRig Build(const CarPictureRigOptions& options);
  // A render target of this size for a rig's camera.
  static std::shared_ptr<Texture> MakePicture(int width, int height, const std::string& name);
  // The light of the showroom pictures: the day sky's ambient light and a sun from the front left
  // above. Set once per menu scene (the run scene sets its own sky).
  static void LightLikeTheShowroom();
  static constexpr const char* LIGHT_NAME = "_Showroom Light";
};
