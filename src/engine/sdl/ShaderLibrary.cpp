/*
 * Holds the GLSL ES 3.00 sources of the view and the interface and turns them into linked
 * programs. Build picks a float precision for the device, glues the mesh shaders together from
 * shared and special parts, and fills a table indexed by ProgramKind with each program's id and
 * uniform locations. ForMaterial then names the table entry for a material, while SetViewDim keeps
 * the darkening of the view's programs up to date. Build, SetViewDim and a Release with programs
 * to delete call OpenGL, so they need the context current.
 */
#include "engine/sdl/ShaderLibrary.h"

#include <string>
#include <vector>

#include "platform/Log.h"

namespace engine::sdl {

namespace {

// Lighting and fog are worked out per vertex: the game's surfaces are flat faces under one
// directional light, where that is exact, and fragments stay cheap on fill-rate-bound devices.
const char* const MESH_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProj;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
uniform float uFogDensity;
uniform highp vec3 uBoundsMin;
uniform highp vec3 uBoundsSize;
out vec2 vUv;
out vec4 vColor;
out highp vec3 vBounds;
out vec3 vLight;
out float vFog;
out float vFacing;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vec3 n = transpose(inverse(mat3(model))) * aNormal;
  float len = length(n);
  n = len > 0.0 ? n / len : vec3(0.0, 1.0, 0.0);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  vLight = ambient + uLightColor * max(dot(n, -uLightDir), 0.0);
  vec3 toCamera = uCameraPos - world.xyz;
  float d = length(toCamera) * uFogDensity;
  vFog = exp(-d * d);
  vFacing = max(dot(n, toCamera / max(length(toCamera), 1e-4)), 0.0);
  vUv = aUv;
  vColor = aColor;
  vBounds = (aPosition - uBoundsMin) / max(uBoundsSize, vec3(1e-4));
  gl_Position = uViewProj * world;
}
)";

// Every mesh fragment shader starts with this, after its version and precision; TEXTURED is
// defined for materials with a texture, so that the others sample nothing.
const char* const MESH_COMMON = R"(
in vec2 vUv;
in vec4 vColor;
in highp vec3 vBounds;
in vec3 vLight;
in float vFog;
in float vFacing;
uniform vec3 uFogColor;
uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec4 uDim;
out vec4 fragColor;

vec3 Fog(vec3 c) {
  return mix(uFogColor, c, vFog);
}
// The interface's full-screen layers over the view, folded in: c * uDim.a + uDim.rgb, on the
// colour as the framebuffer would have kept it.
vec3 Dim(vec3 c) {
  return clamp(c, 0.0, 1.0) * uDim.a + uDim.rgb;
}
vec4 BaseColor() {
  vec4 base = uColor * vColor;
#ifdef TEXTURED
  base *= texture(uMainTex, vUv);
#endif
  return base;
}
// Position inside the mesh's local bounds, 0 to 1 per axis.
highp vec3 BoundsPosition() {
  return vBounds;
}
)";

// The body is appended to MESH_COMMON, which declares its inputs and helpers. Emission is added
// after the light has been multiplied in, so it shows on faces that get no light. Fog comes next
// and Dim last, because the folded layers lie over the fogged view: with vFog at 0.25 a pixel is a
// quarter surface and three quarters fog colour before it is dimmed. Alpha passes through both
// unchanged.
const char* const LIT_FRAGMENT = R"(
uniform vec4 uEmission;
void main() {
  vec4 base = BaseColor();
  vec3 c = base.rgb * vLight + uEmission.rgb;
  fragColor = vec4(Dim(Fog(c)), base.a);
}
)";

// Faces glow in the glow colour; the box edges (where a second coordinate reaches the bounds)
// shine in the edge colour, so an obstacle reads as a neon block at any distance.
const char* const GLOW_FRAGMENT = R"(
uniform vec4 uGlowColor;
uniform vec4 uGlowTexColor;
void main() {
  vec4 base = BaseColor();
  highp vec3 p = abs(BoundsPosition() * 2.0 - 1.0);
  float second = max(min(p.x, p.y), min(max(p.x, p.y), p.z));
  float rim = smoothstep(0.84, 0.9, second);
  float facing = vFacing;
  vec3 face = base.rgb * vLight * 0.25 + uGlowColor.rgb * (0.45 + 0.25 * facing);
  vec3 edge = uGlowTexColor.rgb * 1.3 + vec3(0.15);
  float grazing = 1.0 - facing;
  vec3 c = mix(face, edge, rim) + uGlowColor.rgb * (grazing * grazing * grazing * 0.4);
  fragColor = vec4(Dim(Fog(c)), base.a);
}
)";

