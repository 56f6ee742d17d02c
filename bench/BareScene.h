#pragma once
// The yardsticks of the render benchmark: a bare SDL2 + OpenGL ES 3 program, written straight
// against GL with nothing of our engine but its GL loader, in two layouts.
//   CUBES  what a lane racer's frame must have at the least: 165 lit cubes (15 lanes x 11 rows,
//          one instanced draw, seen from where the run scene's camera stands for 15 lanes) over
//          a cleared screen, and one line of text from a baked glyph atlas.
//   FLOOR  a frame that covers the screen as play does: a road slab over about 55 % of it, a
//          blocky city over about 35 % and a sky above (about 2,100 triangles, lambert shading
//          per pixel, the sky drawn last where nothing else is), and the same line of text.
// Our frames are reported as multiples of both: a screen that fills every pixel, as play does,
// is at its floor near 1x FLOOR.

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/sdl/GlFunctions.h"
#include "engine/sdl/Screenshot.h"
#include "platform/Math.h"

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>
#pragma GCC diagnostic pop

namespace bare {

using namespace engine::sdl;

constexpr int LANES = 15;
constexpr int ROWS = 11;
constexpr float CUBE_SIZE = 1.6f;
constexpr float TEXT_PIXELS = 56.0f;
constexpr int ATLAS_SIZE = 512;
constexpr const char* TEXT_LINE = "Score 1,234";
// The floor's road: as wide as 15 lanes and as long as the run's road shows.
constexpr float ROAD_HALF_WIDTH = 17.0f;
constexpr float ROAD_NEAR = -30.0f;
constexpr float ROAD_FAR = 260.0f;
constexpr int ROAD_SEGMENTS = 24;
// The slab goes on under the city, as the run's ground does.
constexpr float GROUND_HALF_WIDTH = 60.0f;
// Its city: blocks in rows along both sides of the road, three deep.
constexpr int CITY_COLUMNS = 3;
constexpr int CITY_ROWS = 35;
constexpr float BLOCK_WIDTH = 5.0f;
constexpr float BLOCK_SPACING_X = 7.0f;
constexpr float BLOCK_SPACING_Z = 9.0f;
constexpr float FLOOR_PITCH = 24.0f;

enum class Layout { CUBES, FLOOR };

// Lit per pixel, as the plainest lit-cube sample is.
const char* const CUBE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vColor;
void main() {
  vNormal = aNormal;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition + aOffset, 1.0);
}
)";

const char* const CUBE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vColor;
uniform vec3 uLightDir;
uniform float uFlat;  // 1: the colour unlit, to tell the parts of the picture apart
out vec4 fragColor;
void main() {
  float light = 0.3 + 0.7 * max(dot(normalize(vNormal), -uLightDir), 0.0);
  fragColor = vec4(vColor * mix(light, 1.0, uFlat), 1.0);
}
)";

// The floor's faces are flat: lit once a vertex, they shade as lit once a pixel.
const char* const FLOOR_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
layout(location = 3) in vec3 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform float uFlat;  // 1: the colour unlit, to tell the parts of the picture apart
out vec3 vColor;
void main() {
  float light = 0.3 + 0.7 * max(dot(aNormal, -uLightDir), 0.0);
  vColor = aColor * mix(light, 1.0, uFlat);
  gl_Position = uViewProj * vec4(aPosition + aOffset, 1.0);
}
)";

const char* const FLOOR_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vColor;
out vec4 fragColor;
void main() { fragColor = vec4(vColor, 1.0); }
)";

// A full-screen triangle on the far plane, drawn last: it shades only what the scene left.
const char* const SKY_VERTEX = R"(#version 300 es
out float vHeight;
void main() {
  vec2 corner = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vHeight = corner.y * 0.5 + 0.5;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* const SKY_FRAGMENT = R"(#version 300 es
precision mediump float;
in float vHeight;
out vec4 fragColor;
void main() { fragColor = vec4(mix(vec3(0.75, 0.8, 0.9), vec3(0.22, 0.42, 0.85), clamp(vHeight, 0.0, 1.0)), 1.0); }
)";

