// The weapon store sells what the gameplay scene's player can hold: each item's weapon number
// is a weapon of the player's weaponOrder (not the empty hands), its kind and class agree with
// the catalogue list it is in, its name (the preference key of its bought state) is given and
// used once, and the store has a picture for every weapon number it offers.
#include <fmt/core.h>

#include <map>

#include "app/checks/DataCheck.h"
#include "menus/WeaponStoreItem.h"
#include "menus/WeaponStoreManager.h"
#include "player/PlayerWeapons.h"

namespace qm::app {
namespace {

// The number of weapons the campaign's player holds (0 when the scene has no weapon holder).
int GameplayWeaponCount(DataCheckContext& context) {
  const CheckedFile* gameplay = context.FindScene("GamePlay");
  if (!gameplay) return 0;
  for (engine::SceneObject* root : gameplay->roots)
    if (auto* holder = root->GetInChildren<game::PlayerWeapons>(/*includeInactive=*/true))
      return static_cast<int>(holder->weaponOrder.size());
  return 0;
}

struct CatalogList {
  const char* field;
  const std::vector<engine::Ref<game::WeaponStoreItem>>* items;
  game::WeaponType type;
  game::PrimaryWeaponType primary;
  game::SecondaryWeaponType secondary;
};

// `weapons`: the player's weapon count; an item off that list is told once, by the item.
void CheckCatalog(DataCheckContext& context, const CheckedFile& file,
                  game::WeaponStoreManager& store, int weapons) {
  using game::PrimaryWeaponType;
  using game::SecondaryWeaponType;
  using game::WeaponType;
  const CatalogList lists[] = {
      {"weapons.primaryWeapon.assaultWeapons", &store.weapons.primaryWeapon.assaultWeapons,
       WeaponType::PrimaryWeapon, PrimaryWeaponType::Assault, SecondaryWeaponType::None},
      {"weapons.primaryWeapon.sniperWeapons", &store.weapons.primaryWeapon.sniperWeapons,
       WeaponType::PrimaryWeapon, PrimaryWeaponType::Sniper, SecondaryWeaponType::None},
      {"weapons.secondaryWeapon.pistols", &store.weapons.secondaryWeapon.pistols,
       WeaponType::SecondaryWeapon, PrimaryWeaponType::None, SecondaryWeaponType::Pistol},
      {"weapons.secondaryWeapon.knifes", &store.weapons.secondaryWeapon.knifes,
       WeaponType::SecondaryWeapon, PrimaryWeaponType::None, SecondaryWeaponType::Knife},
  };
  for (const CatalogList& list : lists)
    for (std::size_t i = 0; i < list.items->size(); ++i) {
      const game::WeaponStoreItem* item = (*list.items)[i].get();
      const std::string field = fmt::format("{}[{}]", list.field, i);
      if (!item) {
        context.Report(file, store, field, "no store item");
      } else if (item->weaponType != list.type || item->primaryWeaponType != list.primary ||
                 item->secondaryWeaponType != list.secondary) {
        context.Report(file, store, field,
                       fmt::format("'{}' is not a weapon of this list", item->object().Path()));
      } else if (weapons > 0 && (item->weaponIndex < 1 || item->weaponIndex >= weapons)) {
        continue;
      } else if (item->weaponIndex < 0 ||
                 item->weaponIndex >= static_cast<int>(store.weaponSprites.size()) ||
                 store.weaponSprites[static_cast<std::size_t>(item->weaponIndex)].empty()) {
        context.Report(file, store, "weaponSprites",
                       fmt::format("no picture for weapon number {} ('{}')", item->weaponIndex,
                                   item->object().Path()));
      }
    }
}

void CheckStore(DataCheckContext& context) {
  const int weapons = GameplayWeaponCount(context);
  std::map<std::string, std::string> names;  // weapon name -> the item that has it
  context.ForEach<game::WeaponStoreItem>([&](const CheckedFile& file, game::WeaponStoreItem& item) {
    if (weapons > 0 && (item.weaponIndex < 1 || item.weaponIndex >= weapons))
      context.Report(file, item, "weaponIndex",
                     fmt::format("weapon number {} is not a weapon of the player's "
                                 "weaponOrder (1 to {})",
                                 item.weaponIndex, weapons - 1));
    if (item.weaponName.empty()) {
      context.Report(file, item, "weaponName", "the item has no name");
    } else if (auto [it, first] = names.emplace(item.weaponName, item.object().Path()); !first) {
      context.Report(file, item, "weaponName",
                     fmt::format("\"{}\" is also the name of '{}'", item.weaponName, it->second));
    }
    if (item.isPurchaseable && item.weaponPrice <= 0)
      context.Report(file, item, "weaponPrice", "an item to buy needs a price above 0");
  });
  context.ForEach<game::WeaponStoreManager>(
      [&](const CheckedFile& file, game::WeaponStoreManager& store) {
        CheckCatalog(context, file, store, weapons);
      });
}

}  // namespace

QM_DATA_CHECK(CheckStore)

}  // namespace qm::app
