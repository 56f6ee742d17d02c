/*
 * Keeps one list of GL functions and expands it with different macros, so that declarations,
 * definitions and loading cannot drift apart. The list pairs each function's pointer type with its
 * name; here it becomes extern pointers, and GlFunctions.cpp expands it again to define them and
 * to look them up. Turning GL_GLES_PROTOTYPES off before gl3.h is included leaves that header's
 * types and constants but not its function declarations. The order therefore matters: the define
 * must stay above the include. GlFunctions::Load has to return true before code in engine::sdl
 * makes its first GL call.
 */
#pragma once
// The OpenGL ES 3.0 entry points the front end uses, loaded through SDL_GL_GetProcAddress once a
// context is current. Inside engine::sdl the names resolve to these pointers.

#define GL_GLES_PROTOTYPES 0
#include <GLES3/gl3.h>

// X is a macro taking a pointer type and a name. The list puts nothing between its entries, so X
// brings its own semicolon or statement. To use another GL function, add one line here. The type
// must be the one gl3.h gives for that very function, because Load casts the address to it and the
// compiler cannot notice a mismatch. The spelling of the name counts too, since it is also the
// string the driver is asked for. Each entry is required: if the driver lacks one, Load fails, so
// a function that is merely optional does not belong in this list.
#define SWERVE_GL_FUNCTIONS(X)                                                   \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                     \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                       \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                           \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                           \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                 \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                               \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                         \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                 \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                             \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                             \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                           \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                 \
  X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                     \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                   \
  X(PFNGLCLEARPROC, glClear)                                                     \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                           \
  X(PFNGLCOLORMASKPROC, glColorMask)                                             \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                     \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                     \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                       \
  X(PFNGLCULLFACEPROC, glCullFace)                                               \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                             \
  X(PFNGLGETFRAMEBUFFERATTACHMENTPARAMETERIVPROC, glGetFramebufferAttachmentParameteriv) \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                     \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                           \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                     \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                         \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                       \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                   \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                           \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                             \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                             \
  X(PFNGLDISABLEPROC, glDisable)                                                 \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                           \
  X(PFNGLDRAWARRAYSINSTANCEDPROC, glDrawArraysInstanced)                         \
  X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)                     \
  X(PFNGLENABLEPROC, glEnable)                                                   \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                 \
  X(PFNGLFINISHPROC, glFinish)                                                   \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                 \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                       \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                           \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                   \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                 \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                               \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                         \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                 \
  X(PFNGLGETERRORPROC, glGetError)                                               \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                         \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                             \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                       \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                               \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                         \
  X(PFNGLGETSTRINGPROC, glGetString)                                             \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                           \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                         \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                         \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                           \
  X(PFNGLRENDERBUFFERSTORAGEPROC, glRenderbufferStorage)                         \
  X(PFNGLSCISSORPROC, glScissor)                                                 \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                       \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                           \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                     \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                     \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                             \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                             \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                             \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                             \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                             \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                           \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                               \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                           \
  X(PFNGLVERTEXATTRIB4FPROC, glVertexAttrib4f)                                   \
  X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                         \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                         \
  X(PFNGLVIEWPORTPROC, glViewport)

namespace engine::sdl {

// As an example, the entry for glClear turns into "extern PFNGLCLEARPROC glClear;". The extern
// matters because this header is included by several source files: without it each of them would
// define its own pointer, and the linker would reject the duplicates. The single definition of
// each pointer is in GlFunctions.cpp.
#define SWERVE_GL_DECLARE(type, name) extern type name;
// The expansion sits inside engine::sdl, so an unqualified glClear written in this namespace finds
// the pointer, and the call reads like an ordinary GL call. Code outside the namespace has to
// qualify the name. The helper macro is undefined right afterwards, so it does not leak into the
// files that include this header.
SWERVE_GL_FUNCTIONS(SWERVE_GL_DECLARE)
#undef SWERVE_GL_DECLARE

class GlFunctions {
 public:
  // Loads every entry point of the current context; false (with a log line naming the first
  // missing one) when the driver lacks any.
  static bool Load();
};

}  // namespace engine::sdl
