#pragma once
// A material shared by the renderers that use it: a shader kind and named properties.
// Changing a shared material changes every object drawn with it.
//
// Properties by shader:
//   LIT      "_Color", "_EmissionColor", texture "_MainTex"
//   GLOW     "_Color", "_GlowColor" (the glow of the faces), "_GlowTexColor" (the glowing edges)
//   ROAD     "_Color", "_LineColor", "_EdgeColor", texture "_MainTex", float "_Lanes", "_Tiling"
//   UNLIT    "_Color", texture "_MainTex"
//   SKY      "_SkyColor", "_HorizonColor", "_GroundColor", "_SunColor", float "_Stars" (0 to 1)
//   PARTICLE "_Color" (additive)

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/Texture.h"

enum class ShaderKind { LIT, GLOW, ROAD, UNLIT, SKY, PARTICLE, WINDOWS };

class Material {
 public:
  explicit Material(ShaderKind shader, std::string name = {}) : shader(shader), name(std::move(name)) {}

  ShaderKind GetShader() const { return shader; }
  const std::string& GetName() const { return name; }

  void SetColor(std::string_view property, Color color);
  // The colour of the property; white when it was never set.
  Color GetColor(std::string_view property) const;
  bool HasColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  float GetFloat(std::string_view property, float fallback = 0.0f) const;
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;

  bool transparent = false;
  // For closed meshes whose faces wind clockwise seen from outside (the builder's boxes): the
  // faces turned away from the camera, hidden behind the mesh's own front, are not drawn.
  bool cullBackFaces = false;
  // Opaque materials are drawn in ascending order, and within one order the nearest objects
  // first, so that the depth test skips the pixels they hide: give what covers others (the
  // things on the road, then the road and the fronts of buildings) a lower order than what they
  // stand on or in front of (the ground).
  int drawOrder = 0;
  // Changes with every property change, for renderers that cache uniforms.
  unsigned GetVersion() const { return version; }

 private:
  ShaderKind shader;
  std::string name;
  std::map<std::string, Color, std::less<>> colors;
  std::map<std::string, float, std::less<>> floats;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
  unsigned version = 1;
};
