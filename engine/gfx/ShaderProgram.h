#pragma once
// One GLSL program, written once and compiled for either context the window gets: a prelude
// per stage maps ATTRIBUTE / VARYING / TEX / FRAG_COLOR to GLSL 3.30 core or to GLSL 1.20 (the
// 2.1 fallback), so the renderer keeps one copy of every shader. Attribute locations are fixed
// before linking (the same numbers in both versions).
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace qm::engine {

class ShaderProgram {
 public:
  ShaderProgram() = default;
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  // False, with the compiler's or linker's message in error, when the program cannot be made.
  bool Build(bool legacyGlsl, std::string_view vertexSource, std::string_view fragmentSource,
             std::initializer_list<std::pair<unsigned, const char*>> attributes,
             std::string& error);
  void Use() const;
  // -1 for a uniform the program does not have (the driver dropped it or it is misspelt).
  int Uniform(const char* name);
  unsigned id() const { return program_; }

 private:
  unsigned program_ = 0;
  std::map<std::string, int, std::less<>> uniforms_;
};

}  // namespace qm::engine
