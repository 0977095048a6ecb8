#pragma once
// Reads a scene or template file (format: docs/scene-format.md) into a detached, silent object
// tree. Any error (bad JSON, unknown component type or field, wrong type, dangling reference)
// fails the whole load with one line naming the file, the object path and the field, and
// leaves nothing behind.
#include <filesystem>
#include <string>
#include <vector>

namespace qm::engine {

class Engine;
class SceneObject;

class SceneLoader {
 public:
  static constexpr int FORMAT_VERSION = 1;
  // Objects nest at most this deep (a root is level 1): far beyond any scene, far inside the
  // stack.
  static constexpr int MAX_NESTING = 256;

  SceneLoader(Engine& engine, std::filesystem::path file);
  bool Build(std::vector<SceneObject*>& roots, std::string& error);

 private:
  class Builder;
  Engine& engine_;
  std::filesystem::path file_;
};

}  // namespace qm::engine
