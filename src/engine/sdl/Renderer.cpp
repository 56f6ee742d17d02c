#include "engine/sdl/Renderer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <cmath>
#include <string>
#include <tuple>

#include "engine/core/CameraMatrices.h"
#include "platform/Log.h"
#include "platform/RenderSettings.h"

namespace engine::sdl {

namespace {

// Used when a scene has no light of its own, so that authored colours still read.
const Vec3 DEFAULT_LIGHT_DIRECTION = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
const Vec3 DEFAULT_LIGHT_COLOR{0.85f, 0.85f, 0.85f};
constexpr Color NO_CAMERA_COLOR{0.02f, 0.02f, 0.03f, 1.0f};
// The dim that changes no colour.
constexpr Vec4 NO_DIM{0.0f, 0.0f, 0.0f, 1.0f};
constexpr int MIN_RETRO_ROWS = 16;
// The windows program's colours, "_WindowColor0" to "_WindowColor4" of its material.
constexpr int WINDOW_COLORS = 5;
constexpr const char* WINDOW_COLOR_NAMES[WINDOW_COLORS] = {"_WindowColor0", "_WindowColor1", "_WindowColor2", "_WindowColor3",
                                                             "_WindowColor4"};

Vec4 ColorProperty(const Material& material, std::string_view name, Color fallback) {
  return (material.HasColor(name) ? material.GetColor(name) : fallback).ToVec4();
}

void SetColor(GLint location, Vec4 c) { glUniform4f(location, c.x, c.y, c.z, c.w); }
void SetColor3(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }

bool IsTransparent(const Material& material) {
  return material.transparent || material.GetShader() == ShaderKind::PARTICLE;
}

// Nothing draws with stencil, but the window's depth may share its words with it: clearing the
// two together is a plain fill, clearing depth alone keeps the stencil bits of every pixel.
constexpr GLbitfield DEPTH_CLEAR = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;

bool HasStencil(GLenum depthFormat) { return depthFormat == GL_DEPTH24_STENCIL8 || depthFormat == GL_DEPTH32F_STENCIL8; }

void DiscardGlErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}

// Copies between a framebuffer and another of the same size, turning the rows round: a picture
// kept bottom row first becomes top row first, as the window keeps its rows, and back.
void CopyTurned(GLuint from, GLuint to, int width, int height, GLbitfield mask) {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, to);
  glBlitFramebuffer(0, height, width, 0, 0, 0, width, height, mask, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// A texture format of GL_EXT_texture_format_BGRA8888: 8 bits a channel, blue first.
constexpr GLint BLUE_FIRST_FORMAT = 0x80E1;

Rect Union(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  const float left = std::min(a->x, b.x), top = std::min(a->y, b.y);
  return {left, top, std::max(a->x + a->width, b.x + b.width) - left, std::max(a->y + a->height, b.y + b.height) - top};
}

bool InLayerMask(int layer, unsigned mask) { return layer >= 0 && layer < 32 && (mask & (1u << layer)); }

// Items a kept scenery may hold: opaque ones that stand still.
bool StandsStill(const DrawItem& item) { return item.standsStill && !IsTransparent(*item.material); }

// A picture's inputs written out word by word, so that two frames compare as two vectors.
class ViewKey {
 public:
  explicit ViewKey(std::vector<std::uint64_t>& key) : key(key) { key.clear(); }
  template <typename T>
  void operator()(T value) {
    if constexpr (std::is_pointer_v<T>) {
      key.push_back(reinterpret_cast<std::uintptr_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
      std::uint32_t bits = 0;  // the float's bits: every change counts, even one the compare would miss
      std::memcpy(&bits, &value, sizeof bits);
      key.push_back(bits);
    } else {
      key.push_back(static_cast<std::uint64_t>(value));
    }
  }
  void Color4(Color c) {
    for (float v : {c.r, c.g, c.b, c.a}) (*this)(v);
  }
  void Matrix(const Mat4& m) {
    for (int column = 0; column < 4; ++column) {
      for (int row = 0; row < 4; ++row) (*this)(m[column][row]);
    }
  }
  void Camera(const CameraView& view) {
    const ::Camera& camera = *view.camera;
    (*this)(&camera);
    Matrix(view.world);
    (*this)(camera.fieldOfView);
    (*this)(camera.nearClip);
    (*this)(camera.farClip);
    (*this)(camera.clearToSky);
    Color4(camera.background);
    (*this)(camera.layerMask);
    (*this)(camera.depth);
  }
  // The light, the ambient colours, the fog and the sky.
  void Lighting(const SceneSnapshot& scene) {
    (*this)(scene.hasLight);
    for (float v : {scene.lightDirection.x, scene.lightDirection.y, scene.lightDirection.z, scene.lightColor.x,
                    scene.lightColor.y, scene.lightColor.z}) {
      (*this)(v);
    }
    Color4(RenderSettings::GetAmbientSky());
    Color4(RenderSettings::GetAmbientEquator());
    Color4(RenderSettings::GetAmbientGround());
    (*this)(RenderSettings::GetFogDensity());
    const auto sky = RenderSettings::GetSkybox();
    (*this)(sky.get());
    (*this)(sky ? sky->GetVersion() : 0u);
  }
  void Item(const DrawItem& item) {
    (*this)(item.mesh.get());
    (*this)(item.mesh->GetVersion());
    (*this)(item.material.get());
    (*this)(item.material->GetVersion());
    (*this)(item.material->drawOrder);
    (*this)(item.material->transparent);
    (*this)(item.material->cullBackFaces);
    const auto texture = item.material->GetTexture("_MainTex");
    (*this)(texture ? texture->GetVersion() : 0u);
    (*this)(item.layer);
    Matrix(item.world);
  }

 private:
  std::vector<std::uint64_t>& key;
};

}  // namespace

Renderer::~Renderer() { Close(); }

bool Renderer::Open() {
  const auto* device = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!shaders.Build(device ? device : "")) return false;
  const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  blueFirstTargets = extensions && std::strstr(extensions, "GL_EXT_texture_format_BGRA8888");
  keepStillScenery = ShaderLibrary::IsSoftwareRasterizer(device ? device : "");
  Log::Info(std::string("FrontEnd: fragments in ") + shaders.GetPrecision() + " precision");
  glGenBuffers(1, &instanceBuffer);
  glGenVertexArrays(1, &emptyVao);
  particles.Open();
  open = true;
  return true;
}

void Renderer::Close() {
  if (!open) return;
  particles.Close();
  meshes.Release();
  textures.Release();
  shaders.Release();
  if (instanceBuffer) glDeleteBuffers(1, &instanceBuffer);
  if (emptyVao) glDeleteVertexArrays(1, &emptyVao);
  ReleaseTarget(retro);
  ReleaseTarget(scaled);
  ReleaseTarget(held);
  ReleaseTarget(heldRows);
  ReleaseTarget(frameRows);
  ReleaseTarget(scenery);
  ReleaseTarget(scaledScenery);
  frameKept = sceneryKept = false;
  sceneryKey.clear();
  screenDepthKnown = false;
  heldValid = false;
  viewKey.clear();
  instanceBuffer = emptyVao = 0;
  open = false;
}

void Renderer::Collect() {
  meshes.Collect();
  textures.Collect();
}

int Renderer::Draw(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim, bool interfaceStill,
                   bool windowShowsLast) {
  drawCalls = 0;
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  // Pictures for the interface take the dim where the interface shows them.
  screenDim = NO_DIM;
  shaders.SetViewDim(NO_DIM);
  ChoosePictureCameras(scene);
  DrawTextureCameras(scene);
  showedKeptScenery = false;
  plan = PlanFrame(scene, screenWidth, screenHeight, dim, interfaceStill, windowShowsLast);
  heldValid = plan.heldValid;
  frameKept = plan.frameKept;
  // A region that changes frame after frame is not kept each time: the kept frame is left stale
  // there, and the next frame draws it again with what changes then.
  if (plan.action != FramePlan::Action::REDRAW_REGION || keepRegion) {
    staleRegion.reset();
  } else {
    staleRegion = redrawRegion;
  }
  CarryOut(plan, scene, screenWidth, screenHeight, dim);
  return drawCalls;
}

void Renderer::ChoosePictureCameras(const SceneSnapshot& scene) {
  pictureCameras.clear();
  picturesInScene = false;
  for (const CameraView& view : scene.cameras) {
    const Texture* picture = view.camera->targetTexture.get();
    if (!picture) continue;
    const bool inInterface = std::any_of(picturesShown.begin(), picturesShown.end(),
                                         [picture](const ShownPicture& shown) { return shown.texture == picture; });
    const bool inScene = std::any_of(scene.items.begin(), scene.items.end(), [picture](const DrawItem& item) {
      return item.material->GetTexture("_MainTex").get() == picture;
    });
    picturesInScene = picturesInScene || inScene;
    if (inInterface || inScene) pictureCameras.push_back(&view);
  }
}

std::size_t Renderer::OpaquePictureVertex() const {
  if (pictureCameras.size() != 1) return 0;
  const Camera& camera = *pictureCameras.front()->camera;
  // The picture is opaque where its camera clears it opaque.
  const bool opaque = camera.clearToSky ? RenderSettings::GetSkybox() != nullptr : camera.background.a >= 1.0f;
  const ShownPicture* only = nullptr;
  for (const ShownPicture& shown : picturesShown) {
    if (shown.texture != camera.targetTexture.get()) continue;
    if (only) return 0;
    only = &shown;
  }
  const bool alone = only && only->rect.x == redrawRegion.x && only->rect.y == redrawRegion.y &&
                     only->rect.width == redrawRegion.width && only->rect.height == redrawRegion.height;
  return opaque && alone && only->untinted ? only->firstVertex : 0;
}

std::optional<Rect> Renderer::ChangedRegion(bool interfaceStill) const {
  if (!interfaceStill && !interfaceRegion) return std::nullopt;
  std::optional<Rect> region = interfaceRegion;
  for (const CameraView* view : pictureCameras) {
    for (const ShownPicture& shown : picturesShown) {
      if (shown.texture == view->camera->targetTexture.get()) region = Union(region, shown.rect);
    }
  }
  return region;
}

void Renderer::DrawTextureCameras(const SceneSnapshot& scene) {
  for (const CameraView* view : pictureCameras) {
    if (const GpuTexture* target = textures.GetRenderTarget(view->camera->targetTexture)) {
      DrawCamera(scene, *view, target->framebuffer, target->width, target->height, true);
    }
  }
}

FramePlan Renderer::PlanFrame(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim, bool interfaceStill,
                              bool windowShowsLast) {
  const auto first = std::find_if(scene.cameras.begin(), scene.cameras.end(),
                                  [](const CameraView& view) { return !view.camera->targetTexture; });
  FramePlan::Known known;
  known.screenCamera = first != scene.cameras.end();
  known.retro = known.screenCamera && first->retro;
  known.scaled = renderScale < 1.0f;
  known.holdOn = holdStillView;
  known.viewCanBeHeld = ViewCanBeHeld();
  known.heldValid = heldValid;
  known.frameKept = frameKept;
  // Pictures drawn again this frame change the interface where it shows them; a part of the kept
  // frame left stale by the frame before is drawn again with them.
  const std::optional<Rect> changed = ChangedRegion(interfaceStill);
  // An interface changed beyond a part of the screen (another screen shown) is drawn whole, however
  // small the part left stale before it.
  const bool changedWhole = !interfaceStill && !interfaceRegion;
  if (!frameKept || changedWhole) staleRegion.reset();
  const std::optional<Rect> region = staleRegion ? std::optional<Rect>(Union(changed, *staleRegion)) : changed;
  keepRegion = !changed;
  known.interfaceStill = interfaceStill && !region;
  known.interfaceInRegion = region.has_value();
  if (region) redrawRegion = *region;
  interfaceRedrawnFrom = region && interfaceStill ? OpaquePictureVertex() : 0;
  known.windowShowsLast = windowShowsLast;
  known.noFrameCopies = !ScreenTakesCopies();
  if (FramePlan::ComparesView(known)) {
    BuildViewKey(scene, screenWidth, screenHeight, dim, nextViewKey);
    known.sameView = nextViewKey == viewKey;
    std::swap(viewKey, nextViewKey);
  } else {
    viewKey.clear();
  }
  FramePlan planned = FramePlan::Make(known);
  // The targets the plan draws into; one the device cannot make is planned around.
  const int scaledWidth = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth) * renderScale)));
  const int scaledHeight = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight) * renderScale)));
  if (planned.NeedsScaledTarget() && !EnsureTarget(scaled, scaledWidth, scaledHeight, GL_LINEAR)) {
    known.scaledTargetMissing = true;
    planned = FramePlan::Make(known);
  }
  if (planned.NeedsHeldTarget() && !EnsureHeldTarget(screenWidth, screenHeight)) {
    known.heldTargetMissing = true;
    planned = FramePlan::Make(known);
  }
  // Where a view drawn smaller is held: in the smaller target itself.
  heldScaled = known.scaled && !known.retro && !known.scaledTargetMissing;
  return planned;
}

