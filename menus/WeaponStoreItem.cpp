/*
 * Passes the item's fields, each under a text name, to a FieldVisitor and gives the value names of
 * its three enums through FieldEnumNames, whose unnamed argument only picks the overload.
 */
#include "menus/WeaponStoreItem.h"

namespace qm::game {

namespace {
// Each table follows the declaration order of its enum, so a name's position equals the
// enumerator's value: "Sniper" and "Pistol" are both 2. Reorder a table and its enum together.
constexpr std::string_view WEAPON_TYPES[] = {"None", "PrimaryWeapon", "SecondaryWeapon"};
constexpr std::string_view PRIMARY_TYPES[] = {"None", "Assault", "Sniper"};
constexpr std::string_view SECONDARY_TYPES[] = {"None", "Knife", "Pistol"};
}  // namespace

std::span<const std::string_view> FieldEnumNames(WeaponType) {
  return WEAPON_TYPES;
}
std::span<const std::string_view> FieldEnumNames(PrimaryWeaponType) {
  return PRIMARY_TYPES;
}
std::span<const std::string_view> FieldEnumNames(SecondaryWeaponType) {
  return SECONDARY_TYPES;
}

void WeaponStoreItem::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("weaponType", weaponType);
  v.Field("primaryWeaponType", primaryWeaponType);
  v.Field("secondaryWeaponType", secondaryWeaponType);
  v.Field("weaponName", weaponName);
  v.Field("weaponIndex", weaponIndex);
  v.Field("weaponScope", weaponScope);
  v.Field("weaponClipSize", weaponClipSize);
  v.Field("weaponDamage", weaponDamage);
  v.Field("weaponStability", weaponStability);
  v.Field("isPurchaseable", isPurchaseable);
  v.Field("weaponPrice", weaponPrice);
}

QM_REGISTER_COMPONENT(WeaponStoreItem)

}  // namespace qm::game