// Positions are pixels from the top left with y downwards, turned into clip space here: on a
// 1280x720 screen (0, 0) becomes (-1, 1) and (640, 360) becomes (0, 0).
const char* const TEXT_VERTEX = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
uniform vec2 uScreen;
out vec2 vUv;
void main() {
  vUv = aUv;
  gl_Position = vec4(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// The atlas has a single channel, glyph coverage, which becomes the alpha of white text; without
// blending each glyph would be a solid white box.
const char* const TEXT_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec2 vUv;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() { fragColor = vec4(1.0, 1.0, 1.0, texture(uAtlas, vUv).r); }
)";

// The compile status is not read here: a shader that did not compile makes its program fail to
// link, which Link reports.
inline GLuint Compile(GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

inline GLuint Link(const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // The shaders are still attached, so this just marks them; GL frees them together with the
  // program.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  return ok ? program : 0;
}

class BareScene {
 public:
  // Opens its own window (the same size and attributes as the game's) and prepares the scene;
  // an empty string on success, otherwise what failed.
  std::string Open(int width, int height, const std::string& fontPath, Layout layout = Layout::CUBES) {
    this->layout = layout;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string("no video: ") + SDL_GetError();
    videoStarted = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);  // the window's default, whatever a session before asked for
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("Bare scene", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, SDL_WINDOW_OPENGL);
    if (!window) return std::string("no window: ") + SDL_GetError();
    context = SDL_GL_CreateContext(window);
    if (!context) return std::string("no context: ") + SDL_GetError();
    SDL_GL_MakeCurrent(window, context);
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!GlFunctions::Load()) return "GL entry points missing";
    SDL_GL_GetDrawableSize(window, &this->width, &this->height);
    cubeProgram = layout == Layout::CUBES ? Link(CUBE_VERTEX, CUBE_FRAGMENT) : Link(FLOOR_VERTEX, FLOOR_FRAGMENT);
    textProgram = Link(TEXT_VERTEX, TEXT_FRAGMENT);
    skyProgram = Link(SKY_VERTEX, SKY_FRAGMENT);
    if (!cubeProgram || !textProgram || !skyProgram) return "shaders do not link";
    if (layout == Layout::CUBES) {
      MakeCubes();
    } else {
      MakeFloor();
    }
    PlaceCamera();
    if (!MakeText(fontPath)) return "no font at " + fontPath;
    return {};
  }

  void Close() {
    if (context) {
      glDeleteProgram(cubeProgram);
      glDeleteProgram(textProgram);
      glDeleteProgram(skyProgram);
      glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
      glDeleteVertexArrays(1, &sceneVao);
      glDeleteVertexArrays(1, &textVao);
      glDeleteTextures(1, &atlas);
      SDL_GL_DeleteContext(context);
    }
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    context = nullptr;
    window = nullptr;
    videoStarted = false;
  }

  // One frame: events, the draw, the swap, and the wait until it is on the screen.
  void Frame() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    Draw(false);
    if (const char* path = std::getenv("SWERVE_BENCH_FLOOR_PICTURE"); path && layout == Layout::FLOOR) {
      std::vector<unsigned char> pixels = ReadFrame();
      std::vector<unsigned char> rows(pixels.size());
      const std::size_t row = static_cast<std::size_t>(width) * 4;
      for (int y = 0; y < height; ++y) std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(height - 1 - y)), row, rows.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y)));
      Screenshot::WritePng(path, rows, width, height);
    }
    SDL_GL_SwapWindow(window);
    glFinish();
  }

  // The shares of the screen the floor's road, city and sky cover, in that order, from one
  // frame drawn unlit and read back.
  std::array<double, 3> Coverage() {
    Draw(true);
    const std::vector<unsigned char> pixels = ReadFrame();
    std::array<double, 3> shares{};
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
      const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
      // The road is grey, the city's blocks warmer than blue, the sky bluer than red.
      const std::size_t part = r == g && std::abs(b - r) < 10 ? 0 : r > b ? 1 : 2;
      shares[part] += 1.0;
    }
    for (double& share : shares) share /= static_cast<double>(width) * static_cast<double>(height);
    return shares;
  }

  // The last frame drawn, as RGBA rows from the bottom.
  std::vector<unsigned char> ReadFrame() {
    std::vector<unsigned char> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }

  // Triangles of the 3D scene drawn each frame.
  long Triangles() const { return layout == Layout::CUBES ? 12L * LANES * ROWS : sceneIndices / 3; }

  ~BareScene() { Close(); }

 private:
  void Draw(bool flat) {
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.05f, 0.12f, 1.0f);
    // The floor's sky covers whatever the scene leaves: only depth needs clearing.
    glClear(layout == Layout::CUBES ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // The floor's far faces are culled, as the game culls them; the cubes draw every face.
    if (layout == Layout::FLOOR) glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glUseProgram(cubeProgram);
    glUniformMatrix4fv(glGetUniformLocation(cubeProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    const Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
    glUniform3f(glGetUniformLocation(cubeProgram, "uLightDir"), light.x, light.y, light.z);
    glUniform1f(glGetUniformLocation(cubeProgram, "uFlat"), flat ? 1.0f : 0.0f);
    glBindVertexArray(sceneVao);
    if (layout == Layout::CUBES) {
      glDrawElementsInstanced(GL_TRIANGLES, sceneIndices, GL_UNSIGNED_SHORT, nullptr, LANES * ROWS);
    } else {
      glDrawElementsInstanced(GL_TRIANGLES, sceneIndices, GL_UNSIGNED_SHORT, nullptr, 1);
      glDisable(GL_CULL_FACE);
      glUseProgram(skyProgram);
      glDepthMask(GL_FALSE);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glDepthMask(GL_TRUE);
    }
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    if (!flat) DrawText();
    glBindVertexArray(0);
  }

  void DrawText() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(textProgram);
    glUniform2f(glGetUniformLocation(textProgram, "uScreen"), static_cast<float>(width), static_cast<float>(height));
    glUniform1i(glGetUniformLocation(textProgram, "uAtlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlas);
    glBindVertexArray(textVao);
    glDrawArrays(GL_TRIANGLES, 0, textVertices);
    glDisable(GL_BLEND);
  }

  // Records the name so that Close can delete the buffer.
  GLuint NewBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    buffers.push_back(buffer);
    return buffer;
  }

  // One face of a box: centre c, half sizes h, facing the sign of the axis; faces wind the same
  // way seen from outside, so that the far ones can be culled.
  void AddFace(Vec3 c, Vec3 h, int axis, float sign, Vec3 color) {
    Vec3 n(0.0f), u(0.0f), v(0.0f);
    n[axis] = sign;
    u[(axis + 1) % 3] = 1.0f;
    v[(axis + 2) % 3] = 1.0f;
    const auto first = static_cast<GLushort>(vertices.size() / 9);
    for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
      const Vec3 p = c + (n + u * corner.x + v * corner.y) * h;
      vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, color.r, color.g, color.b});
    }
    const std::array<int, 6> order = sign > 0 ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2};
    for (int i : order) indices.push_back(static_cast<GLushort>(first + i));
  }

  void AddBox(Vec3 c, Vec3 h, Vec3 color, bool bottom = true) {
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        if (bottom || axis != 1 || sign > 0) AddFace(c, h, axis, sign, color);
      }
    }
  }

  // The scene's vertices (position, normal, colour) and indices into a vertex array.
  void Upload() {
    glGenVertexArrays(1, &sceneVao);
    glBindVertexArray(sceneVao);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    constexpr GLsizei stride = 9 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);
    sceneIndices = static_cast<GLsizei>(indices.size());
  }

  // Where each instance of the scene's mesh stands.
  void PlaceInstances(const std::vector<Vec3>& offsets) {
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(Vec3)), offsets.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
  }

  void MakeCubes() {
    const float h = CUBE_SIZE * 0.5f;
    AddBox(Vec3(0.0f), Vec3(h), Vec3(0.9f, 0.2f, 0.8f));
    Upload();
    std::vector<Vec3> offsets;
    for (int row = 0; row < ROWS; ++row) {
      for (int lane = 0; lane < LANES; ++lane) offsets.emplace_back(-LANES + 2.0f * lane + 1.0f, h, 10.0f * row + 10.0f);
    }
    PlaceInstances(offsets);
  }

  // City blocks of varied heights beside the road, warm coloured, and the road as strips across
  // a slab that goes on under the city.
  void MakeFloor() {
    unsigned seed = 12345u;
    const auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    for (float side : {-1.0f, 1.0f}) {
      for (int column = 0; column < CITY_COLUMNS; ++column) {
        for (int row = 0; row < CITY_ROWS; ++row) {
          const float height = 2.0f + 8.0f * next() + 4.0f * static_cast<float>(column);
          const Vec3 centre(side * (ROAD_HALF_WIDTH + 2.5f + BLOCK_SPACING_X * static_cast<float>(column)), height * 0.5f,
                            BLOCK_SPACING_Z * static_cast<float>(row));
          const Vec3 color(0.55f + 0.35f * next(), 0.35f + 0.2f * next(), 0.25f + 0.1f * next());
          AddBox(centre, Vec3(BLOCK_WIDTH * 0.5f, height * 0.5f, BLOCK_WIDTH * 0.5f), color, false);
        }
      }
    }
    // Last, so that the city in front of it saves the shading of the ground it hides.
    const float step = (ROAD_FAR - ROAD_NEAR) / ROAD_SEGMENTS;
    for (int i = 0; i < ROAD_SEGMENTS; ++i) {
      const float z = ROAD_NEAR + step * (static_cast<float>(i) + 0.5f);
      AddFace(Vec3(0.0f, 0.0f, z), Vec3(GROUND_HALF_WIDTH, 0.0f, step * 0.5f), 1, 1.0f, Vec3(0.32f, 0.32f, 0.34f));
    }
    Upload();
    PlaceInstances({Vec3(0.0f)});
  }

  void PlaceCamera() {
    // Where the run scene's camera stands for 15 lanes in landscape, looking down the road; the
    // floor's camera looks up a little, as the run's bent road shows the sky.
    const float pitch = layout == Layout::CUBES ? 30.0f : FLOOR_PITCH;
    const Mat4 place = glm::rotate(glm::translate(Mat4(1.0f), Vec3(0.0f, 12.0f, -21.0f)), glm::radians(pitch), Vec3(1, 0, 0));
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    viewProj = glm::perspectiveLH_NO(glm::radians(60.0f), aspect, 0.3f, 400.0f) * glm::inverse(place);
  }

  bool MakeText(const std::string& fontPath) {
    std::ifstream in(fontPath, std::ios::binary);
    const std::vector<unsigned char> font((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also reads as empty and ends here.
    if (font.empty()) return false;
    std::vector<unsigned char> pixels(ATLAS_SIZE * ATLAS_SIZE);
    std::array<stbtt_bakedchar, 96> glyphs{};
    if (stbtt_BakeFontBitmap(font.data(), 0, TEXT_PIXELS, pixels.data(), ATLAS_SIZE, ATLAS_SIZE, 32, 96, glyphs.data()) == 0) return false;
    glGenTextures(1, &atlas);
    glBindTexture(GL_TEXTURE_2D, atlas);
    // Rows are single bytes without padding. A width of 512 would suit the default alignment of 4
    // too, but another ATLAS_SIZE might not.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, ATLAS_SIZE, ATLAS_SIZE, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    // There are no mipmaps, and the default minifying filter needs them: without this line the
    // texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The line sits centred at the top of the screen, as a score does.
    float x = static_cast<float>(width) * 0.5f - 160.0f, y = 70.0f;
    std::vector<float> quads;
    for (const char* c = TEXT_LINE; *c; ++c) {
      stbtt_aligned_quad q;
      // Moves x on by the glyph's advance, so the characters must be visited in order; y is the
      // baseline, not the top of the text.
      stbtt_GetBakedQuad(glyphs.data(), ATLAS_SIZE, ATLAS_SIZE, *c - 32, &x, &y, &q, 1);
      const float corners[6][4] = {{q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y0, q.s1, q.t0}, {q.x1, q.y1, q.s1, q.t1},
                                   {q.x0, q.y0, q.s0, q.t0}, {q.x1, q.y1, q.s1, q.t1}, {q.x0, q.y1, q.s0, q.t1}};
      for (const auto& corner : corners) quads.insert(quads.end(), corner, corner + 4);
    }
    // Four floats make a vertex and six vertices a character: the 11 characters, space included,
    // give 66.
    textVertices = static_cast<GLsizei>(quads.size() / 4);
    glGenVertexArrays(1, &textVao);
    glBindVertexArray(textVao);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(float)), quads.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
    return true;
  }

  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool videoStarted = false;
  int width = 0, height = 0;
  Layout layout = Layout::CUBES;
  GLuint cubeProgram = 0, textProgram = 0, skyProgram = 0, sceneVao = 0, textVao = 0, atlas = 0;
  GLsizei textVertices = 0, sceneIndices = 0;
  std::vector<float> vertices;  // position, normal, colour
  std::vector<GLushort> indices;
  std::vector<GLuint> buffers;
  Mat4 viewProj{1.0f};
};

}  // namespace bare