void Renderer::CarryOut(const FramePlan& frame, const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim) {
  switch (frame.action) {
    case FramePlan::Action::CLEAR:
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, screenWidth, screenHeight);
      screenDim = dim;
      ClearToColor(NO_CAMERA_COLOR);
      break;
    case FramePlan::Action::DRAW:
      DrawToScreen(scene, screenWidth, screenHeight, dim);
      break;
    case FramePlan::Action::DRAW_SCALED:
      DrawScreenCameras(scene, scaled.framebuffer, scaled.width, scaled.height);
      DrawUpscale(scaled, ProgramKind::UPSCALE, screenWidth, screenHeight, dim, 0.0f);
      break;
    case FramePlan::Action::SHOW_SCALED:
      DrawUpscale(scaled, ProgramKind::UPSCALE, screenWidth, screenHeight, dim, 0.0f);
      break;
    case FramePlan::Action::HOLD:
      if (ScreenTakesCopies()) {
        // Drawn into the window and copied from there: no target of its own to draw into.
        DrawToScreen(scene, screenWidth, screenHeight, dim);
        KeepScreenAsHeld(screenWidth, screenHeight);
        break;
      }
      // Kept with the layers over it folded in, so that showing it is one quad.
      screenDim = dim;
      shaders.SetViewDim(dim);
      DrawScreenCameras(scene, held.framebuffer, held.width, held.height);
      ShowHeldView(screenWidth, screenHeight);
      break;
    case FramePlan::Action::SHOW_HELD:
      ShowHeldView(screenWidth, screenHeight);
      break;
    case FramePlan::Action::SHOW_KEPT_FRAME:
      // Kept at this size: a change of size changes the view's key, which lets the kept frame go.
      CopyToScreen(frameRows, true, screenWidth, screenHeight);
      break;
    case FramePlan::Action::SHOW_PRESENTED:
      break;
    case FramePlan::Action::REDRAW_REGION:
      CopyToScreen(frameRows, true, screenWidth, screenHeight);
      // Copies and draws alike keep to the scissor, which stays for the interface.
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(redrawRegion.x), screenHeight - static_cast<GLint>(redrawRegion.y + redrawRegion.height),
                static_cast<GLsizei>(redrawRegion.width), static_cast<GLsizei>(redrawRegion.height));
      if (interfaceRedrawnFrom > 0) {
        // An opaque picture covers the region: nothing beneath it shows.
      } else if (heldScaled) {
        DrawUpscale(scaled, ProgramKind::UPSCALE, screenWidth, screenHeight, dim, 0.0f);
      } else {
        ShowHeldView(screenWidth, screenHeight);
      }
      break;
  }
}

