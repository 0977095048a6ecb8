#pragma once
// One weapon on offer in the weapon store: what it is (primary assault or sniper rifle,
// secondary pistol or knife), its weapon number in the player's weapon list, its stats texts,
// its price and whether it must be bought. The item's own object is its display, shown and
// hidden by the store. Its name is also the preference key of its bought state ("Purchased").
#include <span>
#include <string>
#include <string_view>

#include "common/GameCommon.h"

namespace qm::game {

enum class WeaponType { None, PrimaryWeapon, SecondaryWeapon };
enum class PrimaryWeaponType { None, Assault, Sniper };
enum class SecondaryWeaponType { None, Knife, Pistol };
std::span<const std::string_view> FieldEnumNames(WeaponType);
std::span<const std::string_view> FieldEnumNames(PrimaryWeaponType);
std::span<const std::string_view> FieldEnumNames(SecondaryWeaponType);

class WeaponStoreItem : public Component {
  QM_COMPONENT(WeaponStoreItem, Component)
 public:
  WeaponType weaponType = WeaponType::None;
  PrimaryWeaponType primaryWeaponType = PrimaryWeaponType::None;
  SecondaryWeaponType secondaryWeaponType = SecondaryWeaponType::None;
  std::string weaponName;
  int weaponIndex = 0;  // weapon number in the player's weapon list
  std::string weaponScope;
  std::string weaponClipSize;
  std::string weaponDamage;
  std::string weaponStability;
  bool isPurchaseable = false;  // true: must be bought before it can be chosen
  int weaponPrice = 0;          // Dollars

  void VisitFields(FieldVisitor& v) override;

  WeaponType GetWeaponType() const { return weaponType; }
  PrimaryWeaponType GetPrimaryWeaponType() const { return primaryWeaponType; }
  SecondaryWeaponType GetSecondaryWeaponType() const { return secondaryWeaponType; }
  bool IsWeaponPurchaseable() const { return isPurchaseable; }
  const std::string& GetWeaponScope() const { return weaponScope; }
  const std::string& GetWeaponName() const { return weaponName; }
  int GetWeaponIndex() const { return weaponIndex; }
  int GetWeaponPrice() const { return weaponPrice; }
  const std::string& GetWeaponClipSize() const { return weaponClipSize; }
  const std::string& GetWeaponDamage() const { return weaponDamage; }
  const std::string& GetWeaponStability() const { return weaponStability; }
};

}  // namespace qm::game
