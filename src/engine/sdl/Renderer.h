#pragma once
// Draws the 3D view: every camera with a target texture into its texture, then the screen
// cameras (through a coarse target when the retro-pixel effect is on). Repeated (mesh, material)
// pairs are drawn instanced, so draw calls do not grow with the number of obstacles. What a frame
// draws and what it shows again from pictures kept of earlier frames is planned first, without GL
// (FramePlan, SceneryPlan), then carried out.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/sdl/FramePlan.h"
#include "engine/sdl/MeshCache.h"
#include "engine/sdl/ParticleRenderer.h"
#include "engine/sdl/PassTimer.h"
#include "engine/sdl/SceneSnapshot.h"
#include "engine/sdl/SceneryPlan.h"
#include "engine/sdl/ShaderLibrary.h"
#include "engine/sdl/TextureCache.h"
#include "platform/RenderSettings.h"

namespace engine::sdl {

class Renderer {
 public:
  Renderer() = default;
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Compiles the shaders and makes the shared buffers; false (logged) when that fails.
  bool Open();
  void Close();
  // Advances the particle systems of the snapshot by dt seconds.
  void Simulate(const SceneSnapshot& scene, float dt) { particles.Simulate(scene.emitters, dt); }
  // Draws every camera of the snapshot; the screen part into the bound default framebuffer,
  // its colours taken to rgb * dim.a + dim.rgb (the interface's folded layers; the default
  // changes nothing). Returns the draw calls issued.
  // interfaceStill: the interface over the view will draw just what it drew the frame before;
  // then a view that is held shows the whole frame kept by KeepFrame, if there is one.
  // windowShowsLast: the window shows the last frame drawn, presented and not spoilt since; then
  // that frame, if it is the kept one, is not even copied (ShowedPresentedFrame).
  int Draw(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim = Vec4(0.0f, 0.0f, 0.0f, 1.0f),
           bool interfaceStill = false, bool windowShowsLast = false);
  // True when the last Draw showed the whole kept frame, the interface with it: nothing is to
  // be drawn over it.
  bool ShowedKeptFrame() const { return plan.ShowsWholeFrame(); }
  // True when the last Draw drew nothing at all: the window shows its frame already, and there is
  // nothing to present.
  bool ShowedPresentedFrame() const { return plan.action == FramePlan::Action::SHOW_PRESENTED; }
  // What the renderer is to know of the interface over the next Draw: the pictures that cameras
  // draw into (Camera::targetTexture) that it shows, and, when it changed only there, the part of
  // the screen where it changed (pixels from the top left). A camera whose picture neither the
  // interface nor a material of the scene shows is not drawn; one whose picture only the
  // interface shows does not keep the view from being held: the frame kept over the held view is
  // shown with the view and the interface drawn again where the picture is (RedrewRegion).
  void SetInterface(const std::vector<ShownPicture>& pictures, const std::optional<Rect>& changedRegion) {
    picturesShown = pictures;
    interfaceRegion = changedRegion;
  }
  // True when the last Draw showed the kept frame with the held view drawn again in a part of the
  // screen only, the scissor set to it: the interface drawn next is drawn there alone, and
  // KeepFrame keeps that part.
  bool RedrewRegion() const { return plan.action == FramePlan::Action::REDRAW_REGION; }
  // The first vertex of the interface to draw over such a frame: the region is one opaque
  // picture, drawn from its quad on over what the frame shows (0: the whole interface, over the
  // held view drawn again there).
  std::size_t InterfaceRedrawnFrom() const { return RedrewRegion() ? interfaceRedrawnFrom : 0; }
  // After the interface is drawn over a held view, keeps the whole frame: while nothing on the
  // screen changes (a pause screen, a question waiting for its answer), each frame is one copy.
  void KeepFrame(int screenWidth, int screenHeight);
  // Draws the screen's 3D view at this fraction of its pixels (from MIN_RENDER_SCALE to 1, the
  // default: full resolution) and scales it up smoothly under the interface, for devices that
  // cannot fill every pixel in time. The retro-pixel effect has its own coarse resolution.
  void SetRenderScale(float scale);
  float GetRenderScale() const { return renderScale; }
  // On: the smaller view is scaled up by copying each of its pixels (for a view drawn at a whole
  // fraction of the screen: see WindowOptions::wholePixelUpscale); off: smoothly, blending four.
  void SetWholePixelUpscale(bool on) { wholePixelUpscale = on; }
  static constexpr float MIN_RENDER_SCALE = RenderSettings::MIN_RENDER_SCALE;
  // While nothing the screen's view shows changes from one frame to the next (a paused run, a
  // question over a held track), the view drawn once is kept and shown again instead of drawn
  // anew. On by default.
  void SetHoldStillView(bool on) { holdStillView = on; }
  // True when the last Draw showed the kept view instead of drawing it.
  bool ShowedHeldView() const { return plan.ShowsHeldView(); }
  // While the screen's camera and the scenery that stands still (MeshRenderer::standsStill) stay
  // as they were for two frames, their picture with the sky is kept, colour and depth, and each
  // frame starts from it and draws only what moves. On by default on rasterizers that run on the
  // CPU, where a copy of memory costs much less than shading those pixels again; a GPU draws the
  // scenery at less cost than the copies.
  void SetKeepStillScenery(bool on);
  // True when the last Draw started the screen's view from the kept scenery.
  bool ShowedKeptScenery() const { return showedKeptScenery; }
  // Frees GPU copies of meshes and textures the game no longer holds.
  void Collect();

