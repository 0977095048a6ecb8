// What the player takes and what goes off: every weapon and ammunition pickup names a weapon
// of the player's weapon list and writes that weapon's own store keys (ownership and stored
// ammunition), every pickup is tagged "Usable" (the only objects the use ray offers), every
// charge the object pool hands out knows its own pool entry (it goes back there after its
// blast), and every mine has its trigger sphere.
#include <fmt/core.h>

#include "app/checks/DataCheck.h"
#include "engine/physics/Collider.h"
#include "player/AmmoPickup.h"
#include "player/DrinkPickup.h"
#include "player/ExplosiveObject.h"
#include "player/FoodPickup.h"
#include "player/HealthPickup.h"
#include "player/MineExplosion.h"
#include "player/ObjectPool.h"
#include "player/PlayerWeapons.h"
#include "player/WeaponBehaviour.h"
#include "player/WeaponPickup.h"

namespace qm::app {
namespace {

constexpr std::string_view WEAPON_RIG = "weapons/WeaponRig";

// The player's weapon list: the weapon rig's, else the first one read.
const game::PlayerWeapons* PlayerWeaponList(const DataCheckContext& context) {
  const game::PlayerWeapons* first = nullptr;
  for (const CheckedFile& file : context.files())
    for (engine::SceneObject* root : file.roots)
      if (auto* list = root->GetInChildren<game::PlayerWeapons>(true)) {
        if (file.name == WEAPON_RIG) return list;
        if (!first) first = list;
      }
  return first;
}

const game::WeaponBehaviour* Weapon(const game::PlayerWeapons& list, int number) {
  if (number < 0 || number >= static_cast<int>(list.weaponOrder.size())) return nullptr;
  const engine::SceneObject* slot = list.weaponOrder[static_cast<std::size_t>(number)].get();
  return slot ? slot->Get<game::WeaponBehaviour>() : nullptr;
}

void CheckKey(DataCheckContext& context, const CheckedFile& file, const engine::Component& pickup,
              std::string_view field, const std::string& key, const std::string& weaponKey,
              std::string_view weaponField) {
  if (key != weaponKey)
    context.Report(
        file, pickup, field,
        fmt::format("\"{}\" is not the weapon's {} \"{}\"", key, weaponField, weaponKey));
}

template <class Pickup>
void CheckUsable(DataCheckContext& context) {
  context.ForEach<Pickup>([&](const CheckedFile& file, Pickup& pickup) {
    // Told on the component, so that a template's fault is told once, not on every copy.
    if (pickup.object().tag != "Usable")
      context.Report(file, pickup, "tag",
                     "a pickup's object must be tagged \"Usable\": the use ray offers nothing "
                     "else");
  });
}

void CheckPickups(DataCheckContext& context) {
  CheckUsable<game::WeaponPickup>(context);
  CheckUsable<game::AmmoPickup>(context);
  CheckUsable<game::HealthPickup>(context);
  CheckUsable<game::FoodPickup>(context);
  CheckUsable<game::DrinkPickup>(context);
  const game::PlayerWeapons* list = PlayerWeaponList(context);
  if (!list) return;
  const auto weaponOf = [&](const CheckedFile& file, const engine::Component& pickup,
                            int number) -> const game::WeaponBehaviour* {
    const game::WeaponBehaviour* weapon = Weapon(*list, number);
    if (!weapon)
      context.Report(file, pickup, "weaponNumber",
                     fmt::format("no weapon {} in the player's weaponOrder (0 to {})", number,
                                 list->weaponOrder.size() - 1));
    return weapon;
  };
  context.ForEach<game::WeaponPickup>([&](const CheckedFile& file, game::WeaponPickup& pickup) {
    const game::WeaponBehaviour* weapon = weaponOf(file, pickup, pickup.weaponNumber);
    if (!weapon) return;
    CheckKey(context, file, pickup, "weaponKey", pickup.weaponKey, weapon->weaponKey, "weaponKey");
    CheckKey(context, file, pickup, "weaponAmoKey", pickup.weaponAmoKey, weapon->weaponAmoKey,
             "weaponAmoKey");
  });
  context.ForEach<game::AmmoPickup>([&](const CheckedFile& file, game::AmmoPickup& pickup) {
    const game::WeaponBehaviour* weapon = weaponOf(file, pickup, pickup.weaponNumber);
    if (weapon)
      CheckKey(context, file, pickup, "amoKey", pickup.amoKey, weapon->weaponAmoKey,
               "weaponAmoKey");
  });
}
QM_DATA_CHECK(CheckPickups)

void CheckCharges(DataCheckContext& context) {
  context.ForEach<game::ObjectPool>([&](const CheckedFile& file, game::ObjectPool& pool) {
    for (std::size_t i = 0; i < pool.objRegistry.size(); ++i) {
      const engine::SceneObject* prefab = pool.objRegistry[i].prefab.get();
      const auto* charge = prefab ? prefab->Get<game::ExplosiveObject>() : nullptr;
      if (charge && charge->objectPoolIndex != static_cast<int>(i))
        context.Report(file, pool, fmt::format("objRegistry[{}]", i),
                       fmt::format("the charge '{}' goes back to pool entry {}, not {}",
                                   prefab->name, charge->objectPoolIndex, i));
    }
  });
  context.ForEach<game::MineExplosion>([&](const CheckedFile& file, game::MineExplosion& mine) {
    if (mine.isRadiusCollider) return;
    bool sphere = false;
    for (engine::Collider* collider :
         mine.object().GetAllInChildren<engine::Collider>(/*includeInactive=*/true))
      sphere = sphere || (collider->isTrigger && collider->shape == engine::ColliderShape::Sphere);
    if (!sphere)
      context.Report(file, mine.object(),
                     "a mine needs a trigger sphere below it (its reach and what steps on it)");
  });
}
QM_DATA_CHECK(CheckCharges)

}  // namespace
}  // namespace qm::app