void Renderer::DrawToScreen(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim) {
  bool cleared = false;
  for (const CameraView& view : scene.cameras) {
    if (view.camera->targetTexture) continue;
    if (view.retro && !cleared) {
      // The coarse picture is dimmed as it is scaled up, after its colours are reduced.
      DrawRetro(scene, view, screenWidth, screenHeight, dim);
    } else {
      screenDim = dim;
      shaders.SetViewDim(dim);
      DrawCamera(scene, view, 0, screenWidth, screenHeight, !cleared);
    }
    cleared = true;
  }
}

void Renderer::DrawScreenCameras(const SceneSnapshot& scene, GLuint framebuffer, int width, int height) {
  bool cleared = false;
  for (const CameraView& view : scene.cameras) {
    if (view.camera->targetTexture) continue;
    DrawCamera(scene, view, framebuffer, width, height, !cleared);
    cleared = true;
  }
}

bool Renderer::ViewCanBeHeld() const {
  // Moving particles change the view without changing the scene; a camera drawing into a
  // texture may change what a material of the view samples (a picture only the interface shows
  // changes the interface, not the view).
  return particles.IsStill() && !picturesInScene;
}

void Renderer::BuildViewKey(const SceneSnapshot& scene, int width, int height, Vec4 dim, std::vector<std::uint64_t>& key) {
  viewFrames.clear();
  for (const CameraView& view : scene.cameras) {
    if (!view.camera->targetTexture) viewFrames.push_back(MakeFrame(view, width, height));
  }
  ViewKey add(key);
  add(width);
  add(height);
  add(renderScale);
  for (float v : {dim.x, dim.y, dim.z, dim.w}) add(v);
  for (const CameraView& view : scene.cameras) add.Camera(view);
  add.Lighting(scene);
  for (const DrawItem& item : scene.items) {
    // What no camera sees cannot change the view.
    const GpuMesh* mesh = meshes.Get(item.mesh);
    if (!mesh || std::none_of(viewFrames.begin(), viewFrames.end(), [&](const FrameUniforms& frame) {
          return InLayerMask(item.layer, frame.layerMask) && InFrustum(frame.viewProj, item.world, *mesh);
        })) {
      continue;
    }
    add.Item(item);
  }
}

