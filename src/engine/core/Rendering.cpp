// The rendering data the game sets up: textures, meshes, materials, cameras, the sky.
#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/CameraMatrices.h"
#include "engine/core/SceneRegistry.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Material.h"
#include "platform/Mesh.h"
#include "platform/MeshBuilder.h"
#include <stdexcept>

#include "platform/MeshRenderer.h"
#include "platform/RenderSettings.h"
#include "platform/SceneObject.h"
#include "platform/StaticState.h"
#include "platform/Texture.h"
#include "platform/Time.h"

// Every byte starts at 255, so a new texture is opaque white. Pixels are stored row by row, four
// bytes each in the order red, green, blue, alpha; a 2 by 2 texture holds 16 bytes.
Texture::Texture(int width, int height, std::string name)
    : name(std::move(name)), width(width), height(height), pixels(static_cast<std::size_t>(width * height * 4), 255) {}

// Writes outside the texture are dropped, so a caller may draw a shape that runs over the edge.
void Texture::SetPixel(int x, int y, Color color) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  // Clamping comes before the conversion because a value outside 0 to 1 would not fit the byte;
  // 0.5 becomes 127.5 and is rounded up to 128.
  auto channel = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
  p[0] = channel(color.r);
  p[1] = channel(color.g);
  p[2] = channel(color.b);
  p[3] = channel(color.a);
}

void Texture::SetPixels(std::vector<std::uint8_t> rgba) {
  // The size is checked before the move, so a refused buffer leaves the old pixels in place. The
  // length must match exactly, since the pixel offsets are computed from width and height alone.
  if (rgba.size() != pixels.size()) throw std::logic_error("Texture: " + std::to_string(rgba.size()) + " bytes given for " + name + ", which holds " + std::to_string(pixels.size()));
  pixels = std::move(rgba);
}

// Outside the texture this gives the clear colour rather than an error. Values come back in steps
// of 1/255: a channel set to 0.5 reads as 128/255, about 0.502.
Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return Color::Clear();
  const std::uint8_t* p = &pixels[static_cast<std::size_t>((y * width + x) * 4)];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Mesh::RecalculateBounds() {
  if (positions.empty()) {
    bounds = Bounds{};
    return;
  }
  // Starting from a real vertex keeps the default box out of the result, which would otherwise
  // stretch a mesh lying far from it.
  bounds.min = bounds.max = positions.front();
  for (const Vec3& p : positions) bounds.Encapsulate(p);
}

void Mesh::RecalculateNormals() {
  normals.assign(positions.size(), Vec3(0.0f));
  // Indices are taken in threes; one or two left over at the end are ignored.
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3& a = positions[indices[i]];
    const Vec3& b = positions[indices[i + 1]];
    const Vec3& c = positions[indices[i + 2]];
    // The cross product is left unnormalised on purpose: its length is twice the triangle's area,
    // so large triangles weigh more in the normal of a shared vertex.
    const Vec3 n = glm::cross(b - a, c - a);
    for (int k = 0; k < 3; ++k) normals[indices[i + static_cast<std::size_t>(k)]] += n;
  }
  for (Vec3& n : normals) {
    const float length = glm::length(n);
    // A vertex that no triangle uses, or whose triangles have no area, has a zero sum; it gets the
    // up vector instead of a division by zero.
    n = length > 0 ? n / length : Vec3(0, 1, 0);
  }
}

void Mesh::Append(const Mesh& other, const Mat4& transform, Color tint) {
  // Taken before any vertex is added, as the appended indices are shifted by it: with 4 vertices
  // already here, index 2 of the other mesh becomes 6.
  const auto base = static_cast<std::uint32_t>(positions.size());
  // The inverse transpose keeps normals perpendicular to their surface under uneven scaling, where
  // the plain matrix would tilt them. It needs a transform that can be inverted.
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  // Also true for an empty mesh, which has nothing to fill in. Otherwise the existing uncoloured
  // vertices are made white first, so that colours stay in step with positions.
  const bool hadColors = !colors.empty() || positions.empty();
  if (!hadColors) colors.assign(positions.size(), Color::White());
  for (std::size_t i = 0; i < other.positions.size(); ++i) {
    positions.push_back(Vec3(transform * Vec4(other.positions[i], 1.0f)));
    normals.push_back(i < other.normals.size() ? glm::normalize(normalMatrix * other.normals[i]) : Vec3(0, 1, 0));
    uvs.push_back(i < other.uvs.size() ? other.uvs[i] : Vec2(0.0f));
    colors.push_back((i < other.colors.size() ? other.colors[i] : Color::White()) * tint);
  }
  for (std::uint32_t index : other.indices) indices.push_back(base + index);
  RecalculateBounds();
  Apply();
}

