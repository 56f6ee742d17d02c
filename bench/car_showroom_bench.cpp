// What the car models and the run decorations cost to draw: a showroom of all thirty cars, and
// the run view (the player's car and eleven opponents on the road, the city, a pickup animation
// of each kind). With --pictures DIR it writes those views as PNG files instead, so that the
// models can be looked at (--portrait for a phone held upright): run with
// SDL_VIDEODRIVER=offscreen where there is no display.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneRegistry.h"
#include "engine/sdl/FrontEnd.h"
#include "platform/Camera.h"
#include "platform/Light.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/Resources.h"
#include "platform/SceneObject.h"
#include "scenes/CarModels.h"
#include "scenes/Decorations.h"
#include "scenes/RunTemplates.h"
#include "scenes/Skies.h"
#include "track/CoinAnimationManager.h"
#include "track/HeartAnimationManager.h"

namespace {

constexpr float FRAME = 1.0f / 60.0f;
constexpr int SHOWROOM_COLUMNS = 6;
constexpr float SHOWROOM_SPACING_X = 2.6f;
constexpr float SHOWROOM_SPACING_Z = 5.0f;

engine::sdl::FrontEnd* frontEnd = nullptr;
std::string dataDir;
engine::sdl::WindowOptions window;

void StartEngine() {
  engine::EngineOptions options;
  options.dataDir = dataDir;
  options.assetDir = SWERVE_ASSET_DIR;
  options.seed = 1;
  options.seeded = true;
  options.echoLog = false;
  options.platform = RuntimePlatform::LINUX;
  // Every restart lays the interface out for the window's size, as the game does.
  options.screenWidth = window.width;
  options.screenHeight = window.height;
  engine::Engine::Start(options);
  RegisterCarModels();
}

SceneObject& PlaceCar(int carId, Vec3 position) {
  SceneObject& car = SceneObject::Instantiate(*Resources::Load(CarModels::PathOf(carId)));
  car.GetTransform().SetLocalPosition(position);
  return car;
}

Camera& PlaceCamera(Vec3 position, Vec3 euler) {
  SceneObject& object = SceneObject::Create("Main Camera");
  Camera& camera = object.AddComponent<Camera>();
  camera.isMain = true;
  object.GetTransform().SetLocalPosition(position);
  object.GetTransform().SetLocalEulerAngles(euler);
  return camera;
}

void PlaceLight() {
  SceneObject& light = SceneObject::Create("Directional Light");
  light.AddComponent<Light>();
  light.GetTransform().SetLocalEulerAngles(Vec3(50, -30, 0));
}

// Row r holds cars 6r + 1 to 6r + 6 from left to right, row 0 nearest the camera.
Vec3 ShowroomPlace(int carId) {
  const int index = carId - 1;
  const float x = (static_cast<float>(index % SHOWROOM_COLUMNS) - (SHOWROOM_COLUMNS - 1) * 0.5f) * SHOWROOM_SPACING_X;
  return {x, 0, static_cast<float>(index / SHOWROOM_COLUMNS) * SHOWROOM_SPACING_Z};
}

Camera& BuildShowroom() {
  StartEngine();
  RenderSettings::SetSkybox(Skies::RunSkies()[0]);
  RenderSettings::UpdateEnvironment();
  PlaceLight();
  for (int carId = 1; carId <= CarModels::CAR_COUNT; ++carId) PlaceCar(carId, ShowroomPlace(carId));
  return PlaceCamera({-9, 9, -9}, {28, 35, 0});
}

// The run as the player sees it: the road, the player's car in the middle lane, opponents
// ahead, the decorations, and one coin and one heart animation under way.
void BuildRunView(int skyIndex, bool decorated = true) {
  StartEngine();
  RunTemplates::RegisterTemplates();
  SceneObject& road = SceneObject::Instantiate(RunTemplates::RoadPiece());
  road.GetTransform().SetLocalPosition(Vec3(0, 0, RunTemplates::ROAD_PIECE_LENGTH * 0.5f - 10.0f));
  PlaceLight();
  PlaceCamera({0, 6, -7}, {30, 0, 0});
  if (decorated) BuildRunDecorations(nullptr);
  PlaceCar(24, {0, 0, 0});
  const int opponents[] = {5, 13, 20, 26, 29, 30, 17, 9, 2, 7, 11};
  for (int i = 0; i < 11; ++i) {
    PlaceCar(opponents[i], {static_cast<float>(i % 5 - 2) * 2.0f, 0, 8.0f + 7.0f * static_cast<float>(i)});
  }
  engine::Engine::Frame(FRAME);  // the managers and the sky start
  RenderSettings::SetSkybox(Skies::RunSkies()[static_cast<size_t>(skyIndex)]);
  RenderSettings::UpdateEnvironment();
  if (!decorated) return;
  CoinAnimationManager::INSTANCE->ShowCoinAnimation(150000);
  HeartAnimationManager::INSTANCE->ShowHeartAnimation();
  for (int i = 0; i < 12; ++i) engine::Engine::Frame(FRAME);
}

void Picture(const std::string& path) {
  engine::Engine::Frame(FRAME);
  frontEnd->Render();
  if (!frontEnd->SaveScreenshot(path)) std::cerr << "showroom: could not write " << path << '\n';
}

// Euler angles that turn a camera at from towards to.
Vec3 LookAt(Vec3 from, Vec3 to) {
  const Vec3 d = to - from;
  return {glm::degrees(std::atan2(-d.y, std::hypot(d.x, d.z))), glm::degrees(std::atan2(d.x, d.z)), 0};
}

// One row of six cars side by side, seen from the front quarter and from behind.
void WriteRowPictures(const std::string& folder, int row) {
  StartEngine();
  RenderSettings::SetSkybox(Skies::RunSkies()[0]);
  RenderSettings::UpdateEnvironment();
  PlaceLight();
  for (int i = 0; i < SHOWROOM_COLUMNS; ++i) {
    PlaceCar(row * SHOWROOM_COLUMNS + i + 1, {(static_cast<float>(i) - 2.5f) * 2.3f, 0, 0});
  }
  const Vec3 target{0, 0.4f, 0};
  const Vec3 front{-2.5f, 2.4f, 7.0f};
  Camera& camera = PlaceCamera(front, LookAt(front, target));
  Picture(folder + "/row" + std::to_string(row + 1) + "_front.png");
  const Vec3 rear{2.0f, 2.6f, -7.5f};
  camera.GetTransform().SetLocalPosition(rear);
  camera.GetTransform().SetLocalEulerAngles(LookAt(rear, target));
  Picture(folder + "/row" + std::to_string(row + 1) + "_rear.png");
  engine::Engine::Shutdown();
}

// Five cars side by side in the five lanes at the player's place, seen by the run camera: how
// each car looks as the player's own.
void WritePlayerViewPictures(const std::string& folder) {
  constexpr int LANES = 5;
  for (int first = 1; first <= CarModels::CAR_COUNT; first += LANES) {
    StartEngine();
    RunTemplates::RegisterTemplates();
    SceneObject& road = SceneObject::Instantiate(RunTemplates::RoadPiece());
    road.GetTransform().SetLocalPosition(Vec3(0, 0, RunTemplates::ROAD_PIECE_LENGTH * 0.5f - 10.0f));
    RenderSettings::SetSkybox(Skies::RunSkies()[2]);
    RenderSettings::UpdateEnvironment();
    PlaceLight();
    PlaceCamera({0, 6, -7}, {30, 0, 0});
    for (int lane = 0; lane < LANES; ++lane) PlaceCar(first + lane, {static_cast<float>(lane - 2) * 2.0f, 0, 0});
    Picture(folder + "/player_view_" + std::to_string(first) + "_to_" + std::to_string(first + LANES - 1) + ".png");
    engine::Engine::Shutdown();
  }
}

void WritePictures(const std::string& folder) {
  std::filesystem::create_directories(folder);
  BuildShowroom();
  Picture(folder + "/showroom.png");
  engine::Engine::Shutdown();
  for (int row = 0; row < CarModels::CAR_COUNT / SHOWROOM_COLUMNS; ++row) WriteRowPictures(folder, row);
  WritePlayerViewPictures(folder);
  for (int sky = 0; sky < static_cast<int>(Skies::RunSkies().size()); ++sky) {
    BuildRunView(sky);
    Picture(folder + "/run_sky" + std::to_string(sky) + ".png");
    engine::Engine::Shutdown();
  }
}

// Vertices of every car model, the most and the fewest of one car.
void CountCarVertices(benchmark::State& state) {
  double total = 0, most = 0, fewest = 1e9;
  for (int carId = 1; carId <= CarModels::CAR_COUNT; ++carId) {
    std::vector<MeshRenderer*> renderers;
    Resources::Load(CarModels::PathOf(carId))->GetComponentsInChildren<MeshRenderer>(renderers, true);
    double vertices = 0;
    for (const MeshRenderer* renderer : renderers) vertices += static_cast<double>(renderer->mesh->positions.size());
    total += vertices;
    most = std::max(most, vertices);
    fewest = std::min(fewest, vertices);
  }
  state.counters["carVertices"] = total;
  state.counters["mostPerCar"] = most;
  state.counters["fewestPerCar"] = fewest;
}

void ShowroomFrame(benchmark::State& state) {
  BuildShowroom();
  CountCarVertices(state);
  engine::Engine::Frame(FRAME);
  frontEnd->Render();
  for (auto _ : state) frontEnd->Render();
  state.counters["drawCalls"] = frontEnd->GetLastDrawCalls();
  engine::Engine::Shutdown();
}
BENCHMARK(ShowroomFrame)->Unit(benchmark::kMillisecond);

void RunViewFrame(benchmark::State& state) {
  BuildRunView(1);
  frontEnd->Render();
  for (auto _ : state) frontEnd->Render();
  state.counters["drawCalls"] = frontEnd->GetLastDrawCalls();
  engine::Engine::Shutdown();
}
BENCHMARK(RunViewFrame)->Unit(benchmark::kMillisecond);

// The same view without the decorations, for the share they add.
void RunViewFrameBare(benchmark::State& state) {
  BuildRunView(1, false);
  frontEnd->Render();
  for (auto _ : state) frontEnd->Render();
  state.counters["drawCalls"] = frontEnd->GetLastDrawCalls();
  engine::Engine::Shutdown();
}
BENCHMARK(RunViewFrameBare)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  std::string pictures;
  bool portrait = false;  // a phone held upright
  std::vector<char*> rest;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--pictures") == 0 && i + 1 < argc) {
      pictures = argv[++i];
    } else if (std::strcmp(argv[i], "--portrait") == 0) {
      portrait = true;
    } else {
      rest.push_back(argv[i]);
    }
  }
  int restCount = static_cast<int>(rest.size());
  benchmark::Initialize(&restCount, rest.data());

  char pattern[] = "/tmp/swerve-showroom-XXXXXX";
  dataDir = mkdtemp(pattern);
  if (portrait) std::swap(window.width, window.height);
  StartEngine();
  engine::sdl::FrontEnd screen;
  if (!screen.Open(window)) {
    std::cerr << "showroom: no window could be opened (try SDL_VIDEODRIVER=offscreen)\n";
    return 1;
  }
  frontEnd = &screen;
  engine::Engine::Shutdown();

  if (!pictures.empty()) {
    WritePictures(pictures);
  } else {
    benchmark::RunSpecifiedBenchmarks();
  }
  screen.Close();
  benchmark::Shutdown();
  std::filesystem::remove_all(dataDir);
  return 0;
}
