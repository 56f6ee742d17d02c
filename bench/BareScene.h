/*
 * Open creates the window and GL context, loads the entry points, links two programs and fills
 * vertex arrays, an atlas and a view matrix; Frame then binds these and issues two draw calls.
 * Geometry and camera are computed once, so a frame uploads uniforms but no vertices. Open must
 * succeed before Frame is called, and both need the context current on the calling thread. The
 * drawable size read in Open fixes the aspect ratio, the viewport and the text layout, and is not
 * read again. Close releases what Open made and also runs from the destructor.
 */
#pragma once
// The yardstick of the render benchmark: a bare SDL2 + OpenGL ES 3 program, written straight
// against GL with nothing of our engine but its GL loader. It draws what a lane racer's frame
// must have at the least: 165 lit cubes (15 lanes x 11 rows, one instanced draw, seen from where
// the run scene's camera stands for 15 lanes) over a cleared screen, and one line of text from a
// baked glyph atlas. Our frames are reported as multiples of its frame.

#include <SDL.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/sdl/GlFunctions.h"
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
// MakeText indexes the baked glyphs with character minus 32, so the text must stay within ASCII 32
// to 127.
constexpr const char* TEXT_LINE = "Score 1,234";

// Lit per pixel, as the plainest lit-cube sample is.
const char* const CUBE_VERTEX = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aOffset;
uniform mat4 uViewProj;
out vec3 vNormal;
void main() {
  vNormal = aNormal;
  gl_Position = uViewProj * vec4(aPosition + aOffset, 1.0);
}
)";