// Lane lines from the mesh's width in lanes: solid edges, dashed lines between the lanes; the
// dashes are laid along the piece so that they scroll with the road.
const char* const ROAD_FRAGMENT = R"(
uniform vec4 uLineColor;
uniform vec4 uEdgeColor;
uniform float uLanes;
uniform float uTiling;
void main() {
  vec4 base = BaseColor();
  highp vec3 b = BoundsPosition();
  float lanes = max(uLanes, 1.0);
  highp float across = b.x * lanes;
  float toLine = abs(across - floor(across + 0.5));
  // Lines and edges fade out across their border over one pixel (as steep in the middle as a
  // smoothstep over one and a half), one reciprocal shared by both.
  float perBorder = 1.0 / max(fwidth(across), 1e-6);
  float line = clamp((0.03 - toLine) * perBorder + 0.5, 0.0, 1.0);
  float dash = step(0.45, fract(b.z * uTiling));
  float inner = step(0.5, across) * step(across, lanes - 0.5);
  float edgeDistance = min(across, lanes - across);
  float edge = clamp((0.06 - edgeDistance) * perBorder + 0.5, 0.0, 1.0);
  vec3 lit = base.rgb * vLight;
  vec3 c = mix(lit, uLineColor.rgb, line * dash * inner * uLineColor.a);
  c = mix(c, uEdgeColor.rgb, edge * uEdgeColor.a);
  fragColor = vec4(Dim(Fog(c)), base.a);
}
)";

// Rows of lit windows across a strip laid over a wall: vUv.x holds the index of the windows'
// colour, vUv.y the height in the world's units; rows are uWindowSpacing apart, centred on its
// multiples, uWindowHeight tall. Between the rows the strip shows the wall, lit as the wall is.
const char* const WINDOWS_FRAGMENT = R"(
uniform vec4 uWindowColors[5];
uniform float uWindowSpacing;
uniform float uWindowHeight;
void main() {
  vec4 base = BaseColor();
  float spacing = max(uWindowSpacing, 1e-3);
  highp float v = vUv.y;
  float toRow = abs(v - spacing * floor(v / spacing + 0.5));
  float aa = fwidth(v) * 0.5;
  float halfHeight = uWindowHeight * 0.5;
  float lit = 1.0 - smoothstep(halfHeight - aa, halfHeight + aa, toRow);
  int index = clamp(int(vUv.x), 0, 4);
  vec3 c = mix(base.rgb * vLight, uWindowColors[index].rgb, lit);
  fragColor = vec4(Dim(Fog(c)), base.a);
}
)";

// Leaves vLight out, so the colour is the same whichever way a face points; fog and dimming still
// apply.
const char* const UNLIT_FRAGMENT = R"(
void main() {
  vec4 base = BaseColor();
  fragColor = vec4(Dim(Fog(base.rgb)), base.a);
}
)";

const char* const PARTICLE_MESH_FRAGMENT = R"(
void main() {
  vec4 base = BaseColor();
  // Added to what is beneath, so only the layers' darkening applies.
  fragColor = vec4(min(base.rgb * base.a, 1.0) * uDim.a, 1.0);
}
)";

