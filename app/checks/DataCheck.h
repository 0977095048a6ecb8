#pragma once
// The checks of `quellmark --validate` (docs/data-checks.md). The validator reads every data
// file of the game into detached object trees, exactly as a load would (a file the loader
// refuses is reported with the loader's own line), and then runs every registered check over
// them. A check only reads: it never changes a file or a loaded object. Each problem is one
// line naming the file, the object path, the component and the field.
//
// A new check is one source file in app/checks/:
//
//   void CheckCrates(DataCheckContext& context) {
//     context.ForEach<Crate>([&](const CheckedFile& file, Crate& crate) {
//       if (crate.contents.empty()) context.Report(file, crate, "contents", "the crate is empty");
//     });
//   }
//   QM_DATA_CHECK(CheckCrates)
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {
class Engine;
}

namespace qm::app {

// One scene or template file, read but never shown.
struct CheckedFile {
  enum class Kind { Scene, Template };
  Kind kind = Kind::Scene;
  std::string name;            // the scene's name in the list, or the template's name
  std::filesystem::path path;  // as the loader names it in its messages
  std::vector<engine::SceneObject*> roots;
};

class DataCheckContext {
 public:
  explicit DataCheckContext(engine::Engine& engine);

  engine::Engine& engine() { return engine_; }
  const std::filesystem::path& assetsDir() const;
  const std::vector<CheckedFile>& files() const { return files_; }
  std::vector<CheckedFile>& mutableFiles() { return files_; }
  // The scene of that name in the scene list, or null (not listed or not readable).
  const CheckedFile* FindScene(std::string_view name) const;

  // --- the assets a data file may name
  bool ClipExists(std::string_view name);
  bool SpriteExists(std::string_view name);
  bool TemplateExists(std::string_view name) const;
  bool ControllerExists(std::string_view name, std::string& error) const;

  // --- reporting: "<file>: object '<path>', component <Type>, field '<field>': <what>"
  void Report(const CheckedFile& file, const engine::Component& component, std::string_view field,
              std::string_view what);
  void Report(const CheckedFile& file, const engine::SceneObject& object, std::string_view what);
  void Report(const std::filesystem::path& file, std::string_view what);
  int problemCount() const { return static_cast<int>(lines_.size()); }
  const std::vector<std::string>& lines() const { return lines_; }

  // Every component of type T (or a subclass) in every file, hidden objects included.
  template <class T>
  void ForEach(const std::function<void(const CheckedFile&, T&)>& visit) const {
    for (const CheckedFile& file : files_)
      for (engine::SceneObject* root : file.roots)
        for (T* component : root->GetAllInChildren<T>(/*includeInactive=*/true))
          visit(file, *component);
  }

 private:
  engine::Engine& engine_;
  std::vector<CheckedFile> files_;
  std::unique_ptr<engine::ClipLibrary> clips_;
  std::vector<std::string> lines_;
  std::map<std::string, std::filesystem::path> firstFileOf_;  // problem -> where first told
};

using DataCheck = void (*)(DataCheckContext&);

// Registration, in file order of the executable's static initialisation; checks run by name.
bool RegisterDataCheck(const char* name, DataCheck check);
const std::vector<std::pair<const char*, DataCheck>>& RegisteredDataChecks();

}  // namespace qm::app

#define QM_DATA_CHECK(Function)                           \
  namespace {                                             \
  [[maybe_unused]] const bool qmDataCheck##Function =     \
      ::qm::app::RegisterDataCheck(#Function, &Function); \
  }
