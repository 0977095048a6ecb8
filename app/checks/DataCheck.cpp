/*
 * Looks up assets for the data checks, gathers the problems they find as lines of text, and keeps
 * the list of the checks themselves. A check asks the DataCheckContext whether a name exists and
 * calls Report when it does not. Checks join the list through RegisterDataCheck and are read back
 * through RegisteredDataChecks.
 */
#include "app/checks/DataCheck.h"

#include <fmt/core.h>

#include <system_error>

#include "engine/anim/AnimGraph.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSprites.h"

namespace qm::app {

DataCheckContext::DataCheckContext(engine::Engine& engine)
    : engine_(engine),
      clips_(std::make_unique<engine::ClipLibrary>(engine.config().assetsDir / "sounds")) {}

const std::filesystem::path& DataCheckContext::assetsDir() const {
  return engine_.config().assetsDir;
}

// Null when no scene has the name; an entry of another kind with the same name is passed over.
const CheckedFile* DataCheckContext::FindScene(std::string_view name) const {
  for (const CheckedFile& file : files_)
    if (file.kind == CheckedFile::Kind::Scene && file.name == name) return &file;
  return nullptr;
}

bool DataCheckContext::ClipExists(std::string_view name) {
  return clips_->Find(name) != nullptr;
}

bool DataCheckContext::SpriteExists(std::string_view name) {
  return engine_.Service<engine::UiSprites>().Find(name) != nullptr;
}

// "crate" means templates/crate.json under the assets folder. A file system error counts as not
// there instead of throwing.
bool DataCheckContext::TemplateExists(std::string_view name) const {
  std::error_code ignored;
  return std::filesystem::is_regular_file(assetsDir() / "templates" / (std::string(name) + ".json"),
                                          ignored);
}

bool DataCheckContext::ControllerExists(std::string_view name, std::string& error) const {
  // The animators' own rule: a name ending in .json is a path under the assets, any other
  // name a file of assets/animation.
  const std::filesystem::path file =
      name.ends_with(".json") ? assetsDir() / std::filesystem::path(name)
                              : assetsDir() / "animation" / (std::string(name) + ".json");
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(file, ignored)) {
    error = fmt::format("no animation controller named \"{}\" ({} does not exist)", name,
                        file.string());
    return false;
  }
  // The graph is loaded only to prove that it can be, then dropped; LoadFile receives the caller's
  // error text to fill.
  return engine::AnimGraph::LoadFile(file, error) != nullptr;
}

void DataCheckContext::Report(const CheckedFile& file, const engine::Component& component,
                              std::string_view field, std::string_view what) {
  // Templates are read first; their copies in scenes (and in other templates) carry the same
  // component and field, and their problem is told once, on the template's own file.
  const std::string key = fmt::format("{}\n{}\n{}", component.Type().name, field, what);
  // emplace keeps the first file seen for a key. The same problem from another file is dropped,
  // while a second object in that first file still gets its own line.
  if (const auto [it, first] = firstFileOf_.emplace(key, file.path);
      !first && it->second != file.path)
    return;
  lines_.push_back(fmt::format("{}: object '{}', component {}, field '{}': {}", file.path.string(),
                               component.object().Path(), component.Type().name, field, what));
}

void DataCheckContext::Report(const CheckedFile& file, const engine::SceneObject& object,
                              std::string_view what) {
  lines_.push_back(fmt::format("{}: object '{}': {}", file.path.string(), object.Path(), what));
}

void DataCheckContext::Report(const std::filesystem::path& file, std::string_view what) {
  lines_.push_back(fmt::format("{}: {}", file.string(), what));
}

namespace {
// A static inside a function is built on first use, so a check may register during static
// initialization, whatever order the source files are initialized in.
std::vector<std::pair<const char*, DataCheck>>& Registry() {
  static std::vector<std::pair<const char*, DataCheck>> checks;
  return checks;
}
}  // namespace

// Keeps the name pointer without copying, so pass a string literal. The result lets the call
// initialize a variable.
bool RegisterDataCheck(const char* name, DataCheck check) {
  Registry().emplace_back(name, check);
  return true;
}

const std::vector<std::pair<const char*, DataCheck>>& RegisteredDataChecks() {
  return Registry();
}

}  // namespace qm::app
