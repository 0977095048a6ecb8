#pragma once
// What the weapon, ammunition, health, food and drink pickups share: their sounds at the item,
// the player's weapon list found through the main camera, and the item kept from bumping the
// player's capsule.
#include <string_view>

#include "common/GameCommon.h"

namespace qm::game {

class PlayerWeapons;
class WeaponBehaviour;

// A pickup's sound at the item through the pooled sound player (volume 0.75, fully positional,
// pitch 1, heard from 1 to 500 m); nothing for an empty clip.
void PlayPickupSound(const Component& item, std::string_view clip);
// The player's weapon list, or null (with a log line naming the item).
PlayerWeapons* FindPlayerWeapons(const Component& item);
// The weapon of weaponOrder whose weaponNumber is number, or null.
WeaponBehaviour* WeaponNumbered(const PlayerWeapons& weapons, int number);
// The item's colliders no longer collide with the player's capsule.
void IgnorePlayerCapsule(const Component& item);

}  // namespace qm::game
