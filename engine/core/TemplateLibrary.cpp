#include "engine/core/TemplateLibrary.h"

#include <fmt/core.h>
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneManager.h"

namespace qm::engine {

SceneObject* TemplateLibrary::Get(std::string_view name) {
  std::string error;
  SceneObject* root = Load(name, error);
  if (!root) Log::Error("templates", "{}", error);
  return root;
}

SceneObject* TemplateLibrary::Load(std::string_view name, std::string& error) {
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    if (SceneObject* root = it->second.get()) return root;
  }
  const std::filesystem::path file =
      engine_.config().assetsDir / "templates" / (std::string(name) + ".json");
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    error = fmt::format("{}: the template contains itself", file.string());
    return nullptr;
  }
  loading_.emplace_back(name);
  std::vector<SceneObject*> roots;
  SceneLoader loader(engine_, file);
  const bool built = loader.Build(roots, error);
  loading_.pop_back();
  if (!built) return nullptr;
  if (roots.size() != 1) {
    error = fmt::format("{}: a template holds exactly one root object, not {}", file.string(),
                        roots.size());
    for (SceneObject* root : roots)
      engine_.DestroyNow(*root);
    return nullptr;
  }
  SceneObject* root = roots.front();
  std::vector<SceneObject*> stack{root};
  while (!stack.empty()) {
    SceneObject* object = stack.back();
    stack.pop_back();
    object->isTemplate_ = true;
    for (Transform* child : object->transform().children())
      stack.push_back(&child->object());
  }
  ObjectCopier::FinishBuilding(*root);
  root->scene_ = &engine_.scenes().templates();
  engine_.scenes().templates().AddRoot(root);
  loaded_[std::string(name)] = root;
  return root;
}

}  // namespace qm::engine
