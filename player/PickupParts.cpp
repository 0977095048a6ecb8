/*
 * Shared steps for pickup items, built on NpcPlayerLink's searches for the player, the weapon list
 * and the capsule. Each function works from the item passed in and keeps no state.
 */
#include "player/PickupParts.h"

#include "common/NpcPlayerLink.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "player/PlayerWeapons.h"
#include "player/PooledSoundPlayer.h"
#include "player/WeaponBehaviour.h"

namespace qm::game {

namespace {
constexpr float PICKUP_VOLUME = 0.75f;
constexpr float PICKUP_MIN_DISTANCE = 1;
constexpr float PICKUP_MAX_DISTANCE = 500;
}  // namespace

void PlayPickupSound(const Component& item, std::string_view clip) {
  if (clip.empty()) return;
  NpcPlayerLink::PlayClipAt(item.engine(), clip, item.transform().position(), PICKUP_VOLUME, 1, 1,
                            PICKUP_MIN_DISTANCE, PICKUP_MAX_DISTANCE);
}

PlayerWeapons* FindPlayerWeapons(const Component& item) {
  Engine& engine = item.engine();
  PlayerWeapons* weapons = NpcPlayerLink::Weapons(engine, NpcPlayerLink::Player(engine)).get();
  if (!weapons) Log::Debug("pickup", "{}: no player weapon list", item.object().Path());
  return weapons;
}

// Matches the number a weapon carries, not its slot, and skips empty slots and objects without a
// WeaponBehaviour.
WeaponBehaviour* WeaponNumbered(const PlayerWeapons& weapons, int number) {
  for (const Ref<SceneObject>& slot : weapons.weaponOrder) {
    WeaponBehaviour* weapon = slot ? slot->Get<WeaponBehaviour>() : nullptr;
    if (weapon && weapon->weaponNumber == number) return weapon;
  }
  // Before the weapons have started, their numbers are their places in the order.
  return weapons.WeaponAt(number);
}

void IgnorePlayerCapsule(const Component& item) {
  Engine& engine = item.engine();
  SceneObject* player = NpcPlayerLink::Player(engine);
  engine::Collider* capsule = NpcPlayerLink::Capsule(player);
  // Capsule returns null for a null player, so player can be used once capsule is known to exist.
  // A hidden player is left alone.
  if (!capsule || !player->shownInScene()) return;
  auto& physics = engine.Service<engine::PhysicsWorld>();
  // The exemption is per collider pair, so every collider below the item needs its own call.
  for (engine::Collider* collider : item.object().GetAllInChildren<engine::Collider>(true))
    physics.IgnorePair(*collider, *capsule);
}

}  // namespace qm::game
