/*
 * Turns a vertex and a fragment body into one linked GL program and looks up its uniforms by name.
 * Build compiles each body behind the prelude for its stage and GLSL version, links the two and
 * keeps just the program. Use and Uniform work on the program Build left, so a successful Build
 * comes first.
 */
#include "engine/gfx/ShaderProgram.h"

#include <fmt/core.h>

#include "engine/gfx/GlApi.h"

namespace qm::engine {
namespace {

constexpr const char* VERTEX_330 = "#version 330 core\n#define ATTRIBUTE in\n#define VARYING out\n";
// The core profile has no gl_FragColor, so this prelude declares its own output and points
// FRAG_COLOR at it.
constexpr const char* FRAGMENT_330 =
    "#version 330 core\n#define VARYING in\n#define TEX texture\nout vec4 qmFragColor;\n"
    "#define FRAG_COLOR qmFragColor\n";
constexpr const char* VERTEX_120 =
    "#version 120\n#define ATTRIBUTE attribute\n#define VARYING varying\n";
constexpr const char* FRAGMENT_120 =
    "#version 120\n#define VARYING varying\n#define TEX texture2D\n#define FRAG_COLOR "
    "gl_FragColor\n";

// The prelude is a separate first string because #version has to come before any other code. Its
// length of -1 means null-terminated; the body passes its real length, since a string_view need
// not end in a null. Returns 0 on failure, with the shader object already deleted.
unsigned Compile(GLenum stage, const char* prelude, std::string_view body, std::string& error) {
  const unsigned shader = gl::CreateShader(stage);
  const char* parts[2] = {prelude, body.data()};
  const GLint lengths[2] = {-1, static_cast<GLint>(body.size())};
  gl::ShaderSource(shader, 2, parts, lengths);
  gl::CompileShader(shader);
  GLint ok = 0;
  gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetShaderInfoLog(shader, sizeof log, nullptr, log);
    error = fmt::format("{} shader: {}", stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log);
    gl::DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
  if (program_ && gl::DeleteProgram) gl::DeleteProgram(program_);
}

bool ShaderProgram::Build(bool legacyGlsl, std::string_view vertexSource,
                          std::string_view fragmentSource,
                          std::initializer_list<std::pair<unsigned, const char*>> attributes,
                          std::string& error) {
  const unsigned vs =
      Compile(GL_VERTEX_SHADER, legacyGlsl ? VERTEX_120 : VERTEX_330, vertexSource, error);
  if (!vs) return false;
  const unsigned fs =
      Compile(GL_FRAGMENT_SHADER, legacyGlsl ? FRAGMENT_120 : FRAGMENT_330, fragmentSource, error);
  if (!fs) {
    gl::DeleteShader(vs);
    return false;
  }
  program_ = gl::CreateProgram();
  gl::AttachShader(program_, vs);
  gl::AttachShader(program_, fs);
  // Bound locations take effect at the next link, so this has to come before LinkProgram.
  for (const auto& [location, name] : attributes)
    gl::BindAttribLocation(program_, location, name);
  gl::LinkProgram(program_);
  // A shader still attached is just marked here and goes away with the program.
  gl::DeleteShader(vs);
  gl::DeleteShader(fs);
  GLint ok = 0;
  gl::GetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl::GetProgramInfoLog(program_, sizeof log, nullptr, log);
    error = fmt::format("link: {}", log);
    gl::DeleteProgram(program_);
    program_ = 0;
    return false;
  }
  return true;
}

void ShaderProgram::Use() const {
  gl::UseProgram(program_);
}

int ShaderProgram::Uniform(const char* name) {
  if (auto it = uniforms_.find(name); it != uniforms_.end()) return it->second;
  const int location = gl::GetUniformLocation(program_, name);
  // A location of -1 is stored too, so a missing uniform asks the driver once.
  uniforms_.emplace(name, location);
  return location;
}

}  // namespace qm::engine