  // Where the passes of every Draw book their time (nullptr: nowhere).
  void SetPassTimer(PassTimer* timer) { passTimer = timer; }
  ShaderLibrary& GetShaders() { return shaders; }
  TextureCache& GetTextures() { return textures; }
  const ParticleRenderer& GetParticles() const { return particles; }

 private:
  struct FrameUniforms {
    Mat4 viewProj{1.0f};
    Mat4 view{1.0f};
    Vec3 cameraPos{0.0f};
    Vec3 cameraRight{1, 0, 0};
    Vec3 cameraUp{0, 1, 0};
    unsigned layerMask = 0;
  };
  // An item a pass draws, with what orders it and groups it with others.
  struct Entry {
    int order;  // the material's draw order
    ProgramKind program;
    const Material* material;
    const GpuMesh* mesh;
    bool mirrored;
    float depth;  // in view space
    std::size_t item;  // in the snapshot's items
  };
  struct Batch {
    const GpuMesh* mesh;
    const Material* material;
    ProgramKind program;
    std::size_t first;  // in instances
    std::size_t count;
    int order;      // the material's draw order
    float nearest;  // view depth of the nearest instance
    bool mirrored;  // placed with a mirroring matrix
  };

  static FrameUniforms MakeFrame(const CameraView& view, int width, int height);
  // False when the mesh's bounds, placed by world, lie wholly outside the camera's view.
  static bool InFrustum(const Mat4& viewProj, const Mat4& world, const GpuMesh& mesh);
  void DrawCamera(const SceneSnapshot& scene, const CameraView& view, GLuint framebuffer, int width, int height, bool clearColor);
  void DrawSky(const SceneSnapshot& scene, const FrameUniforms& frame);
  // The opaque items and the sky, as the use of the kept scenery has them drawn (the view cleared
  // or started from the kept scenery before).
  void DrawOpaque(const SceneSnapshot& scene, const FrameUniforms& frame, SceneryPlan::Use use, bool sky, int width, int height);
  // Which of the opaque items a pass draws; the see-through pass draws them all.
  enum class Items { ALL, STANDING_STILL, MOVING };
  // One pass over the items: collects those it draws, groups them into batches, submits these.
  void DrawBatches(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass, Items which = Items::ALL);
  // The items of the pass that the camera sees, into entries, with what orders and groups them.
  void CollectEntries(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass, Items which);
  // The entries in drawing order, grouped into batches of one mesh, material, program and
  // winding, with the world matrices of their instances.
  void BuildBatches(const SceneSnapshot& scene, bool transparentPass);
  // The instances uploaded once and each batch drawn, with the state it needs.
  void SubmitBatches(const SceneSnapshot& scene, const FrameUniforms& frame, bool transparentPass);
  static void SetBlending(const Material& material);
  void SubmitBatch(const Batch& batch);
  void SetFrameUniforms(const ShaderProgram& program, const SceneSnapshot& scene, const FrameUniforms& frame);
  void SetMaterialUniforms(const ShaderProgram& program, const Material& material, const GpuMesh& mesh);
  // An offscreen colour and depth target.
  struct Target {
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  enum class TargetUse {
    VIEW,                // drawn into: colour and depth
    SCREEN_COPY,         // copied into and out of: colour only, in the window's likely byte order
    SCREEN_DEPTH_COPY,   // the same with depth, in the window's depth format
  };
  bool EnsureTarget(Target& target, int width, int height, GLint filter, TargetUse use = TargetUse::VIEW);
  void ReleaseTarget(Target& target);
  void DrawUpscale(const Target& target, ProgramKind kind, int screenWidth, int screenHeight, Vec4 dim, float levels);
  void DrawRetro(const SceneSnapshot& scene, const CameraView& view, int screenWidth, int screenHeight, Vec4 dim);
  void ClearToColor(Color c);
  // Everything the screen's view depends on, in a form compared word for word between frames.
  void BuildViewKey(const SceneSnapshot& scene, int width, int height, Vec4 dim, std::vector<std::uint64_t>& key);
  // Everything the kept scenery depends on: the camera, the light, the sky and the still items.
  // False when no item stands still.
  bool BuildSceneryKey(const SceneSnapshot& scene, const CameraView& view, const FrameUniforms& frame, int width, int height,
                       std::vector<std::uint64_t>& key);
  // Whether the view drawn into view (the window, 0, or the smaller target) may keep its scenery at
  // all: keeping is on, the window takes the copies (the smaller target always does), and no
  // camera draws into a texture a material of the scene shows.
  bool SceneryCanBeKept(GLuint view);
  // Plans the use of the kept scenery for the screen's view, making its target when the plan
  // needs it.
  SceneryPlan PlanScenery(const SceneSnapshot& scene, const CameraView& view, const FrameUniforms& frame, GLuint framebuffer,
                          int width, int height);
  // Copies the colour and depth of the view being drawn (the window, or the smaller target) into
  // the kept scenery, or (toView) back.
  void CopyScenery(bool toView, int width, int height);
  void KeepScenery(int width, int height);
  void ShowKeptScenery(int width, int height);
  // The window's depth format, for copies of depth to and from it; 0 when it has none.
  GLenum ScreenDepthFormat();
  bool ViewCanBeHeld() const;
  // Which cameras that draw into a texture draw this frame: those whose picture is shown.
  void ChoosePictureCameras(const SceneSnapshot& scene);
  void DrawTextureCameras(const SceneSnapshot& scene);
  // Gathers what is known of the frame and plans it, making the targets the plan needs; a target
  // that cannot be made is planned around.
  FramePlan PlanFrame(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim, bool interfaceStill,
                      bool windowShowsLast);
  void CarryOut(const FramePlan& frame, const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim);
  // The screen's cameras straight into the window, dimmed.
  void DrawToScreen(const SceneSnapshot& scene, int screenWidth, int screenHeight, Vec4 dim);
  // The screen's cameras into a target, undimmed unless the dim is set before.
  void DrawScreenCameras(const SceneSnapshot& scene, GLuint framebuffer, int width, int height);
  // True when the window takes a plain copy (one sample a pixel): the browser's canvas does not.
  bool ScreenTakesCopies();
  // The target a held view is kept in: where the window takes copies, the copy of the window
  // itself (the view is drawn there first); elsewhere one the view is drawn into.
  bool EnsureHeldTarget(int screenWidth, int screenHeight);
  // Keeps the view just drawn into the window as the held view.
  void KeepScreenAsHeld(int screenWidth, int screenHeight);
  void ShowHeldView(int screenWidth, int screenHeight);
  // Where the interface changed this frame, with the pictures drawn again; none when it did not
  // change, or changed over the whole screen.
  std::optional<Rect> ChangedRegion(bool interfaceStill) const;
  // The first vertex of the one picture that alone changed the interface, when it hides all that
  // is beneath it; 0 otherwise.
  std::size_t OpaquePictureVertex() const;
  // Copies a target onto the whole screen; topRowFirst: one kept as the window keeps its rows.
  void CopyToScreen(const Target& source, bool topRowFirst, int screenWidth, int screenHeight);
  void MarkPass(const char* pass, const Material* material = nullptr);