bool Renderer::BuildSceneryKey(const SceneSnapshot& scene, const CameraView& view, const FrameUniforms& frame, int width,
                               int height, std::vector<std::uint64_t>& key) {
  ViewKey add(key);
  add(width);
  add(height);
  for (float v : {screenDim.x, screenDim.y, screenDim.z, screenDim.w}) add(v);
  add.Camera(view);
  add.Lighting(scene);
  bool any = false;
  for (const DrawItem& item : scene.items) {
    if (!StandsStill(item) || !InLayerMask(item.layer, frame.layerMask)) continue;
    add.Item(item);
    any = true;
  }
  return any;
}

bool Renderer::ScreenTakesCopies() {
  if (screenMultisampled < 0) {
#ifdef __EMSCRIPTEN__
    // A browser's canvas may be multisampled without saying so, and then refuses the copy.
    screenMultisampled = 1;
#else
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    screenMultisampled = sampleBuffers > 0 ? 1 : 0;
#endif
  }
  return screenMultisampled == 0;
}

bool Renderer::EnsureHeldTarget(int screenWidth, int screenHeight) {
  if (ScreenTakesCopies()) return EnsureTarget(heldRows, screenWidth, screenHeight, GL_NEAREST, TargetUse::SCREEN_COPY);
  return EnsureTarget(held, screenWidth, screenHeight, GL_NEAREST);
}

void Renderer::KeepScreenAsHeld(int screenWidth, int screenHeight) {
  // The window's rows top first, as they are kept: turned as they are copied.
  CopyTurned(0, heldRows.framebuffer, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, screenWidth, screenHeight);
  ++drawCalls;
  MarkPass("held");
}

void Renderer::ShowHeldView(int screenWidth, int screenHeight) {
  // A copy where the screen takes one, otherwise a full-screen quad.
  if (ScreenTakesCopies()) {
    CopyToScreen(heldRows, true, screenWidth, screenHeight);
  } else {
    DrawUpscale(held, ProgramKind::UPSCALE, screenWidth, screenHeight, NO_DIM, 0.0f);
  }
}

void Renderer::CopyToScreen(const Target& source, bool topRowFirst, int screenWidth, int screenHeight) {
  // A picture kept top row first is turned back as it is copied: the picture as drawn.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, source.framebuffer);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, topRowFirst ? source.height : 0, source.width, topRowFirst ? 0 : source.height, 0, 0, screenWidth,
                    screenHeight, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  ++drawCalls;
  MarkPass("held");
}

void Renderer::KeepFrame(int screenWidth, int screenHeight) {
  if (!plan.KeepsFrame()) return;
  if (plan.action == FramePlan::Action::REDRAW_REGION) {
    if (!keepRegion) {
      glDisable(GL_SCISSOR_TEST);
      return;
    }
    // Only the region changed, and it has stopped changing: it is kept, the rest of the kept frame
    // is as it was. The kept frame's rows run top first, as the region's do.
    glScissor(static_cast<GLint>(redrawRegion.x), static_cast<GLint>(redrawRegion.y), static_cast<GLsizei>(redrawRegion.width),
              static_cast<GLsizei>(redrawRegion.height));
    CopyTurned(0, frameRows.framebuffer, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screenWidth, screenHeight);
    MarkPass("kept frame");
    return;
  }
  frameKept = ScreenTakesCopies() && EnsureTarget(frameRows, screenWidth, screenHeight, GL_NEAREST, TargetUse::SCREEN_COPY);
  if (!frameKept) return;
  // The screen's rows top first, as they are kept: turned as they are copied.
  CopyTurned(0, frameRows.framebuffer, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT);
  glViewport(0, 0, screenWidth, screenHeight);
  MarkPass("kept frame");
}

