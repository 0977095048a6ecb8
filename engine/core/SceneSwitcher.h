#pragma once
// The scene list and scene loading. The list (assets/scenes/scenes.json) names each scene and
// gives it an index; loading replaces the active scene, and objects kept across loads
// survive. A load requested during a frame happens at the end of that frame.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Scene.h"

namespace qm::engine {

class Engine;
class SceneObject;

// A background load: progress climbs to 0.9 and waits there while holdActivation is set;
// once released, the scene is activated at the end of a frame and progress reads 1.
struct SceneLoadOperation {
  std::string sceneName;
  float progress = 0;
  bool holdActivation = false;
  bool done = false;
  bool failed = false;
};

class SceneSwitcher {
 public:
  explicit SceneSwitcher(Engine& engine);
  ~SceneSwitcher();

  int SceneCount() const { return static_cast<int>(list_.size()); }
  std::string NameAt(int index) const;
  int IndexOf(std::string_view name) const;
  // The file of a listed scene; empty when the list has no scene of that name.
  std::filesystem::path FileOf(std::string_view name) const;
  const std::string& startScene() const { return startScene_; }

  // False, with one log line, for an unknown scene or a broken file; nothing else changes.
  bool Load(std::string_view name);
  bool Load(int index);
  bool LoadFile(const std::filesystem::path& file);
  bool Reload();
  std::shared_ptr<SceneLoadOperation> LoadInBackground(std::string_view name);
  // Whether a load would succeed, found by building the scene and throwing it away (nothing is
  // shown, started or logged): empty when it would, else the line the load would log. A run
  // checks its first scene so, before it touches the player's data.
  std::string LoadProblem(std::string_view name);
  std::string LoadFileProblem(const std::filesystem::path& file);

  Scene& active() { return *active_; }
  Scene& kept() { return *kept_; }
  Scene& templates() { return *templates_; }
  const std::string& activeName() const { return active_->name; }

  // The engine's loop and shutdown.
  void ApplyPending();
  void UnloadAll();

 private:
  struct Entry {
    std::string name;
    std::filesystem::path file;
  };
  struct Pending {
    std::string name;
    int index;
    std::filesystem::path file;
    std::shared_ptr<SceneLoadOperation> operation;  // empty for a plain load
    std::vector<SceneObject*> built;
    bool isBuilt = false;
  };

  void ReadSceneList();
  bool Resolve(std::string_view name, Pending& pending, std::string& error) const;
  bool Resolve(std::string_view name, Pending& pending) const;  // logs what is wrong
  bool Build(Pending& pending);
  std::string BuildProblem(Pending& pending);
  void Activate(Pending& pending);
  void Discard(std::vector<SceneObject*>& built);
  bool LoadNowOrLater(Pending pending);

  Engine& engine_;
  std::vector<Entry> list_;
  std::string startScene_;
  std::unique_ptr<Scene> active_;
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> templates_;
  std::vector<Pending> pending_;
};

}  // namespace qm::engine
