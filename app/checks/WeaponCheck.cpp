// Weapon numbers: a weapon's number is its place in PlayerWeapons.weaponOrder, and every other
// number that names a weapon (the one held at the start, the backup weapon, the grenades, the
// session's own weapon list) must land on a weapon there.
#include <fmt/core.h>

#include <set>

#include "app/checks/DataCheck.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "session/GameController.h"

namespace qm::app {
namespace {

// Accepts `lowest` up to the last index of weaponOrder. With three weapons and `lowest` 1, numbers
// 1 and 2 pass while 0 and 3 are reported; with a single weapon nothing passes.
void CheckNumber(DataCheckContext& context, const CheckedFile& file,
                 const game::PlayerWeapons& holder, std::string_view field, int number,
                 int lowest) {
  const int count = static_cast<int>(holder.weaponOrder.size());
  if (number < lowest || number >= count)
    context.Report(file, holder, field,
                   fmt::format("weapon number {} is not in weaponOrder ({} to {})", number, lowest,
                               count - 1));
}

// `weapons` gathers the entries that are present and carry exactly one WeaponBehaviour, and the
// grenades are then looked up in it. The tests form one chain, so an entry gets at most one report
// and a null is caught before it is dereferenced.
void CheckHolder(DataCheckContext& context, const CheckedFile& file, game::PlayerWeapons& holder) {
  std::set<const engine::SceneObject*> weapons;
  for (std::size_t i = 0; i < holder.weaponOrder.size(); ++i) {
    const engine::SceneObject* weapon = holder.weaponOrder[i].get();
    const std::string field = fmt::format("weaponOrder[{}]", i);
    if (!weapon) {
      context.Report(file, holder, field, "no weapon object");
    } else if (weapon->GetAll<game::WeaponBehaviour>().size() != 1) {
      context.Report(file, holder, field,
                     fmt::format("'{}' needs exactly one WeaponBehaviour", weapon->Path()));
    } else if (!weapons.insert(weapon).second) {
      // The insert fails on a repeat, so for the order A, B, A the report falls on weaponOrder[2].
      context.Report(file, holder, field, fmt::format("'{}' is listed twice", weapon->Path()));
    }
  }
  // Stop here on an empty list: every number and grenade below would fail for this same cause.
  if (holder.weaponOrder.empty()) {
    context.Report(file, holder, "weaponOrder", "no weapons (number 0 is the empty hands)");
    return;
  }
  CheckNumber(context, file, holder, "firstWeapon", holder.firstWeapon, 0);
  // Starts at 1 because number 0 stands for the empty hands.
  CheckNumber(context, file, holder, "backupWeapon", holder.backupWeapon, 1);
  // A null grenade is reported too, since nulls never enter the set.
  for (std::size_t i = 0; i < holder.grenadeOrder.size(); ++i)
    if (!weapons.contains(holder.grenadeOrder[i].get()))
      context.Report(file, holder, fmt::format("grenadeOrder[{}]", i),
                     "the grenade is not one of weaponOrder");
}

// The session's ammunition display reads its own list by weapon number.
void CheckSessionList(DataCheckContext& context, const CheckedFile& file,
                      game::GameController& controller) {
  const game::PlayerWeapons* holder = controller.playerWeapons.get();
  // A controller with no holder or an empty list of its own passes without a report.
  if (!holder || controller.weapons.empty()) return;
  // The loop below uses one index for both lists, so their lengths must agree first.
  if (controller.weapons.size() != holder->weaponOrder.size()) {
    context.Report(file, controller, "weapons",
                   fmt::format("{} weapons, but weaponOrder has {}", controller.weapons.size(),
                               holder->weaponOrder.size()));
    return;
  }
  for (std::size_t i = 0; i < controller.weapons.size(); ++i) {
    const game::WeaponBehaviour* weapon = controller.weapons[i].get();
    const engine::SceneObject* expected = holder->weaponOrder[i].get();
    // This list holds components and weaponOrder holds objects, so the component's owner is
    // compared.
    if (!weapon || &weapon->object() != expected)
      context.Report(file, controller, fmt::format("weapons[{}]", i),
                     fmt::format("not the weapon number {} of weaponOrder", i));
  }
}

void CheckWeaponNumbers(DataCheckContext& context) {
  context.ForEach<game::PlayerWeapons>([&](const CheckedFile& file, game::PlayerWeapons& holder) {
    CheckHolder(context, file, holder);
  });
  context.ForEach<game::GameController>(
      [&](const CheckedFile& file, game::GameController& controller) {
        CheckSessionList(context, file, controller);
      });
}

}  // namespace

QM_DATA_CHECK(CheckWeaponNumbers)

}  // namespace qm::app
