// The thirty car models: every id has one, each stands on the road facing away from the camera
// within the size of a lane, and no two look alike.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "scenes/CarModels.h"
#include "support/EngineFixture.h"

namespace {

// What a player can tell cars apart by: the colour of the paint and the shape.
struct CarSummary {
  int id = 0;
  Bounds bounds;
  Color paint;
  std::vector<size_t> vertexCounts;
  size_t vertices = 0;
  float headLightZ = 0;  // mean z of the white lights
  float tailLightZ = 0;  // mean z of the red lights
  int headLights = 0;
  int tailLights = 0;
};

class CarModelsTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterCarModels();
  }

  // Clones the model as Car.LoadCar does and reads it in world space at the origin.
  static CarSummary Summarise(int carId) {
    CarSummary summary;
    summary.id = carId;
    SceneObject* model = Resources::Load("Cars/car_" + std::to_string(carId));
    if (!model) throw std::runtime_error("no model for car " + std::to_string(carId));
    SceneObject& clone = SceneObject::Instantiate(*model);
    std::vector<MeshRenderer*> renderers;
    clone.GetComponentsInChildren<MeshRenderer>(renderers);
    bool first = true;
    for (const MeshRenderer* renderer : renderers) {
      const Bounds b = renderer->GetBounds();
      if (first) {
        summary.bounds = b;
        first = false;
      } else {
        summary.bounds.Encapsulate(b.min);
        summary.bounds.Encapsulate(b.max);
      }
      summary.vertexCounts.push_back(renderer->mesh->positions.size());
      summary.vertices += renderer->mesh->positions.size();
      const auto material = renderer->GetSharedMaterial();
      if (renderer->GetSceneObject().GetName() == "Paint") summary.paint = material->GetColor("_Color");
      if (material->GetShader() == ShaderKind::UNLIT) ReadLights(*renderer, summary);
    }
    if (summary.headLights > 0) summary.headLightZ /= static_cast<float>(summary.headLights);
    if (summary.tailLights > 0) summary.tailLightZ /= static_cast<float>(summary.tailLights);
    SceneObject::Destroy(clone);
    return summary;
  }

  static void ReadLights(const MeshRenderer& renderer, CarSummary& summary) {
    const Mat4 toWorld = renderer.GetTransform().GetLocalToWorldMatrix();
    const Mesh& mesh = *renderer.mesh;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
      const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color::White();
      const float z = (toWorld * Vec4(mesh.positions[i], 1.0f)).z;
      if (c.r > 0.8f && c.g > 0.8f && c.b > 0.7f) {
        summary.headLightZ += z;
        ++summary.headLights;
      } else if (c.r > 0.9f && c.g < 0.2f && c.b < 0.2f) {
        summary.tailLightZ += z;
        ++summary.tailLights;
      }
    }
  }

  static std::vector<CarSummary> SummariseAll() {
    std::vector<CarSummary> all;
    for (int id = 1; id <= CarModels::CAR_COUNT; ++id) all.push_back(Summarise(id));
    return all;
  }
};

TEST_F(CarModelsTest, EveryCarIdHasAModelUnderItsResourcePath) {
  for (int id = 1; id <= 30; ++id) {
    const std::string path = "Cars/car_" + std::to_string(id);
    EXPECT_EQ(CarModels::PathOf(id), path);
    ASSERT_TRUE(Resources::Has(path)) << path;
    const SceneObject* model = Resources::Load(path);
    ASSERT_NE(model, nullptr) << path;
    EXPECT_EQ(model->GetName(), "car_" + std::to_string(id));
    EXPECT_TRUE(model->IsTemplate());
  }
  EXPECT_FALSE(Resources::Has("Cars/car_0"));
  EXPECT_FALSE(Resources::Has("Cars/car_31"));
  // Registering again changes nothing.
  SceneObject* before = Resources::Load("Cars/car_7");
  RegisterCarModels();
  EXPECT_EQ(Resources::Load("Cars/car_7"), before);
}