void Renderer::SetKeepStillScenery(bool on) {
  keepStillScenery = on;
  if (on) return;
  sceneryKept = false;
  sceneryKey.clear();
  ReleaseTarget(scenery);
  ReleaseTarget(scaledScenery);
}

GLenum Renderer::ScreenDepthFormat() {
  if (screenDepthKnown) return screenDepthFormat;
  screenDepthKnown = true;
  screenDepthFormat = 0;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  GLint depthBits = 0, stencilBits = 0, depthType = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depthBits);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &depthType);
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &stencilBits);
  if (depthBits == 24) {
    screenDepthFormat = stencilBits == 8 ? GL_DEPTH24_STENCIL8 : stencilBits == 0 ? GL_DEPTH_COMPONENT24 : 0;
  } else if (depthBits == 16 && stencilBits == 0) {
    screenDepthFormat = GL_DEPTH_COMPONENT16;
  } else if (depthBits == 32 && depthType == GL_FLOAT) {
    screenDepthFormat = stencilBits == 8 ? GL_DEPTH32F_STENCIL8 : stencilBits == 0 ? GL_DEPTH_COMPONENT32F : 0;
  }
  DiscardGlErrors();
  return screenDepthFormat;
}

bool Renderer::SceneryCanBeKept(GLuint view) {
  // A camera drawing into a texture may change what a still material samples, unseen by the key.
  // The smaller target takes copies of its own colour and depth on every device.
  return keepStillScenery && !picturesInScene && (view != 0 || (ScreenTakesCopies() && ScreenDepthFormat()));
}

SceneryPlan Renderer::PlanScenery(const SceneSnapshot& scene, const CameraView& view, const FrameUniforms& frame, GLuint framebuffer,
                                  int width, int height) {
  SceneryPlan::Known known;
  known.canKeep = SceneryCanBeKept(framebuffer);
  // A change between the window and the smaller target changes the size, and so the key.
  sceneryView = framebuffer;
  known.stillItems = known.canKeep && BuildSceneryKey(scene, view, frame, width, height, nextSceneryKey);
  if (known.stillItems) {
    known.sameScenery = nextSceneryKey == sceneryKey;
    std::swap(sceneryKey, nextSceneryKey);
  } else {
    sceneryKey.clear();
  }
  known.sceneryKept = sceneryKept;
  SceneryPlan planned = SceneryPlan::Make(known);
  const auto make = [&] {
    const bool made = sceneryView == 0 ? EnsureTarget(scenery, width, height, GL_NEAREST, TargetUse::SCREEN_DEPTH_COPY)
                                       : EnsureTarget(scaledScenery, width, height, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneryView);
    return made;
  };
  if (planned.NeedsTarget() && !make()) {
    known.targetMissing = true;
    planned = SceneryPlan::Make(known);
  }
  sceneryKept = planned.sceneryKept;
  return planned;
}

void Renderer::CopyScenery(bool toView, int width, int height) {
  if (sceneryView == 0) {
    // Kept top row first, as the window keeps its rows, and turned as it is copied either way: on
    // a software rasterizer both copies are then plain copies of memory, depth as well as colour.
    const GLbitfield mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | (HasStencil(screenDepthFormat) ? GL_STENCIL_BUFFER_BIT : 0);
    CopyTurned(toView ? scenery.framebuffer : 0, toView ? 0 : scenery.framebuffer, width, height, mask);
  } else {
    // The smaller target and its kept scenery are alike: a plain copy, and drawing goes on there.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, toView ? scaledScenery.framebuffer : sceneryView);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toView ? sceneryView : scaledScenery.framebuffer);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneryView);
  }
  glViewport(0, 0, width, height);
  ++drawCalls;
}

void Renderer::KeepScenery(int width, int height) {
  DiscardGlErrors();
  CopyScenery(false, width, height);
  if (glGetError() != GL_NO_ERROR) {
    Log::Error(std::string("FrontEnd: the ") + (sceneryView == 0 ? "window's" : "smaller view's") +
               " depth cannot be copied; drawing the scenery every frame");
    SetKeepStillScenery(false);
    return;
  }
  sceneryKept = true;
  MarkPass("kept scenery");
}

void Renderer::ShowKeptScenery(int width, int height) {
  CopyScenery(true, width, height);
  showedKeptScenery = true;
}

void Renderer::SetRenderScale(float scale) { renderScale = std::clamp(scale, MIN_RENDER_SCALE, 1.0f); }

void Renderer::ClearToColor(Color c) {
  const Vec3 rgb = Vec3(c.r, c.g, c.b) * screenDim.w + Vec3(screenDim);
  glClearColor(rgb.x, rgb.y, rgb.z, c.a);
  glClear(GL_COLOR_BUFFER_BIT | DEPTH_CLEAR);
}

void Renderer::DrawCamera(const SceneSnapshot& scene, const CameraView& view, GLuint framebuffer, int width, int height,
                          bool clearColor) {
  const Camera& camera = *view.camera;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, width, height);
  const FrameUniforms frame = MakeFrame(view, width, height);

  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const bool sky = clearColor && camera.clearToSky && RenderSettings::GetSkybox();
  const SceneryPlan::Use use =
      clearColor && (framebuffer == 0 || framebuffer == scaled.framebuffer) ? PlanScenery(scene, view, frame, framebuffer, width, height).use
                                                                              : SceneryPlan::Use::NONE;
  if (use == SceneryPlan::Use::KEPT) {
    // Colour and depth both: what moves is drawn over the scenery as if it had just been drawn.
    ShowKeptScenery(width, height);
  } else if (sky) {
    // The sky covers every pixel the scene leaves, so only depth needs clearing.
    glClear(DEPTH_CLEAR);
  } else if (clearColor) {
    ClearToColor(camera.background);
  } else {
    glClear(DEPTH_CLEAR);
  }
  MarkPass("clear");
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  DrawOpaque(scene, frame, use, sky, width, height);
  drawCalls += particles.Draw(shaders.Get(ProgramKind::PARTICLE_BILLBOARD), frame.viewProj, frame.cameraRight,
                              frame.cameraUp, frame.layerMask);
  MarkPass("particles");
  DrawBatches(scene, frame, true);
  glDisable(GL_DEPTH_TEST);
}

