/*
 * Turns a template name into the root of an object tree, built from its JSON file on first use and
 * handed back from the cache afterwards. Get adds only logging to Load, which checks the name,
 * builds, marks the tree and files it under the templates scene. The cache is written last, so a
 * failed load is tried again on the next request.
 */
#include "engine/core/TemplateLibrary.h"

#include <fmt/core.h>
#include <algorithm>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneSwitcher.h"

namespace qm::engine {

SceneObject* TemplateLibrary::Get(std::string_view name) {
  std::string error;
  SceneObject* root = Load(name, error);
  if (!root) Log::Error("templates", "{}", error);
  return root;
}

namespace {

// Template names are paths under the templates folder ("npc/Soldier"): parts of letters, digits,
// '_', '-', '.', ' ', never empty, "." or "..", so a data file cannot reach outside the folder.
bool IsTemplateName(std::string_view name) {
  if (name.empty() || name.size() > 200) return false;
  std::size_t start = 0;
  // Runs at start == size too, to catch a trailing slash: in "npc/" the second part starts at 4,
  // the length, and is empty.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part) {
      const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.' || c == ' ';
      if (!allowed) return false;
    }
    start = end + 1;
  }
  return true;
}

}  // namespace

SceneObject* TemplateLibrary::Load(std::string_view name, std::string& error) {
  // An entry whose object is gone reads as null and falls through to a fresh load.
  if (auto it = loaded_.find(name); it != loaded_.end()) {
    if (SceneObject* root = it->second.get()) return root;
  }
  if (!IsTemplateName(name)) {
    error = fmt::format(
        "\"{}\" is not a template name (folders and names of letters, digits, '_', '-', '.' and "
        "' ' under {}, no \"..\")",
        name.substr(0, 200), (engine_.config().assetsDir / "templates").string());
    return nullptr;
  }
  const std::filesystem::path file =
      engine_.config().assetsDir / "templates" / (std::string(name) + ".json");
  // If a's file needs b and b's needs a, loading_ holds {a, b} when a is asked for again, and the
  // recursion ends here.
  if (std::find(loading_.begin(), loading_.end(), name) != loading_.end()) {
    error = fmt::format("{}: the template contains itself", file.string());
    return nullptr;
  }
  loading_.emplace_back(name);
  std::vector<SceneObject*> roots;
  SceneLoader loader(engine_, file);
  const bool built = loader.Build(roots, error);
  // Popped before the result is looked at: a name left behind by a failure would make later loads
  // report a template containing itself.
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