TEST_F(CarModelsTest, CarsStandOnTheRoadWithinALaneAndFaceAwayFromTheCamera) {
  for (const CarSummary& car : SummariseAll()) {
    const Vec3 size = car.bounds.Size();
    const Vec3 centre = car.bounds.Center();
    SCOPED_TRACE("car " + std::to_string(car.id));
    // A lane is 2 wide: a car fills most of it without touching the next one.
    EXPECT_GE(size.x, 1.4f);
    EXPECT_LE(size.x, 1.85f);
    EXPECT_GE(size.y, 0.75f);
    EXPECT_LE(size.y, 1.35f);
    EXPECT_GE(size.z, 3.1f);
    EXPECT_LE(size.z, 4.15f);
    // The wheels stand on the road and the origin is the middle of the footprint.
    EXPECT_NEAR(car.bounds.min.y, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.0f, 0.25f);
    // Head lights at the front (+z), tail lights at the back, where the player's camera is.
    ASSERT_GT(car.headLights, 0);
    ASSERT_GT(car.tailLights, 0);
    EXPECT_GT(car.headLightZ, 0.5f);
    EXPECT_LT(car.tailLightZ, -0.5f);
  }
}

TEST_F(CarModelsTest, NoTwoCarsLookAlike) {
  const std::vector<CarSummary> all = SummariseAll();
  for (size_t i = 0; i < all.size(); ++i) {
    for (size_t j = 0; j < i; ++j) {
      const CarSummary& a = all[i];
      const CarSummary& b = all[j];
      SCOPED_TRACE("cars " + std::to_string(a.id) + " and " + std::to_string(b.id));
      const float colourDistance = std::sqrt((a.paint.r - b.paint.r) * (a.paint.r - b.paint.r) +
                                             (a.paint.g - b.paint.g) * (a.paint.g - b.paint.g) +
                                             (a.paint.b - b.paint.b) * (a.paint.b - b.paint.b));
      EXPECT_GE(colourDistance, 0.1f) << "paint too close";
      const Vec3 sizeDifference = glm::abs(a.bounds.Size() - b.bounds.Size());
      const bool sameShape = a.vertexCounts == b.vertexCounts && sizeDifference.x < 0.02f && sizeDifference.y < 0.02f &&
                             sizeDifference.z < 0.02f;
      EXPECT_FALSE(sameShape) << "same geometry";
    }
  }
}

TEST_F(CarModelsTest, FasterCarsSitLower) {
  // Speeds of the cars by id, as the catalogue has them; the fastest third against the slowest.
  const int speeds[30] = {21, 24, 28, 33, 33, 34, 36, 40, 45, 45, 46, 48, 52, 57, 57,
                          58, 60, 64, 69, 69, 72, 76, 81, 81, 59, 71, 72, 86, 89, 83};
  const std::vector<CarSummary> all = SummariseAll();
  float slowHeight = 0, fastHeight = 0;
  int slow = 0, fast = 0;
  for (const CarSummary& car : all) {
    const int speed = speeds[car.id - 1];
    if (speed < 45) {
      slowHeight += car.bounds.Size().y;
      ++slow;
    } else if (speed >= 69) {
      fastHeight += car.bounds.Size().y;
      ++fast;
    }
  }
  ASSERT_GT(slow, 0);
  ASSERT_GT(fast, 0);
  EXPECT_LT(fastHeight / static_cast<float>(fast), slowHeight / static_cast<float>(slow) - 0.2f);
}

TEST_F(CarModelsTest, ModelsStayWithinAPhoneBudget) {
  // Twelve cars are on the road at once in a race.
  constexpr size_t MAX_VERTICES_PER_CAR = 2500;
  for (const CarSummary& car : SummariseAll()) {
    EXPECT_LE(car.vertices, MAX_VERTICES_PER_CAR) << "car " << car.id;
    EXPECT_EQ(car.vertexCounts.size(), 3u) << "car " << car.id << ": paint, trim and lights";
  }
}

}  // namespace