void Renderer::DrawOpaque(const SceneSnapshot& scene, const FrameUniforms& frame, SceneryPlan::Use use, bool sky, int width,
                          int height) {
  // The sky goes behind everything drawn before it: its shader runs only where the scene left the
  // far plane, which saves most of its cost on fill-rate-bound devices.
  switch (use) {
    case SceneryPlan::Use::NONE:
      DrawBatches(scene, frame, false);
      if (sky) DrawSky(scene, frame);
      break;
    case SceneryPlan::Use::KEEP:
      DrawBatches(scene, frame, false, Items::STANDING_STILL);
      if (sky) DrawSky(scene, frame);
      KeepScenery(width, height);
      DrawBatches(scene, frame, false, Items::MOVING);
      break;
    case SceneryPlan::Use::KEPT:
      DrawBatches(scene, frame, false, Items::MOVING);
      break;
  }
}

Renderer::FrameUniforms Renderer::MakeFrame(const CameraView& view, int width, int height) {
  const CameraMatrices camera(*view.camera, view.world, static_cast<float>(width), static_cast<float>(height));
  FrameUniforms frame;
  frame.view = camera.view;
  frame.viewProj = camera.projection * camera.view;
  frame.cameraPos = Vec3(camera.placement[3]);
  frame.cameraRight = Vec3(camera.placement[0]);
  frame.cameraUp = Vec3(camera.placement[1]);
  frame.layerMask = view.camera->layerMask;
  return frame;
}

bool Renderer::InFrustum(const Mat4& viewProj, const Mat4& world, const GpuMesh& mesh) {
  // Outside when every corner of the bounds lies beyond the same plane of the clip volume.
  const Mat4 m = viewProj * world;
  unsigned allOutside = 0x3Fu;
  for (int corner = 0; corner < 8; ++corner) {
    const Vec3 local = mesh.boundsMin + mesh.boundsSize * Vec3(corner & 1 ? 1.0f : 0.0f, corner & 2 ? 1.0f : 0.0f, corner & 4 ? 1.0f : 0.0f);
    const Vec4 c = m * Vec4(local, 1.0f);
    unsigned outside = 0;
    if (c.x < -c.w) outside |= 1u;
    if (c.x > c.w) outside |= 2u;
    if (c.y < -c.w) outside |= 4u;
    if (c.y > c.w) outside |= 8u;
    if (c.z < -c.w) outside |= 16u;
    if (c.z > c.w) outside |= 32u;
    allOutside &= outside;
    if (!allOutside) return true;
  }
  return false;
}

void Renderer::DrawSky(const SceneSnapshot& scene, const FrameUniforms& frame) {
  const Material& sky = *RenderSettings::GetSkybox();
  const ShaderProgram& program = shaders.Get(ProgramKind::SKY);
  glUseProgram(program.id);
  const Mat4 inverse = glm::inverse(frame.viewProj);
  glUniformMatrix4fv(program.invViewProj, 1, GL_FALSE, &inverse[0][0]);
  SetVec3(program.cameraPos, frame.cameraPos);
  SetVec3(program.skyColor, Vec3(ColorProperty(sky, "_SkyColor", {0.22f, 0.42f, 0.85f, 1})));
  SetVec3(program.horizonColor, Vec3(ColorProperty(sky, "_HorizonColor", {0.75f, 0.8f, 0.9f, 1})));
  SetVec3(program.groundColor, Vec3(ColorProperty(sky, "_GroundColor", {0.25f, 0.25f, 0.27f, 1})));
  SetVec3(program.sunColor, Vec3(ColorProperty(sky, "_SunColor", Color::Black())));
  const Vec3 towardsSun = -(scene.hasLight ? scene.lightDirection : DEFAULT_LIGHT_DIRECTION);
  SetVec3(program.sunDir, towardsSun);
  glUniform1f(program.stars, std::clamp(sky.GetFloat("_Stars", 0.0f), 0.0f, 1.0f));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  glDepthMask(GL_TRUE);
  MarkPass("sky");
}

void Renderer::SetFrameUniforms(const ShaderProgram& program, const SceneSnapshot& scene, const FrameUniforms& frame) {
  glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &frame.viewProj[0][0]);
  SetVec3(program.cameraPos, frame.cameraPos);
  SetVec3(program.lightDir, scene.hasLight ? scene.lightDirection : DEFAULT_LIGHT_DIRECTION);
  SetVec3(program.lightColor, scene.hasLight ? scene.lightColor : DEFAULT_LIGHT_COLOR);
  SetColor3(program.ambientSky, RenderSettings::GetAmbientSky());
  SetColor3(program.ambientEquator, RenderSettings::GetAmbientEquator());
  SetColor3(program.ambientGround, RenderSettings::GetAmbientGround());
  const auto sky = RenderSettings::GetSkybox();
  const Color fog = sky && sky->HasColor("_HorizonColor") ? sky->GetColor("_HorizonColor") : RenderSettings::GetAmbientEquator();
  SetColor3(program.fogColor, fog);
  glUniform1f(program.fogDensity, std::max(RenderSettings::GetFogDensity(), 0.0f));
  glUniform1i(program.mainTex, 0);
}

