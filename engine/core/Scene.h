#pragma once
// A loaded scene: its name, its index in the scene list and its root objects in file order.
// The engine also keeps a scene for objects kept across loads, and one that holds templates.
#include <algorithm>
#include <deque>
#include <filesystem>
#include <string>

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
  // A deque, because a scene is torn down root by root from the front: each removal there is
  // constant time, so unloading many roots is linear where a vector's would be quadratic.
  std::deque<SceneObject*> roots;

  void AddRoot(SceneObject* object) { roots.push_back(object); }
  void RemoveRoot(SceneObject* object) {
    const auto found = std::find(roots.begin(), roots.end(), object);
    if (found != roots.end()) roots.erase(found);
  }
};

}  // namespace qm::engine
