#pragma once
// A particle effect around its object: particles are emitted in a cone along the object's up
// axis and fade from the start to the end colour. Drawn additively.

#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Texture.h"

enum class ParticleShape { CONE, SPHERE, RING };

class ParticleSystem final : public ComponentOf<ParticleSystem> {
 public:
  float emissionRate = 30.0f;  // particles per second
  float lifetime = 1.0f;       // seconds
  float startSpeed = 2.0f;
  float startSize = 0.2f;
  float endSize = 0.05f;
  Color startColor = Color::White();
  Color endColor = Color::Clear();
  ParticleShape shape = ParticleShape::CONE;
  float shapeAngle = 25.0f;   // cone half angle, degrees
  float shapeRadius = 0.3f;   // emission radius
  Vec3 gravity{0.0f};
  bool worldSpace = true;     // particles stay where they were emitted as the object moves
  int maxParticles = 200;
  float spin = 0.0f;          // degrees per second about the up axis, for swirls
};
