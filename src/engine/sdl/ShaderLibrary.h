#pragma once
// The front end's GLSL ES 3.00 programs: one per material shader kind, the sky, particle
// billboards, the interface and the retro-pixel upscale.

#include <array>
#include <string_view>

#include "engine/sdl/GlFunctions.h"
#include "platform/Material.h"

namespace engine::sdl {

// Vertex attribute slots shared by every mesh program.
enum MeshAttribute : GLuint {
  ATTRIBUTE_POSITION = 0,
  ATTRIBUTE_NORMAL = 1,
  ATTRIBUTE_UV = 2,
  ATTRIBUTE_COLOR = 3,
  ATTRIBUTE_MODEL = 4,  // four columns: 4 to 7, one per instance
};

// Uniform locations of a program; -1 where the program has no such uniform (setting it is a no-op).
struct ShaderProgram {
  GLuint id = 0;
  GLint viewProj = -1, cameraPos = -1, lightDir = -1, lightColor = -1;
  GLint ambientSky = -1, ambientEquator = -1, ambientGround = -1, fogColor = -1, fogDensity = -1;
  GLint color = -1, emission = -1, glowColor = -1, glowTexColor = -1;
  GLint lineColor = -1, edgeColor = -1, lanes = -1, tiling = -1;
  GLint boundsMin = -1, boundsSize = -1, mainTex = -1;
  GLint skyColor = -1, horizonColor = -1, groundColor = -1, sunColor = -1, stars = -1, sunDir = -1;
  GLint invViewProj = -1, cameraRight = -1, cameraUp = -1, screenSize = -1, levels = -1, texture = -1;
  GLint dim = -1;
  GLint windowColors = -1, windowSpacing = -1, windowHeight = -1;
};

// The mesh programs come in two variants: without a texture (nothing sampled) and with one
// (but for the windows, which sample nothing).
enum class ProgramKind {
  LIT, GLOW, ROAD, UNLIT, PARTICLE_MESH,
  LIT_TEXTURED, GLOW_TEXTURED, ROAD_TEXTURED, UNLIT_TEXTURED, PARTICLE_MESH_TEXTURED,
  WINDOWS,  // rows of lit windows over a wall, the walls' programs' own
  SKY, PARTICLE_BILLBOARD,
  UI, UI_SOLID, UI_ROUNDED,  // the interface: pictures and glyphs, plain colour, rounded corners
  RETRO, UPSCALE, COUNT
};

class ShaderLibrary {
 public:
  ShaderLibrary() = default;
  ~ShaderLibrary();
  ShaderLibrary(const ShaderLibrary&) = delete;
  ShaderLibrary& operator=(const ShaderLibrary&) = delete;

  // Compiles every program for the named device (its GL_RENDERER); false with a log line when
  // the driver rejects one.
  bool Build(std::string_view device);
  void Release();
  const ShaderProgram& Get(ProgramKind kind) const { return programs[static_cast<int>(kind)]; }
  // Sets what the view's programs (all but the interface's and the upscales', which set their
  // own) do to their colours: rgb * dim.a + dim.rgb. Leaves no program in use that was not.
  void SetViewDim(Vec4 dim);
  static bool IsInterface(ProgramKind kind) {
    return kind == ProgramKind::UI || kind == ProgramKind::UI_SOLID || kind == ProgramKind::UI_ROUNDED;
  }
  // The program that draws meshes of a material shader kind, with or without its texture.
  static ProgramKind ForMaterial(ShaderKind kind, bool textured);
  // The float precision of the fragment programs (all but the sky's, which needs full) on a
  // device: half where the hardware computes it natively and faster (phones), full on
  // rasterizers that run on the CPU.
  static const char* FragmentPrecision(std::string_view device);
  // True for a rasterizer that runs on the CPU, by the device name GL gives.
  static bool IsSoftwareRasterizer(std::string_view device);
  const char* GetPrecision() const { return precision; }

 private:
  std::array<ShaderProgram, static_cast<int>(ProgramKind::COUNT)> programs{};
  Vec4 viewDim{0.0f};
  const char* precision = "mediump";
};

}  // namespace engine::sdl