// Needs no vertex buffer: the vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1,
// 3), one triangle that covers the whole screen without a diagonal seam. Inside the screen vNdc
// runs from -1 to 1, which the fragment shaders turn into texture coordinates from 0 to 1. The
// depth of 1 puts it on the far plane.
const char* const FULLSCREEN_VERTEX = R"(#version 300 es
out vec2 vNdc;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vNdc = p;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The far point of each corner is found per vertex; a pixel only divides and normalizes.
const char* const SKY_VERTEX = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Sets highp itself and is not passed through WithPrecision: the product in Hash can reach about
// 250,000, more than a 16-bit float holds. The sky is halfway from horizon to zenith colour at y =
// 0.25, as sqrt(0.25) is 0.5, and the ground colour is reached at y = -0.25. The sun is a small
// bright disc with a halo that falls off as the 20th power of s. Stars belong to cells of the view
// direction, so they stay put when the camera only moves; with uStars at 1 a cell is lit when its
// hash is at least 0.98.
const char* const SKY_FRAGMENT = R"(#version 300 es
precision highp float;
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uSkyColor;
uniform vec3 uHorizonColor;
uniform vec3 uGroundColor;
uniform vec3 uSunColor;
uniform vec3 uSunDir;
uniform float uStars;
uniform vec4 uDim;
out vec4 fragColor;
float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
  float y = dir.y;
  vec3 c = y >= 0.0 ? mix(uHorizonColor, uSkyColor, sqrt(y)) : mix(uHorizonColor, uGroundColor, min(-y * 4.0, 1.0));
  float s = max(dot(dir, uSunDir), 0.0);
  float s4 = s * s * s * s;
  float s16 = s4 * s4 * s4 * s4;
  c += uSunColor * (smoothstep(0.9994, 0.9998, s) * 2.0 + s16 * s4 * 0.25);
  if (uStars > 0.0 && y > 0.0) {
    vec3 cell = floor(dir * 220.0);
    float h = Hash(cell);
    float star = step(1.0 - 0.02 * uStars, h) * min(y * 4.0, 1.0);
    c += vec3(star * uStars * (0.5 + 0.5 * fract(h * 91.0)));
  }
  fragColor = vec4(clamp(c, 0.0, 1.0) * uDim.a + uDim.rgb, 1.0);
}
)";

const char* const BILLBOARD_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w * 0.5;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// A round spot cut from the square by distance alone, with no texture: full strength up to r =
// 0.2, half at 0.6, nothing from 1 on. The fade is multiplied into the colour, so the quad's
// corners, where r exceeds 1, come out black and add nothing when the result is added to the
// picture.
const char* const BILLBOARD_FRAGMENT = R"(#version 300 es
in vec2 vCorner;
in vec4 vColor;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  float r = length(vCorner);
  float a = 1.0 - smoothstep(0.2, 1.0, r);
  fragColor = vec4(min(vColor.rgb * vColor.a * a, 1.0) * uDim.a, 1.0);
}
)";

// Positions are in pixels from the top left corner with y growing downwards, while clip space
// grows upwards, hence the flipped sign for y. On a screen 1280 wide, x = 320 becomes -0.5; y = 0
// becomes 1, the top edge. Both must be in the same units as uScreenSize.
const char* const UI_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRect;
layout(location = 4) in vec2 aParams;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
out vec4 vRect;
out vec2 vParams;
void main() {
  vUv = aUv;
  vColor = aColor;
  vRect = aRect;
  vParams = aParams;
  gl_Position = vec4(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0, 0.0, 1.0);
}
)";

// Pictures and glyphs: aParams.y is 1 for glyphs (coverage in the red channel). Textured
// quads never have rounded corners.
const char* const UI_FRAGMENT = R"(#version 300 es
in vec2 vUv;
in vec4 vColor;
in vec2 vParams;
uniform sampler2D uTexture;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  vec4 c = vParams.y > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
  fragColor = vec4(clamp(c.rgb, 0.0, 1.0) * uDim.a + uDim.rgb, c.a);
}
)";

// Plain colour: most of a panel's pixels.
const char* const UI_SOLID_FRAGMENT = R"(#version 300 es
in vec4 vColor;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  fragColor = vec4(clamp(vColor.rgb, 0.0, 1.0) * uDim.a + uDim.rgb, vColor.a);
}
)";

// Rounded corners: aRect is the position relative to the element's centre and its half size,
// aParams.x the corner radius in pixels.
const char* const UI_ROUNDED_FRAGMENT = R"(#version 300 es
in vec4 vColor;
in vec4 vRect;
in vec2 vParams;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  vec2 q = abs(vRect.xy) - (vRect.zw - vParams.x);
  float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vParams.x;
  c.a *= clamp(0.5 - d, 0.0, 1.0);
  fragColor = vec4(clamp(c.rgb, 0.0, 1.0) * uDim.a + uDim.rgb, c.a);
}
)";