void Renderer::SetMaterialUniforms(const ShaderProgram& program, const Material& material, const GpuMesh& mesh) {
  SetColor(program.color, ColorProperty(material, "_Color", Color::White()));
  SetColor(program.emission, ColorProperty(material, "_EmissionColor", Color::Black()));
  const Vec4 glow = ColorProperty(material, "_GlowColor", Color::White());
  SetColor(program.glowColor, glow);
  SetColor(program.glowTexColor, ColorProperty(material, "_GlowTexColor", Color(glow.x, glow.y, glow.z, glow.w)));
  const Vec4 line = ColorProperty(material, "_LineColor", Color::White());
  SetColor(program.lineColor, line);
  SetColor(program.edgeColor, ColorProperty(material, "_EdgeColor", Color(line.x, line.y, line.z, line.w)));
  glUniform1f(program.lanes, material.GetFloat("_Lanes", 5.0f));
  glUniform1f(program.tiling, material.GetFloat("_Tiling", 4.0f));
  if (program.windowColors >= 0) {
    std::array<Vec4, WINDOW_COLORS> colors{};
    for (int i = 0; i < WINDOW_COLORS; ++i) colors[static_cast<std::size_t>(i)] = ColorProperty(material, WINDOW_COLOR_NAMES[i], Color::White());
    glUniform4fv(program.windowColors, WINDOW_COLORS, &colors[0].x);
    glUniform1f(program.windowSpacing, material.GetFloat("_WindowSpacing", 3.0f));
    glUniform1f(program.windowHeight, material.GetFloat("_WindowHeight", 1.0f));
  }
  SetVec3(program.boundsMin, mesh.boundsMin);
  SetVec3(program.boundsSize, mesh.boundsSize);
  if (program.mainTex >= 0) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures.GetTexture(material.GetTexture("_MainTex")));
  }
}

void Renderer::DrawBatches(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass, Items which) {
  CollectEntries(scene, frame, transparentPass, which);
  if (entries.empty()) return;
  BuildBatches(scene, transparentPass);
  SubmitBatches(scene, frame, transparentPass);
}

void Renderer::CollectEntries(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass, Items which) {
  entries.clear();
  for (std::size_t i = 0; i < scene.items.size(); ++i) {
    const DrawItem& item = scene.items[i];
    if (!InLayerMask(item.layer, frame.layerMask) || IsTransparent(*item.material) != transparentPass) continue;
    if (which != Items::ALL && StandsStill(item) != (which == Items::STANDING_STILL)) continue;
    const GpuMesh* mesh = meshes.Get(item.mesh);
    if (!mesh || !InFrustum(frame.viewProj, item.world, *mesh)) continue;
    const float depth = (frame.view * item.world[3]).z;
    const bool textured = textures.GetTexture(item.material->GetTexture("_MainTex")) != 0;
    // A placement that mirrors the mesh turns its faces' winding round.
    const bool mirrored = glm::determinant(glm::mat3(item.world)) < 0.0f;
    entries.push_back({item.material->drawOrder, ShaderLibrary::ForMaterial(item.material->GetShader(), textured),
                       item.material.get(), mesh, mirrored, depth, i});
  }
}

void Renderer::BuildBatches(const SceneSnapshot& scene, bool transparentPass) {
  if (transparentPass) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.depth > b.depth; });
  } else {
    // Instances of a batch nearest first; the batches themselves are ordered below.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.order, a.program, a.material, a.mesh, a.mirrored, a.depth) <
             std::tie(b.order, b.program, b.material, b.mesh, b.mirrored, b.depth);
    });
  }
  instances.clear();
  batches.clear();
  for (const Entry& e : entries) {
    if (batches.empty() || batches.back().mesh != e.mesh || batches.back().material != e.material ||
        batches.back().program != e.program || batches.back().mirrored != e.mirrored) {
      batches.push_back({e.mesh, e.material, e.program, instances.size(), 0, e.order, e.depth, e.mirrored});
    }
    instances.push_back(scene.items[e.item].world);
    ++batches.back().count;
  }
  if (!transparentPass) {
    // Front to back within each draw order, by the nearest instance of each batch.
    std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
      return std::tie(a.order, a.nearest) < std::tie(b.order, b.nearest);
    });
  }
}

void Renderer::SubmitBatches(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass) {
  // Fresh storage for every pass: writing into storage that queued draws still read would make
  // the driver wait for them.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(Mat4)), instances.data(), GL_STREAM_DRAW);
  if (transparentPass) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
  }
  // Opaque closed meshes skip the faces turned away from the camera; the see-through pass keeps
  // every face.
  bool culling = false;
  ProgramKind current = ProgramKind::COUNT;
  for (const Batch& batch : batches) {
    const ShaderProgram& program = shaders.Get(batch.program);
    if (batch.program != current) {
      glUseProgram(program.id);
      SetFrameUniforms(program, scene, frame);
      current = batch.program;
    }
    if (transparentPass) SetBlending(*batch.material);
    const bool cull = !transparentPass && batch.material->cullBackFaces;
    if (cull != culling) {
      culling = cull;
      if (cull) {
        glEnable(GL_CULL_FACE);
      } else {
        glDisable(GL_CULL_FACE);
      }
    }
    // Front faces wind clockwise on the screen (left-handed space), the other way when mirrored.
    if (cull) glFrontFace(batch.mirrored ? GL_CCW : GL_CW);
    SetMaterialUniforms(program, *batch.material, *batch.mesh);
    SubmitBatch(batch);
    MarkPass(transparentPass ? "transparent" : "opaque", batch.material);
  }
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  if (transparentPass) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void Renderer::SetBlending(const Material& material) {
  if (material.GetShader() == ShaderKind::PARTICLE) {
    glBlendFunc(GL_ONE, GL_ONE);
  } else {
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  }
}