void Material::SetColor(std::string_view property, Color color) {
  auto found = colors.find(property);
  if (found != colors.end()) {
    found->second = color;
  } else {
    colors.emplace(std::string(property), color);
  }
  // The version rises on every set, even when the value is the same as before.
  ++version;
}

// A missing colour reads as white; HasColor tells it apart from a white that was set.
Color Material::GetColor(std::string_view property) const {
  auto found = colors.find(property);
  return found == colors.end() ? Color::White() : found->second;
}

bool Material::HasColor(std::string_view property) const { return colors.find(property) != colors.end(); }

void Material::SetFloat(std::string_view property, float value) {
  auto found = floats.find(property);
  if (found != floats.end()) {
    found->second = value;
  } else {
    floats.emplace(std::string(property), value);
  }
  ++version;
}

float Material::GetFloat(std::string_view property, float fallback) const {
  auto found = floats.find(property);
  return found == floats.end() ? fallback : found->second;
}

// A null texture is stored as an entry, but GetTexture then returns null just as for a missing
// one.
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  textures[std::string(property)] = std::move(texture);
  ++version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  auto found = textures.find(property);
  return found == textures.end() ? nullptr : found->second;
}

// Transforms the eight corners of the local box and encloses them, so for a rotated object the
// result can be larger than the mesh itself. Without a mesh it is a point at the object's
// position.
Bounds MeshRenderer::GetBounds() const {
  Bounds world;
  if (!mesh) {
    world.min = world.max = GetTransform().GetPosition();
    return world;
  }
  const Bounds& local = mesh->GetBounds();
  const Mat4 matrix = GetTransform().GetLocalToWorldMatrix();
  bool first = true;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of the corner number choose max or min per axis: corner 5 (binary 101) is max
    // x, min y, max z.
    const Vec3 p{(corner & 1) ? local.max.x : local.min.x, (corner & 2) ? local.max.y : local.min.y, (corner & 4) ? local.max.z : local.min.z};
    const Vec3 w = Vec3(matrix * Vec4(p, 1.0f));
    if (first) {
      world.min = world.max = w;
      first = false;
    } else {
      world.Encapsulate(w);
    }
  }
  return world;
}

// Searches depth first, the object before its children. An inactive object hides its whole
// subtree, while a disabled camera only rules out itself.
static Camera* FindMainCamera(SceneObject& object) {
  if (!object.IsActiveSelf()) return nullptr;
  if (Camera* camera = object.GetComponent<Camera>(); camera && camera->isMain && camera->IsEnabled()) return camera;
  for (Transform* child : object.GetTransform().GetChildren()) {
    if (Camera* found = FindMainCamera(child->GetSceneObject())) return found;
  }
  return nullptr;
}

Vec3 Camera::WorldToScreenPoint(Vec3 worldPoint) const {
  const float width = static_cast<float>(Screen::GetWidth());
  const float height = static_cast<float>(Screen::GetHeight());
  const engine::CameraMatrices matrices(*this, GetTransform().GetLocalToWorldMatrix(), width, height);
  const Vec4 view = matrices.view * Vec4(worldPoint, 1.0f);
  const Vec4 clip = matrices.projection * view;
  // Keeps the division finite for a point on the camera's plane.
  const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
  // Y is flipped so that it grows downwards: clip y/w of 1 gives 0 and -1 gives the full height.
  // The z returned is the view-space one, not the clip depth.
  return {(clip.x / w * 0.5f + 0.5f) * width, (0.5f - clip.y / w * 0.5f) * height, view.z};
}

