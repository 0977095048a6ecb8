// The main menu's level select offers each campaign level a player can reach exactly once:
// every LevelButton names a level that has a root in the gameplay scene, no two name the same
// level, and every level from 1 up to the first slot not built yet has its button. (A level
// after such a slot can never open, since a level opens when the one before it is cleared.)
#include <fmt/core.h>

#include <map>

#include "app/checks/DataCheck.h"
#include "menus/LevelButton.h"
#include "session/GameController.h"

namespace qm::app {
namespace {

// Which level numbers have a root, from the campaign scene's level list.
std::vector<bool> BuiltLevels(DataCheckContext& context) {
  std::vector<bool> built;  // index N - 1 for level N
  const CheckedFile* gameplay = context.FindScene("GamePlay");
  if (!gameplay) return built;
  for (engine::SceneObject* root : gameplay->roots)
    if (auto* gc = root->GetInChildren<game::GameController>(/*includeInactive=*/true))
      for (const engine::Ref<engine::SceneObject>& level : gc->levels)
        built.push_back(static_cast<bool>(level));
  return built;
}

void CheckLevelButtons(DataCheckContext& context) {
  const std::vector<bool> built = BuiltLevels(context);
  if (built.empty()) return;  // no campaign to offer
  const auto isBuilt = [&](int level) {
    return level >= 1 && level <= static_cast<int>(built.size()) && built[level - 1];
  };
  for (const CheckedFile& file : context.files()) {
    if (file.kind != CheckedFile::Kind::Scene) continue;
    std::map<int, const game::LevelButton*> buttons;
    for (engine::SceneObject* root : file.roots)
      for (game::LevelButton* button :
           root->GetAllInChildren<game::LevelButton>(/*includeInactive=*/true)) {
        if (!isBuilt(button->levelNumber))
          context.Report(
              file, *button, "levelNumber",
              fmt::format("level {} has no root in the gameplay scene", button->levelNumber));
        else if (auto [it, first] = buttons.emplace(button->levelNumber, button); !first)
          context.Report(file, *button, "levelNumber",
                         fmt::format("level {} already has the button '{}'", button->levelNumber,
                                     it->second->object().Path()));
      }
    if (buttons.empty()) continue;  // not the level select's scene
    for (int level = 1; isBuilt(level); ++level)
      if (!buttons.contains(level))
        context.Report(file, *buttons.begin()->second, "levelNumber",
                       fmt::format("level {} has no button on the level select", level));
  }
}

}  // namespace

QM_DATA_CHECK(CheckLevelButtons)

}  // namespace qm::app
