/*
 * Moves particles on the CPU and draws them as camera-facing quads in one instanced call. Open
 * builds the buffers, Simulate then runs once per step with the current emitters, and Draw can
 * follow for each view without changing the particles. State lives in a map keyed by the particle
 * system's id and carries over from one Simulate to the next. Particles are stored in world space
 * or in the emitter's own space, depending on the worldSpace setting, and Advance, Emit and Draw
 * each have to respect that.
 */
#include "engine/sdl/ParticleRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr float MAX_STEP = 0.1f;  // seconds; a long frame does not spray a burst of particles
constexpr int FLOATS_PER_PARTICLE = 8;  // centre xyz, size, colour rgba

// Positive angles turn +x towards -z: (1, 0, 0) by 90 degrees gives (0, 0, -1).
Vec3 RotateAboutY(Vec3 p, float degrees) {
  const float a = glm::radians(degrees);
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

}  // namespace

ParticleRenderer::~ParticleRenderer() { Close(); }

void ParticleRenderer::Open() {
  // Two triangles forming a square from -1 to 1, shared by every particle.
  const float corners[12] = {-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &quadBuffer);
  glGenBuffers(1, &instanceBuffer);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Each instance takes 32 bytes: centre and size in slot 1, colour in slot 2 from byte 16. The
  // divisor of 1 makes both advance per particle, while the corners in slot 0 advance per vertex.
  const GLsizei stride = FLOATS_PER_PARTICLE * sizeof(float);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(4 * sizeof(float)));
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
}

void ParticleRenderer::Close() {
  // The tests keep GL from being called when Open never ran or Close already has, as happens when
  // the destructor follows an explicit Close.
  if (vao) glDeleteVertexArrays(1, &vao);
  if (quadBuffer) glDeleteBuffers(1, &quadBuffer);
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  vao = quadBuffer = instanceBuffer = 0;
  states.clear();
}

void ParticleRenderer::Simulate(const std::vector<ParticleEmitter>& emitters, float dt) {
  dt = std::clamp(dt, 0.0f, MAX_STEP);
  lastStep = dt;
  // The map is rebuilt from the emitters passed in, so a system missing from the list loses its
  // particles at once.
  std::map<ObjectId, EmitterState> next;
  for (const ParticleEmitter& emitter : emitters) {
    const ParticleSystem& system = *emitter.system;
    auto found = states.find(system.GetInstanceId());
    EmitterState state = found != states.end() ? std::move(found->second) : EmitterState{};
    state.world = emitter.world;
    state.layer = emitter.layer;
    // The settings are copied so that Draw does not need the system itself. The minimum lifetime
    // keeps Draw's division by it from dividing by zero.
    state.settings = Settings{system.emissionRate, std::max(system.lifetime, 0.01f), system.startSpeed,
                              system.startSize, system.endSize, system.startColor, system.endColor,
                              system.shape, system.shapeAngle, system.shapeRadius, system.spin,
                              system.gravity, system.worldSpace, std::max(system.maxParticles, 0)};
    Advance(state, dt);
    next.emplace(system.GetInstanceId(), std::move(state));
  }
  states = std::move(next);
}

void ParticleRenderer::Advance(EmitterState& state, float dt) {
  const Settings& s = state.settings;
  const Mat4 toLocal = glm::inverse(state.world);
  for (Particle& p : state.particles) {
    p.age += dt;
    // Velocity changes before position, so gravity already acts on this step's movement. The spin
    // below turns only the position, not the velocity.
    p.velocity += s.gravity * dt;
    p.position += p.velocity * dt;
    if (s.spin != 0.0f) {
      // Swirl about the emitter's up axis.
      if (s.worldSpace) {
        const Vec3 local = Vec3(toLocal * Vec4(p.position, 1.0f));
        p.position = Vec3(state.world * Vec4(RotateAboutY(local, s.spin * dt), 1.0f));
      } else {
        p.position = RotateAboutY(p.position, s.spin * dt);
      }
    }
  }
  // Expired particles go before new ones are emitted, so their places under maxParticles can be
  // refilled in the same step.
  std::erase_if(state.particles, [&](const Particle& p) { return p.age >= s.lifetime; });
  // Fractions of a particle carry over: at 50 per second and steps of 0.016 s, pending reaches 0.8
  // and emits none, then 1.6 and emits one, keeping 0.6.
  state.pending += s.emissionRate * dt;
  while (state.pending >= 1.0f) {
    state.pending -= 1.0f;
    // A full emitter still uses up its pending count, so no burst follows when room appears.
    if (static_cast<int>(state.particles.size()) < s.maxParticles) Emit(state);
  }
}

