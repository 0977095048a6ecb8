/*
 * Builds the record of a player's hit and delivers it, first to the struck object's damage
 * receivers and then, on the world layers, as a message.
 */
#include "player/WeaponHits.h"

#include "common/Layers.h"
#include "engine/core/Arg.h"

namespace qm::game {

Hit PlayerShot(const SceneObject& struck, float amount, glm::vec3 direction, glm::vec3 from,
               Transform* attacker) {
  return Hit{.amount = amount,
             .direction = direction,
             .from = from,
             .attacker = attacker,
             .byPlayer = true,
             .head = struck.tag == "EnemyHead"};
}

bool DamageStruck(SceneObject& struck, const Hit& shot) {
  bool damaged = DeliverHit(struck, shot) > 0;
  int hitLayer = struck.layer();
  if (hitLayer == layer::WORLD || hitLayer == layer::TRANSPARENT_WORLD) {
    // Sent whether or not a receiver took the shot; damaged can only be raised here.
    if (struck.Send("ApplyDamage", engine::Arg(shot.amount)) > 0) damaged = true;
  }
  return damaged;
}

}  // namespace qm::game
