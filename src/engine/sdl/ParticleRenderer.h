#pragma once
// Simulates the scenes' particle systems (their particles live here, keyed by the component's
// instance id) and draws them as additive camera-facing quads, all systems in one draw call.

#include <map>
#include <random>
#include <vector>

#include "engine/sdl/SceneSnapshot.h"
#include "engine/sdl/ShaderLibrary.h"
#include "platform/Object.h"

namespace engine::sdl {

class ParticleRenderer {
 public:
  ParticleRenderer() = default;
  ~ParticleRenderer();
  ParticleRenderer(const ParticleRenderer&) = delete;
  ParticleRenderer& operator=(const ParticleRenderer&) = delete;

  void Open();
  void Close();
  // Advances every system by dt seconds (once per engine frame); systems no longer shown are
  // forgotten.
  void Simulate(const std::vector<ParticleEmitter>& emitters, float dt);
  // Draws the particles of the layers in layerMask; returns the draw calls issued.
  int Draw(const ShaderProgram& program, const Mat4& viewProj, Vec3 cameraRight, Vec3 cameraUp, unsigned layerMask);
  std::size_t GetParticleCount() const;
  // True when the last step moved no particle: none alive, or no time passed.
  bool IsStill() const { return lastStep <= 0.0f || GetParticleCount() == 0; }

 private:
  struct Particle {
    Vec3 position{0.0f};  // world space, or the emitter's local space
    Vec3 velocity{0.0f};
    float age = 0.0f;
  };
  // The component's settings as of the last simulated frame (the component may be gone by the
  // time its last particles are drawn).
  struct Settings {
    float emissionRate = 0, lifetime = 1, startSpeed = 0, startSize = 0, endSize = 0;
    Color startColor, endColor;
    ParticleShape shape = ParticleShape::CONE;
    float shapeAngle = 0, shapeRadius = 0, spin = 0;
    Vec3 gravity{0.0f};
    bool worldSpace = true;
    int maxParticles = 0;
  };
  struct EmitterState {
    std::vector<Particle> particles;
    float pending = 0.0f;
    Mat4 world{1.0f};
    int layer = 0;
    Settings settings;
  };

  void Advance(EmitterState& state, float dt);
  void Emit(EmitterState& state);
  float Random01() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(random); }

  std::map<ObjectId, EmitterState> states;
  float lastStep = 0.0f;
  // The front end's own generator: drawing must not disturb the game's random sequence.
  std::minstd_rand random{20240601u};
  std::vector<float> instanceData;
  GLuint vao = 0;
  GLuint quadBuffer = 0;
  GLuint instanceBuffer = 0;
};

}  // namespace engine::sdl
