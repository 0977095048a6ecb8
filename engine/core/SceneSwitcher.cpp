/*
 * Keeps the scene list and the active, kept and template scenes, and carries out scene loads. A
 * request becomes a Pending, which Build fills with silent objects and Activate swaps in for the
 * active scene. Direct loads asked for during a frame, and all background loads, wait in
 * `pending_` until ApplyPending; a direct load outside a frame happens at once. The new scene is
 * built before the old one is torn down, so a file that fails to load leaves the current scene
 * running.
 */
#include "engine/core/SceneSwitcher.h"

#include <fmt/core.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ObjectCopier.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

using json = nlohmann::json;

namespace {
// Each frame of a background load moves its progress this far, up to 0.9.
constexpr float BACKGROUND_PROGRESS_PER_FRAME = 0.3f;
constexpr float ACTIVATION_PROGRESS = 0.9f;
}  // namespace

SceneSwitcher::SceneSwitcher(Engine& engine)
    : engine_(engine),
      active_(std::make_unique<Scene>("", -1, Scene::Kind::Loaded)),
      kept_(std::make_unique<Scene>("KeptAcrossLoads", -1, Scene::Kind::Kept)),
      templates_(std::make_unique<Scene>("Templates", -1, Scene::Kind::Templates)) {
  ReadSceneList();
}

SceneSwitcher::~SceneSwitcher() = default;

void SceneSwitcher::ReadSceneList() {
  const std::filesystem::path file = engine_.config().assetsDir / "scenes" / "scenes.json";
  std::error_code ignored;
  // A game without a scene list loads scene files by path only.
  if (!std::filesystem::exists(file, ignored)) return;
  std::string text, error;
  if (!ReadDataFileText(file, text, error)) {
    Log::Error("scenes", "{}", error);
    return;
  }
  const json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object() || !document.contains("scenes") ||
      !document["scenes"].is_array()) {
    Log::Error("scenes", "{}: expected {{\"start\": name, \"scenes\": [{{\"name\", \"file\"}}]}}",
               file.string());
    return;
  }
  for (const json& entry : document["scenes"]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string() ||
        !entry.contains("file") || !entry["file"].is_string()) {
      Log::Error("scenes", "{}: each scene needs a \"name\" and a \"file\"", file.string());
      // One bad entry empties the whole list, so there is never a half-read one.
      list_.clear();
      return;
    }
    // File names are relative to the folder of scenes.json: "cave.json" means scenes/cave.json
    // under the assets folder.
    list_.push_back(
        {entry["name"].get<std::string>(), file.parent_path() / entry["file"].get<std::string>()});
  }
  // Without a "start" text the first listed scene is used, or an empty name if the list is empty.
  startScene_ = document.contains("start") && document["start"].is_string()
                    ? document["start"].get<std::string>()
                    : (list_.empty() ? std::string() : list_.front().name);
}

std::string SceneSwitcher::NameAt(int index) const {
  if (index < 0 || index >= SceneCount()) return {};
  return list_[static_cast<std::size_t>(index)].name;
}