void ParticleRenderer::Emit(EmitterState& state) {
  const Settings& s = state.settings;
  const float turn = Random01() * 2.0f * glm::pi<float>();
  // The square root spreads directions about evenly over the cone's opening instead of crowding
  // them at its axis. shapeAngle is measured from the axis to the edge.
  const float tilt = glm::radians(s.shapeAngle) * std::sqrt(Random01());
  Vec3 direction{std::sin(tilt) * std::cos(turn), std::cos(tilt), std::sin(tilt) * std::sin(turn)};
  Vec3 position{0.0f};
  switch (s.shape) {
    case ParticleShape::CONE: {
      // Spreads the start points evenly over the disc: a random 0.25 gives half the radius, and
      // that inner disc holds a quarter of the area.
      const float r = s.shapeRadius * std::sqrt(Random01());
      const float a = Random01() * 2.0f * glm::pi<float>();
      position = {r * std::cos(a), 0.0f, r * std::sin(a)};
      break;
    }
    case ParticleShape::SPHERE: {
      // An even z with an even angle gives directions spread evenly over the sphere; they replace
      // the cone's direction, so particles fly outwards. The cube root does the same for the
      // volume: 0.125 gives half the radius.
      const float z = Random01() * 2.0f - 1.0f;
      const float a = Random01() * 2.0f * glm::pi<float>();
      const float ring = std::sqrt(std::max(0.0f, 1.0f - z * z));
      direction = {ring * std::cos(a), z, ring * std::sin(a)};
      position = direction * (s.shapeRadius * std::cbrt(Random01()));
      break;
    }
    case ParticleShape::RING: {
      const float a = Random01() * 2.0f * glm::pi<float>();
      position = {s.shapeRadius * std::cos(a), 0.0f, s.shapeRadius * std::sin(a)};
      break;
    }
  }
  Particle p;
  p.position = position;
  p.velocity = direction * s.startSpeed;
  if (s.worldSpace) {
    p.position = Vec3(state.world * Vec4(position, 1.0f));
    // The w of 0 leaves out the emitter's translation. Dividing by the stretched length removes
    // its scale: with scale 2 and startSpeed 3, v has length 6 and the result 3.
    const Vec3 v = Vec3(state.world * Vec4(p.velocity, 0.0f));
    const float scale = glm::length(Vec3(state.world * Vec4(direction, 0.0f)));
    p.velocity = scale > 0.0f ? v / scale : v;
  }
  state.particles.push_back(p);
}

int ParticleRenderer::Draw(const ShaderProgram& program, const Mat4& viewProj, Vec3 cameraRight, Vec3 cameraUp,
                           unsigned layerMask) {
  instanceData.clear();
  for (const auto& [id, state] : states) {
    // The range is tested first because shifting by a negative amount or by 32 and more is
    // undefined.
    if (state.layer < 0 || state.layer > 31 || !(layerMask & (1u << state.layer))) continue;
    const Settings& s = state.settings;
    for (const Particle& p : state.particles) {
      const float t = std::clamp(p.age / s.lifetime, 0.0f, 1.0f);
      // Local particles are placed by the emitter's current matrix, so they move along with it;
      // world-space ones stay where they were left.
      const Vec3 center = s.worldSpace ? p.position : Vec3(state.world * Vec4(p.position, 1.0f));
      const float size = s.startSize + (s.endSize - s.startSize) * t;
      const Color c = Lerp(s.startColor, s.endColor, t);
      instanceData.insert(instanceData.end(), {center.x, center.y, center.z, size, c.r, c.g, c.b, c.a});
    }
  }
  if (instanceData.empty()) return 0;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3f(program.cameraRight, cameraRight.x, cameraRight.y, cameraRight.z);
  glUniform3f(program.cameraUp, cameraUp.x, cameraUp.y, cameraUp.z);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  // Refilling the same buffer keeps the attribute pointers recorded in Open valid.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData.size() * sizeof(float)), instanceData.data(), GL_STREAM_DRAW);
  glEnable(GL_BLEND);
  // Adding colours gives the same sum in any order, so particles need no sorting. Depth writes are
  // off so that one particle does not hide another.
  glBlendFunc(GL_ONE, GL_ONE);
  glDepthMask(GL_FALSE);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(instanceData.size() / FLOATS_PER_PARTICLE));
  // Depth writes must come back on, since the mask also governs later draws and the clearing of
  // the depth buffer.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // The result is the number of draw calls issued, 0 when no particle was visible to the mask.
  return 1;
}

std::size_t ParticleRenderer::GetParticleCount() const {
  std::size_t count = 0;
  for (const auto& [id, state] : states) count += state.particles.size();
  return count;
}

}  // namespace engine::sdl
