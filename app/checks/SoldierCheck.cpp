// What a squad soldier needs to fight and to fall: a bullet template that flies (it carries a
// HomingProjectile) and a muzzle to fire it from, a ragdoll that removes itself (a RangeBody)
// and takes the soldier's material when one is named (an EnemyMaterialSwapper), a standing pose
// its index names, wait ranges of two whole seconds in order, and, in a scene, something to aim
// at: its own `player`, or an object tagged "target".
#include <fmt/core.h>

#include <vector>

#include "app/checks/DataCheck.h"
#include "enemies/EnemyMaterialSwapper.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/HomingProjectile.h"
#include "enemies/RangeBody.h"

namespace qm::app {
namespace {

bool TreeHasTag(const engine::SceneObject& object, std::string_view tag) {
  if (object.tag == tag) return true;
  for (const engine::Transform* child : object.transform().children())
    if (TreeHasTag(child->object(), tag)) return true;
  return false;
}

void CheckRange(DataCheckContext& context, const CheckedFile& file,
                const game::EnemySoldierAI& soldier, std::string_view field,
                const std::vector<int>& range) {
  if (range.empty()) return;  // a type that never waits on it
  if (range.size() != 2)
    context.Report(
        file, soldier, field,
        fmt::format("{} entries: a range is two whole seconds, from and to", range.size()));
  else if (range[0] < 0 || range[1] < range[0])
    context.Report(file, soldier, field,
                   fmt::format("[{}, {}] is no range of seconds", range[0], range[1]));
}

void CheckSoldier(DataCheckContext& context, const CheckedFile& file,
                  const game::EnemySoldierAI& soldier) {
  if (!soldier.bullet)
    context.Report(file, soldier, "bullet", "no bullet template: the soldier never fires");
  else if (!soldier.bullet->Get<game::HomingProjectile>())
    context.Report(file, soldier, "bullet",
                   fmt::format("'{}' carries no HomingProjectile", soldier.bullet->Path()));
  if (soldier.bullet && !soldier.bulletSpawnPoint)
    context.Report(file, soldier, "bulletSpawnPoint", "no muzzle to fire from");
  if (const engine::SceneObject* ragdoll = soldier.deadReplacement.get()) {
    if (!ragdoll->Get<game::RangeBody>())
      context.Report(
          file, soldier, "deadReplacement",
          fmt::format("'{}' carries no RangeBody: the body would stay for good", ragdoll->Path()));
    if (soldier.CurrentMat && !ragdoll->GetInChildren<game::EnemyMaterialSwapper>(true))
      context.Report(file, soldier, "deadReplacement",
                     fmt::format("'{}' has no EnemyMaterialSwapper for the CurrentMat material",
                                 ragdoll->Path()));
  }
  const int poses = static_cast<int>(soldier.StandingAnim.size());
  if (!soldier.randomStanding && poses > 0 &&
      (soldier.indexOfStandingAnim < 0 || soldier.indexOfStandingAnim >= poses))
    context.Report(file, soldier, "indexOfStandingAnim",
                   fmt::format("{} is not an entry of StandingAnim (0 to {})",
                               soldier.indexOfStandingAnim, poses - 1));
  CheckRange(context, file, soldier, "AttackDelay", soldier.AttackDelay);
  CheckRange(context, file, soldier, "CoverDelay", soldier.CoverDelay);
  CheckRange(context, file, soldier, "FireTime", soldier.FireTime);
}

// Told once per scene, on its first soldier that aims at nothing.
void CheckAimTarget(DataCheckContext& context, const CheckedFile& file,
                    const std::vector<const game::EnemySoldierAI*>& soldiers) {
  if (file.kind == CheckedFile::Kind::Template) return;  // the scene that copies it has one
  for (const engine::SceneObject* root : file.roots)
    if (TreeHasTag(*root, "target")) return;
  std::vector<const game::EnemySoldierAI*> blind;
  for (const game::EnemySoldierAI* soldier : soldiers)
    if (!soldier->player) blind.push_back(soldier);
  if (!blind.empty())
    context.Report(file, *blind.front(), "player",
                   fmt::format("no object of the scene is tagged \"target\": {} soldiers aim at "
                               "nothing",
                               blind.size()));
}

void CheckSoldiers(DataCheckContext& context) {
  for (const CheckedFile& file : context.files()) {
    std::vector<const game::EnemySoldierAI*> soldiers;
    for (engine::SceneObject* root : file.roots)
      for (const game::EnemySoldierAI* soldier :
           root->GetAllInChildren<game::EnemySoldierAI>(/*includeInactive=*/true))
        soldiers.push_back(soldier);
    for (const game::EnemySoldierAI* soldier : soldiers)
      CheckSoldier(context, file, *soldier);
    CheckAimTarget(context, file, soldiers);
  }
}

}  // namespace

QM_DATA_CHECK(CheckSoldiers)

}  // namespace qm::app
