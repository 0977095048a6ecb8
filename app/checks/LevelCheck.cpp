// What a campaign level's data must keep for the level controller to work: at least one
// objective, one wake-up count per guided point and no more wake-ups than listed enemies, a
// kill total equal to the enemies under the level that report their death to it, a start
// pose, and a session that lists every level root once.
#include <fmt/core.h>

#include <numeric>
#include <set>

#include "app/checks/DataCheck.h"
#include "enemies/CharacterDamage.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemySoldierAI.h"
#include "session/GameController.h"
#include "session/LevelController.h"

namespace qm::app {
namespace {

// The enemies whose death counts as a kill of this level (a companion's never does).
int ReportingEnemies(const engine::SceneObject& root) {
  int count = 0;
  for (const game::CharacterDamage* damage :
       root.GetAllInChildren<game::CharacterDamage>(/*includeInactive=*/true))
    if (!damage->isFriendlyWolf) ++count;
  count +=
      static_cast<int>(root.GetAllInChildren<game::EnemyBase>(/*includeInactive=*/true).size());
  count += static_cast<int>(
      root.GetAllInChildren<game::EnemySoldierAI>(/*includeInactive=*/true).size());
  return count;
}

// A hit-scan enemy drives the role its flag names (the stand-alone one drives its own motions).
void CheckHitScanRoles(DataCheckContext& context, const CheckedFile& file,
                       const engine::SceneObject& root) {
  for (game::EnemyBase* enemy : root.GetAllInChildren<game::EnemyBase>(/*includeInactive=*/true)) {
    if (dynamic_cast<game::EnemyController*>(enemy)) continue;
    if (!enemy->Role())
      context.Report(file, *enemy, "isStationary",
                     "no role flag names a role component of the enemy's object");
  }
}

void CheckLevel(DataCheckContext& context, const CheckedFile& file, game::LevelController& level) {
  if (level.objectives.empty())
    context.Report(file, level, "objectives", "the level has no objective");
  if (level.playerIndexWise.size() != level.playerPoints.size())
    context.Report(file, level, "playerIndexWise",
                   fmt::format("{} wake-up counts for {} points of playerPoints: one per point",
                               level.playerIndexWise.size(), level.playerPoints.size()));
  const int wakeUps =
      std::accumulate(level.playerIndexWise.begin(), level.playerIndexWise.end(), 0);
  if (wakeUps > static_cast<int>(level.levelEnemies.size()))
    context.Report(file, level, "playerIndexWise",
                   fmt::format("the points wake {} enemies but levelEnemies lists {}", wakeUps,
                               level.levelEnemies.size()));
  const int enemies = ReportingEnemies(level.object());
  if (level.totalEnemiesCount != enemies)
    context.Report(file, level, "totalEnemiesCount",
                   fmt::format("{}, but {} enemies of the level report their death to it",
                               level.totalEnemiesCount, enemies));
  if (level.isHeadshot && level.headShotCount > level.totalEnemiesCount)
    context.Report(file, level, "headShotCount",
                   fmt::format("{} head shots demanded of {} kills", level.headShotCount,
                               level.totalEnemiesCount));
  if (level.levelType == game::LevelType::enemiesType && level.totalEnemiesCount < 1)
    context.Report(file, level, "totalEnemiesCount",
                   "a level won by kills needs at least one enemy");
  if (!level.playerStartingPosition)
    context.Report(file, level, "playerStartingPosition", "the level has no start pose");
  CheckHitScanRoles(context, file, level.object());
}

void CheckLevelList(DataCheckContext& context, const CheckedFile& file,
                    game::GameController& controller) {
  std::set<const engine::SceneObject*> listed;
  for (std::size_t i = 0; i < controller.levels.size(); ++i) {
    const engine::SceneObject* root = controller.levels[i].get();
    // An empty slot is a level not built yet: the campaign numbers of the levels after it hold,
    // and starting it is refused with one line.
    if (!root) continue;
    if (!root->Get<game::LevelController>()) {
      context.Report(file, controller, fmt::format("levels[{}]", i),
                     fmt::format("level {} has no root with a LevelController", i + 1));
    } else if (!listed.insert(root).second) {
      context.Report(file, controller, fmt::format("levels[{}]", i),
                     fmt::format("level {} repeats the root '{}'", i + 1, root->Path()));
    }
  }
  for (engine::SceneObject* root : file.roots)
    for (game::LevelController* level :
         root->GetAllInChildren<game::LevelController>(/*includeInactive=*/true))
      if (!listed.contains(&level->object()))
        context.Report(file, controller, "levels",
                       fmt::format("the level root '{}' is not listed", level->object().Path()));
}

void CheckLevels(DataCheckContext& context) {
  context.ForEach<game::LevelController>(
      [&](const CheckedFile& file, game::LevelController& level) {
        CheckLevel(context, file, level);
      });
  context.ForEach<game::GameController>(
      [&](const CheckedFile& file, game::GameController& controller) {
        // A campaign scene lists its levels; a scene without level roots has none to list.
        if (file.kind == CheckedFile::Kind::Scene) CheckLevelList(context, file, controller);
      });
}

}  // namespace

QM_DATA_CHECK(CheckLevels)

}  // namespace qm::app
