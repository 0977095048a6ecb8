/*
 * Deals lethal damage to a player who enters the trigger and hides other entering objects that
 * have a rigid body.
 */
#include "player/InstantDeathZone.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/PlayerCharacter.h"

namespace qm::game {

void InstantDeathZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("killInvulnerable", killInvulnerable);
}

void InstantDeathZone::OnCreate() {
  // A zone placed without a shape gets a unit trigger box.
  if (!Get<engine::Collider>()) object().Add<engine::Collider>().SetTrigger(true);
}

void InstantDeathZone::OnTriggerBegin(engine::Collider& other) {
  SceneObject& entering = other.object();
  if (entering.tag == "Player") {
    // The tagged collider may sit on a child of the character, so the parents are searched too.
    PlayerCharacter* player = entering.GetInParent<PlayerCharacter>();
    QM_FAIL_IF(!player, "player", "{}: {} is tagged Player but has no PlayerCharacter",
               object().Path(), entering.Path());
    // Has to precede the damage to affect it, and is not restored here.
    if (killInvulnerable) player->invulnerable = false;
    // With a maximum of 100 this deals 101, more than full health.
    player->ApplyDamage(player->maximumHitPoints + 1, nullptr, false);
    return;
  }
  if (entering.Get<engine::RigidBody>()) entering.SetShown(false);
}

QM_REGISTER_COMPONENT(InstantDeathZone)

}  // namespace qm::game
