#pragma once
// The gift table of a loot box: one record per kind of gift, the box's `gift` picks which one it
// gives. Plain records authored in the scene.
#include <span>
#include <string>
#include <string_view>

#include "common/GameCommon.h"

namespace qm::game {

enum class GiftType { None = 0, DigitalCurrency = 1, GameWeapon = 2, GameGrenade = 3, Health = 4 };
std::span<const std::string_view> FieldEnumNames(GiftType);

struct CurrencyGift {
  std::string gameCurrencyKey = "Dollars";  // an integer preference
  int min_CurrenyLimit = 0;
  int max_CurrencyLimit = 0;  // excluded
  void VisitFields(FieldVisitor& v) {
    v.Field("gameCurrencyKey", gameCurrencyKey);
    v.Field("min_CurrenyLimit", min_CurrenyLimit);
    v.Field("max_CurrencyLimit", max_CurrencyLimit);
  }
};

struct WeaponGift {
  std::string gameWeaponKey;  // kept as the gift key, never written
  int weaponIndex = 0;        // 0-based position in the player's weapon order
  void VisitFields(FieldVisitor& v) {
    v.Field("gameWeaponKey", gameWeaponKey);
    v.Field("weaponIndex", weaponIndex);
  }
};

struct GrenadeGift {
  std::string gameGrenadeKey = "Grenades";  // an integer preference
  int min_GrenadeLimit = 0;
  int max_GrenadeLimit = 0;  // excluded
  void VisitFields(FieldVisitor& v) {
    v.Field("gameGrenadeKey", gameGrenadeKey);
    v.Field("min_GrenadeLimit", min_GrenadeLimit);
    v.Field("max_GrenadeLimit", max_GrenadeLimit);
  }
};

struct HealthGift {
  std::string playerHealthKey;  // kept as the gift key, never written
  int min_LimitHealth = 0;
  int max_LimitHealth = 0;  // excluded
  void VisitFields(FieldVisitor& v) {
    v.Field("playerHealthKey", playerHealthKey);
    v.Field("min_LimitHealth", min_LimitHealth);
    v.Field("max_LimitHealth", max_LimitHealth);
  }
};

struct LootBoxGifts {
  CurrencyGift digitalCurrency;
  WeaponGift weapon;
  GrenadeGift grenade;
  HealthGift health;
  void VisitFields(FieldVisitor& v) {
    v.Field("digitalCurrency", digitalCurrency);
    v.Field("weapon", weapon);
    v.Field("grenade", grenade);
    v.Field("health", health);
  }
};

}  // namespace qm::game