// uLightDir is the way the light travels, hence the minus sign. A top face has a dot product of
// about 0.88 and so a brightness of 0.3 + 0.7 * 0.88 = 0.92; a face turned away keeps the 0.3. The
// cubes are moved but not rotated, so their normals need no matrix.
const char* const CUBE_FRAGMENT = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
uniform vec3 uLightDir;
out vec4 fragColor;
void main() {
  vec3 base = vec3(0.9, 0.2, 0.8);
  fragColor = vec4(base * (0.3 + 0.7 * max(dot(normalize(vNormal), -uLightDir), 0.0)), 1.0);
}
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
  std::string Open(int width, int height, const std::string& fontPath) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return std::string("no video: ") + SDL_GetError();
    videoStarted = true;
    // These attributes apply to windows and contexts created later, so they are set before
    // SDL_CreateWindow.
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
    // -1 asks for adaptive vsync, where a late frame is swapped at once; where it is not
    // supported, plain vsync is used.
    if (SDL_GL_SetSwapInterval(-1) != 0) SDL_GL_SetSwapInterval(1);
    if (!GlFunctions::Load()) return "GL entry points missing";
    // The drawable may differ in pixels from the size asked for. MakeCubes and MakeText read these
    // members, so they come after this line.
    SDL_GL_GetDrawableSize(window, &this->width, &this->height);
    cubeProgram = Link(CUBE_VERTEX, CUBE_FRAGMENT);
    textProgram = Link(TEXT_VERTEX, TEXT_FRAGMENT);
    if (!cubeProgram || !textProgram) return "shaders do not link";
    MakeCubes();
    if (!MakeText(fontPath)) return "no font at " + fontPath;
    return {};
  }

  // The GL objects go first, while their context still exists, then the context, the window and
  // the subsystems. Names still 0 are ignored by GL, and the members reset at the end make a
  // second call do nothing.
  void Close() {
    if (context) {
      glDeleteProgram(cubeProgram);
      glDeleteProgram(textProgram);
      glDeleteBuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
      glDeleteVertexArrays(1, &cubeVao);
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
    // The events are thrown away; polling keeps the queue empty and the window responsive.
    while (SDL_PollEvent(&event)) {
    }
    glViewport(0, 0, width, height);
    glClearColor(0.05f, 0.05f, 0.12f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glUseProgram(cubeProgram);
    glUniformMatrix4fv(glGetUniformLocation(cubeProgram, "uViewProj"), 1, GL_FALSE, &viewProj[0][0]);
    const Vec3 light = glm::normalize(Vec3(0.3f, -1.0f, 0.45f));
    glUniform3f(glGetUniformLocation(cubeProgram, "uLightDir"), light.x, light.y, light.z);
    glBindVertexArray(cubeVao);
    // 36 indices are 6 faces of 2 triangles, read from the element buffer that cubeVao remembers;
    // the null pointer is an offset of 0 into it. The instance count must match the offsets
    // MakeCubes uploads.
    glDrawElementsInstanced(GL_TRIANGLES, 36, GL_UNSIGNED_SHORT, nullptr, LANES * ROWS);
    // The text goes over the cubes whatever their depth, so it is drawn last and untested.
    glDisable(GL_DEPTH_TEST);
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
    glBindVertexArray(0);
    SDL_GL_SwapWindow(window);
    glFinish();
  }

  ~BareScene() { Close(); }

 private:
  // Records the name so that Close can delete the buffer.
  GLuint NewBuffer() {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    buffers.push_back(buffer);
    return buffer;
  }

  void MakeCubes() {
    std::vector<float> vertices;  // position, normal
    std::vector<GLushort> indices;
    const float h = CUBE_SIZE * 0.5f;
    for (int axis = 0; axis < 3; ++axis) {
      for (float sign : {-1.0f, 1.0f}) {
        Vec3 n(0.0f), u(0.0f), v(0.0f);
        // The normal picks the face and u and v span it. For axis 0 and sign -1, the corner (-1,
        // -1) gives (-1, -1, -1) * 0.8. Corners are not shared between faces, as each face needs
        // its own normal: 24 vertices in total. Both signs use the same corner order, so their
        // windings are opposite seen from outside, and enabling face culling would drop half of
        // the faces.
        n[axis] = sign;
        u[(axis + 1) % 3] = 1.0f;
        v[(axis + 2) % 3] = 1.0f;
        const auto first = static_cast<GLushort>(vertices.size() / 6);
        for (Vec2 corner : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
          const Vec3 p = (n + u * corner.x + v * corner.y) * h;
          vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
        for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<GLushort>(first + i));
      }
    }
    std::vector<Vec3> offsets;
    for (int row = 0; row < ROWS; ++row) {
      // Lane centres run from x = -14 to 14 in steps of 2, leaving gaps of 0.4 between cubes; rows
      // run from z = 10 to 110. A height of h rests the cubes on y = 0.
      for (int lane = 0; lane < LANES; ++lane) offsets.emplace_back(-LANES + 2.0f * lane + 1.0f, h, 10.0f * row + 10.0f);
    }
    glGenVertexArrays(1, &cubeVao);
    glBindVertexArray(cubeVao);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
    // The element buffer binding is part of the vertex array's state, so cubeVao must stay bound
    // here.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, NewBuffer());
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(offsets.size() * sizeof(Vec3)), offsets.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    // The offset advances once per instance instead of once per vertex.
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
    // Where the run scene's camera stands for 15 lanes in landscape, looking down the road.
    const Mat4 place = glm::rotate(glm::translate(Mat4(1.0f), Vec3(0.0f, 12.0f, -21.0f)), glm::radians(30.0f), Vec3(1, 0, 0));
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    // The inverse of the camera's placement is the view matrix. The camera looks 30 degrees down
    // and half the field of view is 30 degrees, so the top edge of the picture looks level and the
    // far rows stay below it. The projection is left-handed, with +z ahead, and has GL's -1 to 1
    // depth range.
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
  GLuint cubeProgram = 0, textProgram = 0, cubeVao = 0, textVao = 0, atlas = 0;
  GLsizei textVertices = 0;
  std::vector<GLuint> buffers;
  Mat4 viewProj{1.0f};
};

}  // namespace bare