void Renderer::SubmitBatch(const Batch& batch) {
  glBindVertexArray(batch.mesh->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint column = 0; column < 4; ++column) {
    const std::size_t offset = batch.first * sizeof(Mat4) + column * sizeof(Vec4);
    glVertexAttribPointer(ATTRIBUTE_MODEL + column, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<const void*>(offset));
  }
  glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(batch.count));
  ++drawCalls;
}

bool Renderer::EnsureTarget(Target& target, int width, int height, GLint filter, TargetUse use) {
  if (target.framebuffer && target.width == width && target.height == height) return true;
  if (!target.framebuffer) {
    glGenFramebuffers(1, &target.framebuffer);
    glGenTextures(1, &target.color);
    if (use != TargetUse::SCREEN_COPY) glGenRenderbuffers(1, &target.depth);
  }
  const auto makeColor = [&](GLint format) {
    glBindTexture(GL_TEXTURE_2D, target.color);
    glTexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format == GL_RGBA8 ? GL_RGBA : format, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.color, 0);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  if (target.depth) {
    glBindRenderbuffer(GL_RENDERBUFFER, target.depth);
    const GLenum format = use == TargetUse::SCREEN_DEPTH_COPY ? ScreenDepthFormat() : GL_DEPTH_COMPONENT24;
    glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, HasStencil(format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target.depth);
  }
  // Most window systems keep a pixel blue first; where the window's order differs, or the
  // device cannot draw into that order, the copy converts as any copy would.
  const bool blueFirst = use != TargetUse::VIEW && blueFirstTargets;
  const bool complete = (blueFirst && makeColor(BLUE_FIRST_FORMAT)) || makeColor(GL_RGBA8);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    Log::Error("FrontEnd: cannot make an offscreen target of " + std::to_string(width) + "x" + std::to_string(height) +
               "; drawing at full resolution");
    ReleaseTarget(target);
    return false;
  }
  target.width = width;
  target.height = height;
  return true;
}

void Renderer::ReleaseTarget(Target& target) {
  if (target.framebuffer) glDeleteFramebuffers(1, &target.framebuffer);
  if (target.color) glDeleteTextures(1, &target.color);
  if (target.depth) glDeleteRenderbuffers(1, &target.depth);
  target = Target{};
}

void Renderer::DrawUpscale(const Target& target, ProgramKind kind, int screenWidth, int screenHeight, Vec4 dim, float levels) {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screenWidth, screenHeight);
  glClear(DEPTH_CLEAR);
  if (kind == ProgramKind::UPSCALE && dim == NO_DIM && ScreenTakesCopies()) {
    // Undimmed, the smooth scaling is a copy: the same pixels as the pass, at less cost.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const GLenum filter = wholePixelUpscale && &target == &scaled ? GL_NEAREST : GL_LINEAR;
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, screenWidth, screenHeight, GL_COLOR_BUFFER_BIT, filter);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    ++drawCalls;
    MarkPass("upscale");
    return;
  }
  const ShaderProgram& program = shaders.Get(kind);
  glUseProgram(program.id);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, target.color);
  if (&target == &scaled) {
    const GLint filter = wholePixelUpscale ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  glUniform1i(program.texture, 0);
  glUniform1f(program.levels, levels);
  glUniform4f(program.dim, dim.x, dim.y, dim.z, dim.w);
  glBindVertexArray(emptyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++drawCalls;
  glBindVertexArray(0);
  MarkPass("upscale");
}

void Renderer::DrawRetro(const SceneSnapshot& scene, const CameraView& view, int screenWidth, int screenHeight, Vec4 dim) {
  const int rows = std::clamp(view.pixelHeight, MIN_RETRO_ROWS, std::max(screenHeight, MIN_RETRO_ROWS));
  const int columns = std::max(1, screenHeight > 0 ? rows * screenWidth / screenHeight : rows);
  if (!EnsureTarget(retro, columns, rows, GL_NEAREST)) {
    screenDim = dim;
    shaders.SetViewDim(dim);
    DrawCamera(scene, view, 0, screenWidth, screenHeight, true);
    return;
  }
  DrawCamera(scene, view, retro.framebuffer, columns, rows, true);
  // The coarse picture is dimmed as it is scaled up, after its colours are reduced.
  DrawUpscale(retro, ProgramKind::RETRO, screenWidth, screenHeight, dim, static_cast<float>(std::max(view.colorLevels, 2)));
}

void Renderer::MarkPass(const char* pass, const Material* material) {
  if (!passTimer || !passTimer->IsEnabled()) return;
  std::string name = pass;
  if (material) name += ":" + (material->GetName().empty() ? std::string("unnamed") : material->GetName());
  passTimer->Mark(std::move(name));
}

}  // namespace engine::sdl