int SceneSwitcher::IndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < list_.size(); ++i)
    if (list_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::filesystem::path SceneSwitcher::FileOf(std::string_view name) const {
  const int index = IndexOf(name);
  return index < 0 ? std::filesystem::path() : list_[static_cast<std::size_t>(index)].file;
}

// Fills `pending` only on success. This overload just reports the error, which lets LoadProblem
// return it without logging; the one below logs it.
bool SceneSwitcher::Resolve(std::string_view name, Pending& pending, std::string& error) const {
  const int index = IndexOf(name);
  if (index < 0) {
    error = fmt::format("there is no scene named \"{}\" in the scene list", name);
    return false;
  }
  pending.name = std::string(name);
  pending.index = index;
  pending.file = list_[static_cast<std::size_t>(index)].file;
  return true;
}

bool SceneSwitcher::Resolve(std::string_view name, Pending& pending) const {
  std::string error;
  if (Resolve(name, pending, error)) return true;
  Log::Error("scenes", "{}", error);
  return false;
}

bool SceneSwitcher::Load(std::string_view name) {
  Pending pending;
  if (!Resolve(name, pending)) return false;
  return LoadNowOrLater(std::move(pending));
}

bool SceneSwitcher::Load(int index) {
  if (index < 0 || index >= SceneCount()) {
    Log::Error("scenes", "there is no scene with index {}", index);
    return false;
  }
  return Load(NameAt(index));
}

bool SceneSwitcher::LoadFile(const std::filesystem::path& file) {
  Pending pending;
  // The scene is named after the file without its extension, "cave" for maps/cave.json. The index
  // is -1 when the list has no such name.
  pending.name = file.stem().string();
  pending.index = IndexOf(pending.name);
  pending.file = file;
  return LoadNowOrLater(std::move(pending));
}

bool SceneSwitcher::Reload() {
  // The scene made in the constructor has no file, which is how "nothing loaded yet" is told
  // apart.
  if (active_->file.empty()) {
    Log::Error("scenes", "no scene is loaded to reload");
    return false;
  }
  Pending pending;
  pending.name = active_->name;
  pending.index = active_->index;
  pending.file = active_->file;
  return LoadNowOrLater(std::move(pending));
}

std::string SceneSwitcher::LoadProblem(std::string_view name) {
  Pending pending;
  std::string error;
  if (!Resolve(name, pending, error)) return error;
  return BuildProblem(pending);
}

std::string SceneSwitcher::LoadFileProblem(const std::filesystem::path& file) {
  Pending pending;
  pending.name = file.stem().string();
  pending.file = file;
  return BuildProblem(pending);
}

// Makes a trial build and throws it away, leaving the active scene alone. An empty result means
// the file loads.
std::string SceneSwitcher::BuildProblem(Pending& pending) {
  std::string error;
  SceneLoader loader(engine_, pending.file);
  const bool built = loader.Build(pending.built, error);
  Discard(pending.built);
  return built ? std::string() : error;
}

bool SceneSwitcher::LoadNowOrLater(Pending pending) {
  // Inside a frame, true means only that the request is queued. The file is read later in
  // ApplyPending, and an error then goes to the log. Background loads, which have an operation,
  // stay in the queue.
  if (engine_.inFrame()) {
    // One load per frame: the last request wins, as the player would expect.
    std::erase_if(pending_, [](const Pending& p) { return !p.operation; });
    pending_.push_back(std::move(pending));
    return true;
  }
  if (!Build(pending)) return false;
  Activate(pending);
  return true;
}

// The result is never null. For an unknown name it comes back already failed and done, so a caller
// waiting for `done` doesn't wait forever.
std::shared_ptr<SceneLoadOperation> SceneSwitcher::LoadInBackground(std::string_view name) {
  auto operation = std::make_shared<SceneLoadOperation>();
  operation->sceneName = std::string(name);
  Pending pending;
  if (!Resolve(name, pending)) {
    operation->failed = true;
    operation->done = true;
    return operation;
  }
  pending.operation = operation;
  pending_.push_back(std::move(pending));
  return operation;
}

bool SceneSwitcher::Build(Pending& pending) {
  std::string error;
  SceneLoader loader(engine_, pending.file);
  if (!loader.Build(pending.built, error)) {
    Log::Error("scenes", "{}", error);
    return false;
  }
  // Lets ApplyPending see on later passes that a waiting background load needs no second build.
  pending.isBuilt = true;
  return true;
}

void SceneSwitcher::Discard(std::vector<SceneObject*>& built) {
  for (SceneObject* root : built)
    engine_.DestroyNow(*root);
  built.clear();
}

// Services hear of the unloading while the old objects still exist, and of the activation once the
// new trees are active. The sweeps end after eight rounds even if OnDestroyed callbacks go on
// making objects.
void SceneSwitcher::Activate(Pending& pending) {
  engine_.ForEachService([&](EngineService& service) { service.SceneUnloading(*active_); });
  // Objects made by the old scene's OnDestroyed callbacks go with it too.
  for (int sweep = 0; sweep < 8 && !active_->roots.empty(); ++sweep) {
    // Looped over as a copy, because the scene's own list can change while its objects are
    // destroyed.
    const std::deque<SceneObject*> oldRoots = active_->roots;
    for (SceneObject* root : oldRoots)
      engine_.DestroyNow(*root);
  }
  active_ = std::make_unique<Scene>(pending.name, pending.index, Scene::Kind::Loaded);
  active_->file = pending.file;
  for (SceneObject* root : pending.built) {
    root->scene_ = active_.get();
    active_->AddRoot(root);
  }
  // Set before the new objects are activated, so their first callbacks already see the new scene's
  // start.
  engine_.clock().MarkSceneStart();
  for (SceneObject* root : pending.built)
    ObjectCopier::FinishBuilding(*root);
  // Creation for every object in file order before anything starts.
  for (SceneObject* root : pending.built)
    engine_.ActivateTree(*root);
  // The scene holds these roots now; left here, they could be destroyed a second time as unused
  // built objects.
  pending.built.clear();
  if (pending.operation) {
    pending.operation->progress = 1;
    pending.operation->done = true;
  }
  engine_.ForEachService([&](EngineService& service) { service.SceneActivated(*active_); });
}

void SceneSwitcher::ApplyPending() {
  std::vector<Pending> work;
  // Emptied first, because callbacks run by Activate may queue new loads while this loop is
  // running. Those wait for the next pass.
  work.swap(pending_);
  std::vector<Pending> later;
  bool activated = false;
  for (Pending& pending : work) {
    if (!pending.operation) {
      // At most one scene is activated per pass, and a direct request that comes after it is
      // dropped. If the first build failed, the next request still gets its turn.
      if (activated) continue;
      if (Build(pending)) {
        Activate(pending);
        activated = true;
      }
      continue;
    }
    SceneLoadOperation& op = *pending.operation;
    // The whole file is built on the first pass; the later ones only move the progress.
    if (!pending.isBuilt && !Build(pending)) {
      op.failed = true;
      op.done = true;
      continue;
    }
    // A load starting at 0 shows 0.3, 0.6 and then 0.9, and is activated on that third pass. With
    // holdActivation set, or another scene activated in the same pass, it stays built at 0.9 and
    // tries again on the next.
    op.progress = std::min(ACTIVATION_PROGRESS, op.progress + BACKGROUND_PROGRESS_PER_FRAME);
    if (op.progress >= ACTIVATION_PROGRESS && !op.holdActivation && !activated) {
      Activate(pending);
      activated = true;
    } else {
      later.push_back(std::move(pending));
    }
  }
  for (Pending& p : pending_)
    later.push_back(std::move(p));  // requested by Activate callbacks
  pending_ = std::move(later);
}

// Background loads may have been built without being activated. Their objects belong to no scene
// yet, so the loop over the scenes would miss them and they are destroyed first.
void SceneSwitcher::UnloadAll() {
  for (Pending& pending : pending_)
    Discard(pending.built);
  pending_.clear();
  for (Scene* scene : {active_.get(), kept_.get(), templates_.get()}) {
    const std::deque<SceneObject*> roots = scene->roots;
    for (SceneObject* root : roots)
      engine_.DestroyNow(*root);
  }
}

}  // namespace qm::engine