  ShaderLibrary shaders;
  MeshCache meshes;
  TextureCache textures;
  ParticleRenderer particles;
  GLuint instanceBuffer = 0;
  GLuint emptyVao = 0;
  // held: the target a held view is drawn into where the window takes no copies.
  Target retro, scaled, held;
  // The held view copied from the window, top row first, in the window's likely byte order: on
  // software rasterizers, which keep an offscreen picture bottom row first and the window top row
  // first, a copy that turns it back is then a plain copy of memory instead of a pass over every
  // pixel.
  Target heldRows;
  Target frameRows;           // the whole frame over the held view, top row first
  bool frameKept = false;     // frameRows shows the held view with the interface of the last frame
  // The still scenery and the sky of the screen's view, colour and depth, top row first; and of
  // the view drawn smaller, as the smaller target keeps it.
  Target scenery, scaledScenery;
  GLuint sceneryView = 0;  // what the kept scenery is a copy of: the window (0), or the smaller target
  std::vector<std::uint64_t> sceneryKey, nextSceneryKey;
  bool sceneryKept = false;  // scenery shows the view of sceneryKey
  bool keepStillScenery = false;
  bool showedKeptScenery = false;
  GLenum screenDepthFormat = 0;
  bool screenDepthKnown = false;
  bool blueFirstTargets = false;  // the device draws into blue-first textures
  float renderScale = 1.0f;
  bool wholePixelUpscale = false;
  // One pass's items, batches and instances, kept between passes for their storage.
  std::vector<Entry> entries;
  std::vector<Mat4> instances;
  std::vector<Batch> batches;
  int drawCalls = 0;
  Vec4 screenDim{0.0f, 0.0f, 0.0f, 1.0f};  // of the camera being drawn
  PassTimer* passTimer = nullptr;
  bool holdStillView = true;
  std::vector<std::uint64_t> viewKey, nextViewKey;
  std::vector<FrameUniforms> viewFrames;
  bool heldValid = false;  // the held (or scaled) target shows the view of viewKey
  FramePlan plan;          // the last frame's
  int screenMultisampled = -1;  // unknown until the first held frame
  std::vector<ShownPicture> picturesShown;  // by the interface, this frame
  std::optional<Rect> interfaceRegion;      // where alone the interface changed, if it did so
  std::vector<const CameraView*> pictureCameras;  // the cameras into textures drawn this frame
  bool picturesInScene = false;  // a material of the scene shows one of their pictures
  Rect redrawRegion;             // of the last REDRAW_REGION, pixels from the top left
  bool heldScaled = false;       // the view is held in the smaller target
  std::size_t interfaceRedrawnFrom = 0;
  // The part of the kept frame that the last frame drew again without keeping it, and whether the
  // region of this frame is kept (only the stale part is drawn again: nothing changed).
  std::optional<Rect> staleRegion;
  bool keepRegion = false;
  bool open = false;
};

}  // namespace engine::sdl
