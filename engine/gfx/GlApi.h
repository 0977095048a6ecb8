#pragma once
// The OpenGL entry points the renderer calls, loaded through SDL_GL_GetProcAddress once a
// context is current. Going through SDL rather than GLEW or the GL library's own exports is
// what works everywhere the game runs: under SDL's offscreen driver there is no GLX display,
// and GLEW's initialisation fails there although every entry point works.
//
// Call them as gl::Viewport(...), gl::DrawArrays(...). Load returns false, naming the first
// missing function, when the context lacks one the renderer needs.
#include <GL/glcorearb.h>

#include <string>

namespace qm::engine::gl {

// clang-format off
#define QM_GL_FUNCTIONS(X)                                                           \
  X(PFNGLGETSTRINGPROC, GetString) X(PFNGLGETERRORPROC, GetError)                    \
  X(PFNGLGETINTEGERVPROC, GetIntegerv)                                               \
  X(PFNGLVIEWPORTPROC, Viewport) X(PFNGLSCISSORPROC, Scissor)                        \
  X(PFNGLENABLEPROC, Enable) X(PFNGLDISABLEPROC, Disable)                            \
  X(PFNGLCLEARCOLORPROC, ClearColor) X(PFNGLCLEARPROC, Clear)                        \
  X(PFNGLCLEARDEPTHPROC, ClearDepth) X(PFNGLDEPTHMASKPROC, DepthMask)                \
  X(PFNGLDEPTHFUNCPROC, DepthFunc) X(PFNGLBLENDFUNCPROC, BlendFunc)                  \
  X(PFNGLCREATESHADERPROC, CreateShader) X(PFNGLSHADERSOURCEPROC, ShaderSource)      \
  X(PFNGLCOMPILESHADERPROC, CompileShader) X(PFNGLGETSHADERIVPROC, GetShaderiv)      \
  X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog) X(PFNGLDELETESHADERPROC, DeleteShader) \
  X(PFNGLCREATEPROGRAMPROC, CreateProgram) X(PFNGLATTACHSHADERPROC, AttachShader)    \
  X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                 \
  X(PFNGLLINKPROGRAMPROC, LinkProgram) X(PFNGLGETPROGRAMIVPROC, GetProgramiv)        \
  X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                   \
  X(PFNGLDELETEPROGRAMPROC, DeleteProgram) X(PFNGLUSEPROGRAMPROC, UseProgram)        \
  X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                 \
  X(PFNGLUNIFORM1IPROC, Uniform1i) X(PFNGLUNIFORM1FPROC, Uniform1f)                  \
  X(PFNGLUNIFORM2FPROC, Uniform2f) X(PFNGLUNIFORM3FPROC, Uniform3f)                  \
  X(PFNGLUNIFORM4FPROC, Uniform4f) X(PFNGLUNIFORM3FVPROC, Uniform3fv)                \
  X(PFNGLUNIFORM4FVPROC, Uniform4fv) X(PFNGLUNIFORM1FVPROC, Uniform1fv)              \
  X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                     \
  X(PFNGLGENBUFFERSPROC, GenBuffers) X(PFNGLBINDBUFFERPROC, BindBuffer)              \
  X(PFNGLBUFFERDATAPROC, BufferData) X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)        \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                       \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, DisableVertexAttribArray)                     \
  X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                               \
  X(PFNGLDRAWARRAYSPROC, DrawArrays) X(PFNGLDRAWELEMENTSPROC, DrawElements)          \
  X(PFNGLGENTEXTURESPROC, GenTextures) X(PFNGLBINDTEXTUREPROC, BindTexture)          \
  X(PFNGLTEXIMAGE2DPROC, TexImage2D) X(PFNGLTEXPARAMETERIPROC, TexParameteri)        \
  X(PFNGLDELETETEXTURESPROC, DeleteTextures) X(PFNGLACTIVETEXTUREPROC, ActiveTexture) \
  X(PFNGLPIXELSTOREIPROC, PixelStorei) X(PFNGLREADPIXELSPROC, ReadPixels)            \
  X(PFNGLFINISHPROC, Finish)
// Only in 3.x contexts (vertex array objects are required there, optional in 2.1).
#define QM_GL_FUNCTIONS_3(X)                                                         \
  X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays) X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray) \
  X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)
// clang-format on

#define QM_GL_DECLARE(type, name) extern type name;
QM_GL_FUNCTIONS(QM_GL_DECLARE)
QM_GL_FUNCTIONS_3(QM_GL_DECLARE)
#undef QM_GL_DECLARE

// Loads every entry point from the current context; withVertexArrays adds the 3.x ones.
bool Load(bool withVertexArrays, std::string& missing);

}  // namespace qm::engine::gl
