#pragma once
// A loaded scene: its name, its index in the scene list and its root objects in file order.
// The engine also keeps a scene for objects kept across loads, and one that holds templates.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::engine {

class SceneObject;

class Scene {
 public:
  enum class Kind { Loaded, Kept, Templates };

  Scene(std::string sceneName, int sceneIndex, Kind sceneKind)
      : name(std::move(sceneName)), index(sceneIndex), kind(sceneKind) {}

  std::string name;
  int index;
  Kind kind;
  std::filesystem::path file;
  std::vector<SceneObject*> roots;

  void AddRoot(SceneObject* object) { roots.push_back(object); }
  void RemoveRoot(SceneObject* object) { std::erase(roots, object); }
};

}  // namespace qm::engine