// Rounds each channel to the nearest of uLevels even steps: with 5 levels, 0.6 * 4 + 0.5 is 2.9,
// floored to 2, which gives 0.5. The max keeps the divisor at 1 or more, so 1 level or fewer
// behaves like 2. Dimming follows the rounding, so the layers folded into uDim are not rounded
// themselves.
const char* const RETRO_FRAGMENT = R"(#version 300 es
in vec2 vNdc;
uniform sampler2D uTexture;
uniform float uLevels;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  vec3 c = texture(uTexture, vNdc * 0.5 + 0.5).rgb;
  float steps = max(uLevels - 1.0, 1.0);
  fragColor = vec4(floor(c * steps + 0.5) / steps * uDim.a + uDim.rgb, 1.0);
}
)";

// The view drawn at a fraction of the screen's pixels, smoothly scaled up.
const char* const UPSCALE_FRAGMENT = R"(#version 300 es
in vec2 vNdc;
uniform sampler2D uTexture;
uniform vec4 uDim;
out vec4 fragColor;
void main() {
  fragColor = vec4(texture(uTexture, vNdc * 0.5 + 0.5).rgb * uDim.a + uDim.rgb, 1.0);
}
)";

// Returns a shader the caller must delete, or 0 after logging the driver's message under the
// label. The message is cut to fit the 4096 bytes and always ends in a null, so it can be read as
// a C string.
GLuint CompileShader(GLenum type, const std::string& source, const char* label) {
  GLuint shader = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    std::vector<char> info(4096);
    glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
    Log::Error(std::string("FrontEnd: shader ") + label + " does not compile: " + info.data());
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

// Returns a program the caller owns, or 0 once the reason is logged. Both stages are compiled
// before either result is tested, so one run reports the errors of both; the stage that did
// compile is deleted on the way out.
GLuint LinkProgram(const std::string& vertex, const std::string& fragment, const char* label) {
  GLuint vs = CompileShader(GL_VERTEX_SHADER, vertex, label);
  GLuint fs = CompileShader(GL_FRAGMENT_SHADER, fragment, label);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // Attached shaders are only marked for deletion here; OpenGL frees them together with the
  // program, so nothing has to remember their ids.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::vector<char> info(4096);
    glGetProgramInfoLog(program, static_cast<GLsizei>(info.size()), nullptr, info.data());
    Log::Error(std::string("FrontEnd: program ") + label + " does not link: " + info.data());
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

// Asks each program for every uniform name. A name the program does not use gives -1, and
// glUniform calls ignore that location, so one struct serves all the programs and callers can set
// values without asking which shader is bound.
ShaderProgram Locate(GLuint id) {
  ShaderProgram p;
  p.id = id;
  auto at = [id](const char* name) { return glGetUniformLocation(id, name); };
  p.viewProj = at("uViewProj");
  p.cameraPos = at("uCameraPos");
  p.lightDir = at("uLightDir");
  p.lightColor = at("uLightColor");
  p.ambientSky = at("uAmbientSky");
  p.ambientEquator = at("uAmbientEquator");
  p.ambientGround = at("uAmbientGround");
  p.fogColor = at("uFogColor");
  p.fogDensity = at("uFogDensity");
  p.color = at("uColor");
  p.emission = at("uEmission");
  p.glowColor = at("uGlowColor");
  p.glowTexColor = at("uGlowTexColor");
  p.lineColor = at("uLineColor");
  p.edgeColor = at("uEdgeColor");
  p.lanes = at("uLanes");
  p.tiling = at("uTiling");
  p.boundsMin = at("uBoundsMin");
  p.boundsSize = at("uBoundsSize");
  p.mainTex = at("uMainTex");
  p.skyColor = at("uSkyColor");
  p.horizonColor = at("uHorizonColor");
  p.groundColor = at("uGroundColor");
  p.sunColor = at("uSunColor");
  p.stars = at("uStars");
  p.sunDir = at("uSunDir");
  p.invViewProj = at("uInvViewProj");
  p.cameraRight = at("uCameraRight");
  p.cameraUp = at("uCameraUp");
  p.screenSize = at("uScreenSize");
  p.levels = at("uLevels");
  p.texture = at("uTexture");
  p.dim = at("uDim");
  // The plain array name gives the location of element 0, from which all five colours can be set
  // in one call.
  p.windowColors = at("uWindowColors");
  p.windowSpacing = at("uWindowSpacing");
  p.windowHeight = at("uWindowHeight");
  return p;
}

// A fragment shader's source with the float precision after its version line.
std::string WithPrecision(const char* source, const char* precision) {
  // The source must begin with its version line, since GLSL allows nothing but comments and white
  // space before that. The line "#version 300 es" has its line break at index 15, so the precision
  // goes in at 16, ahead of the first float declaration, which needs it.
  std::string text = source;
  const std::size_t line = text.find('\n') + 1;
  return text.insert(line, std::string("precision ") + precision + " float;\n");
}

// What Build needs for one program. The sources are owned strings because most are joined at run
// time; the label serves only the log messages.
struct ProgramSource {
  ProgramKind kind;
  const char* label;
  std::string vertex;
  std::string fragment;
};

}  // namespace

ShaderLibrary::~ShaderLibrary() { Release(); }

// Looks for a known name anywhere in the device string, minding upper and lower case, so the name
// may be surrounded by version details. An empty or unknown string counts as a GPU.
bool ShaderLibrary::IsSoftwareRasterizer(std::string_view device) {
  for (std::string_view software : {"llvmpipe", "softpipe", "SwiftShader", "swrast", "Software Rasterizer"}) {
    if (device.find(software) != std::string_view::npos) return true;
  }
  return false;
}

// The result points to a string literal, so it can be stored without being copied.
const char* ShaderLibrary::FragmentPrecision(std::string_view device) {
  // Rasterizers that run on the CPU emulate half floats, at about three times the cost of full
  // ones; full precision is what they compute fastest.
  return IsSoftwareRasterizer(device) ? "highp" : "mediump";
}

// Compiles everything up front and stops at the first program that fails. Those linked before it
// stay in the table until Release deletes them, so a false result still leaves something to clean
// up.
bool ShaderLibrary::Build(std::string_view device) {
  precision = FragmentPrecision(device);
  const std::string version = std::string("#version 300 es\nprecision ") + precision + " float;\n";
  const std::string plain = version + MESH_COMMON;
  // The define has to follow the version line and come before MESH_COMMON, whose BaseColor tests
  // it; one body thus yields a program with a texture fetch and one without.
  const std::string textured = version + "#define TEXTURED\n" + MESH_COMMON;
  const auto fragment = [this](const char* source) { return WithPrecision(source, precision); };
  const std::vector<ProgramSource> sources = {
      {ProgramKind::LIT, "lit", MESH_VERTEX, plain + LIT_FRAGMENT},
      {ProgramKind::GLOW, "glow", MESH_VERTEX, plain + GLOW_FRAGMENT},
      {ProgramKind::ROAD, "road", MESH_VERTEX, plain + ROAD_FRAGMENT},
      {ProgramKind::UNLIT, "unlit", MESH_VERTEX, plain + UNLIT_FRAGMENT},
      {ProgramKind::PARTICLE_MESH, "particle mesh", MESH_VERTEX, plain + PARTICLE_MESH_FRAGMENT},
      {ProgramKind::LIT_TEXTURED, "textured lit", MESH_VERTEX, textured + LIT_FRAGMENT},
      {ProgramKind::GLOW_TEXTURED, "textured glow", MESH_VERTEX, textured + GLOW_FRAGMENT},
      {ProgramKind::ROAD_TEXTURED, "textured road", MESH_VERTEX, textured + ROAD_FRAGMENT},
      {ProgramKind::UNLIT_TEXTURED, "textured unlit", MESH_VERTEX, textured + UNLIT_FRAGMENT},
      {ProgramKind::PARTICLE_MESH_TEXTURED, "textured particle mesh", MESH_VERTEX, textured + PARTICLE_MESH_FRAGMENT},
      {ProgramKind::WINDOWS, "windows", MESH_VERTEX, plain + WINDOWS_FRAGMENT},
      {ProgramKind::SKY, "sky", SKY_VERTEX, SKY_FRAGMENT},
      {ProgramKind::PARTICLE_BILLBOARD, "particles", BILLBOARD_VERTEX, fragment(BILLBOARD_FRAGMENT)},
      {ProgramKind::UI, "interface", UI_VERTEX, fragment(UI_FRAGMENT)},
      {ProgramKind::UI_SOLID, "plain interface", UI_VERTEX, fragment(UI_SOLID_FRAGMENT)},
      {ProgramKind::UI_ROUNDED, "rounded interface", UI_VERTEX, fragment(UI_ROUNDED_FRAGMENT)},
      {ProgramKind::RETRO, "retro", FULLSCREEN_VERTEX, fragment(RETRO_FRAGMENT)},
      {ProgramKind::UPSCALE, "upscale", FULLSCREEN_VERTEX, fragment(UPSCALE_FRAGMENT)},
  };
  for (const ProgramSource& source : sources) {
    GLuint id = LinkProgram(source.vertex, source.fragment, source.label);
    if (!id) return false;
    programs[static_cast<int>(source.kind)] = Locate(id);
  }
  // Uniforms start at zero, which would dim everything to black.
  for (const ShaderProgram& program : programs) {
    // glUniform4f writes to the program in use, so each one is bound in turn. The interface, retro
    // and upscale programs get this neutral value too, although SetViewDim later passes over them.
    glUseProgram(program.id);
    glUniform4f(program.dim, 0.0f, 0.0f, 0.0f, 1.0f);
  }
  glUseProgram(0);
  // Has to match what was just uploaded: SetViewDim returns early on an equal value, so a stale
  // one from before a rebuild could leave the new programs undimmed.
  viewDim = Vec4(0.0f, 0.0f, 0.0f, 1.0f);
  return true;
}

// Uploads a new dim to the programs that draw the scene, and does nothing when it equals the last
// one. After an upload no program is bound, so callers must bind theirs afterwards, not before.
void ShaderLibrary::SetViewDim(Vec4 dim) {
  if (dim == viewDim) return;
  viewDim = dim;
  for (int kind = 0; kind < static_cast<int>(ProgramKind::COUNT); ++kind) {
    // Retro and upscale put an already drawn view on the screen, and Renderer::DrawUpscale is
    // given a dim of its own for them. The interface is not part of the view.
    if (ShaderLibrary::IsInterface(static_cast<ProgramKind>(kind)) || kind == static_cast<int>(ProgramKind::RETRO) ||
        kind == static_cast<int>(ProgramKind::UPSCALE)) {
      continue;
    }
    const ShaderProgram& program = programs[static_cast<std::size_t>(kind)];
    if (program.dim < 0) continue;
    glUseProgram(program.id);
    glUniform4f(program.dim, dim.x, dim.y, dim.z, dim.w);
  }
  glUseProgram(0);
}

// Resets each entry after deleting its program, so neither the destructor nor a second call can
// delete a stale id that OpenGL may have given out again.
void ShaderLibrary::Release() {
  for (ShaderProgram& program : programs) {
    if (program.id) glDeleteProgram(program.id);
    program = ShaderProgram{};
  }
}

// Chooses by the material's kind and by whether it has a texture. A mesh with a sky material is
// drawn unlit, since the SKY program works on a full-screen triangle and takes no mesh attributes.
ProgramKind ShaderLibrary::ForMaterial(ShaderKind kind, bool textured) {
  switch (kind) {
    case ShaderKind::LIT: return textured ? ProgramKind::LIT_TEXTURED : ProgramKind::LIT;
    case ShaderKind::GLOW: return textured ? ProgramKind::GLOW_TEXTURED : ProgramKind::GLOW;
    case ShaderKind::ROAD: return textured ? ProgramKind::ROAD_TEXTURED : ProgramKind::ROAD;
    case ShaderKind::UNLIT:
    case ShaderKind::SKY: return textured ? ProgramKind::UNLIT_TEXTURED : ProgramKind::UNLIT;
    case ShaderKind::PARTICLE: return textured ? ProgramKind::PARTICLE_MESH_TEXTURED : ProgramKind::PARTICLE_MESH;
    // The texture flag is ignored: this shader reads a colour index and a height from vUv, which
    // would make no sense as picture coordinates.
    case ShaderKind::WINDOWS: return ProgramKind::WINDOWS;
  }
  // Reached only by a value outside the cases above. Without a default label, compilers can warn
  // when a new ShaderKind has no case.
  return ProgramKind::LIT;
}

}  // namespace engine::sdl