// Gives the vertical angle, in degrees, that puts the point's x exactly at the side edge; its
// height is not considered. For x 2, z 2 and aspect 2 the half width is 1, and 2 * atan(0.5) is
// about 53 degrees. A point not in front of the camera gets 179.
float Camera::FieldOfViewToShow(Vec3 cameraPoint, float aspect) {
  if (cameraPoint.z <= 0.0f || aspect <= 0.0f) return 179.0f;
  const float halfWidth = std::abs(cameraPoint.x) / cameraPoint.z;  // tan of half the horizontal angle
  return glm::degrees(2.0f * std::atan(halfWidth / aspect));
}

// The roots are searched anew on each call, and the first match in their order wins; null when
// there is none.
Camera* Camera::GetMain() {
  for (SceneObject* root : engine::SceneRegistry::Get().GetRoots()) {
    if (Camera* camera = FindMainCamera(*root)) return camera;
  }
  return nullptr;
}

namespace {
struct Environment {
  std::shared_ptr<Material> skybox;
  Color sky{0.45f, 0.55f, 0.7f, 1};
  Color equator{0.35f, 0.38f, 0.42f, 1};
  Color ground{0.15f, 0.15f, 0.17f, 1};
  float fog = 0.0f;
  float renderScale = 1.0f;
};
Environment& TheEnvironment() {
  static Environment environment;
  return environment;
}
}  // namespace

namespace {
// The scene's environment lighting, fog and render scale return to their defaults when the engine
// starts.
const StaticState::Reset RENDER_SETTINGS_RESET(StaticState::ENGINE, [] { TheEnvironment() = Environment{}; });
}  // namespace

std::shared_ptr<Material> RenderSettings::GetSkybox() { return TheEnvironment().skybox; }
void RenderSettings::SetSkybox(std::shared_ptr<Material> sky) { TheEnvironment().skybox = std::move(sky); }

// Setting the skybox does not run this, so call it after changing the sky or its colours. Without
// a sky the ambient colours stay as they were.
void RenderSettings::UpdateEnvironment() {
  Environment& environment = TheEnvironment();
  const std::shared_ptr<Material>& sky = environment.skybox;
  if (!sky) return;
  // The ambient light is the sky's own colours, softened: bright skies light the scene more.
  const auto soften = [](Color c, float f) { return Color(c.r * f, c.g * f, c.b * f, 1.0f); };
  environment.sky = soften(sky->GetColor("_SkyColor"), 0.8f);
  environment.equator = soften(sky->GetColor("_HorizonColor"), 0.6f);
  environment.ground = soften(sky->GetColor("_GroundColor"), 0.45f);
}

Color RenderSettings::GetAmbientSky() { return TheEnvironment().sky; }
Color RenderSettings::GetAmbientEquator() { return TheEnvironment().equator; }
Color RenderSettings::GetAmbientGround() { return TheEnvironment().ground; }
float RenderSettings::GetFogDensity() { return TheEnvironment().fog; }
void RenderSettings::SetFogDensity(float density) { TheEnvironment().fog = density < 0 ? 0 : density; }
float RenderSettings::GetRenderScale() { return TheEnvironment().renderScale; }
void RenderSettings::SetRenderScale(float scale) {
  // NaN is tested first because clamp would let it through.
  TheEnvironment().renderScale = std::isnan(scale) ? 1.0f : std::clamp(scale, MIN_RENDER_SCALE, 1.0f);
}

// Playing again restarts the clock and raises the count; on an inactive or disabled source the
// call changes nothing.
void AudioSource::Play() {
  if (!IsActiveAndEnabled()) return;
  playing = true;
  startedAt = Time::RealtimeSinceStartup();
  ++playCount;
}

void AudioSource::Stop() { playing = false; }

// The flag stays set when a clip runs out, so the end is worked out from the clock: a 2 second
// clip started at 10 stops counting as playing at 12. A looping one plays until Stop.
bool AudioSource::IsPlaying() const {
  if (!playing || !clip) return false;
  return loop || Time::RealtimeSinceStartup() - startedAt < clip->GetLength();
}
