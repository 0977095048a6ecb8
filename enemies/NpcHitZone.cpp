/*
 * Passes damage taken by one body part on to the CharacterDamage held by the NPC's brain. TakeHit
 * filters the player's direct shots and then calls ApplyDamage, which other code such as NpcAttack
 * also calls directly. ApplyDamage compares hitPoints before and after the damage to tell a kill
 * from a hit on a corpse. OnContactBegin is separate and only affects collisions between parts.
 */
#include "enemies/NpcHitZone.h"

#include <glm/geometric.hpp>

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "session/SessionEvents.h"

namespace qm::game {

void NpcHitZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("AIComponent", AIComponent);
  v.Field("damageMultiplier", damageMultiplier);
  v.Field("damageForce", damageForce);
  v.Field("headShot", headShot);
  v.Field("sloMoKillChance", sloMoKillChance);
  v.Field("sloMoTime", sloMoTime);
  v.Field("isHeadShot", isHeadShot);
}

void NpcHitZone::OnEnabled() {
  myTransform = &object();
  headShotState = false;
  thisRigidBody = Get<engine::RigidBody>();
  if (!AIComponent) AIComponent = GetInParent<NpcAI>();
}

bool NpcHitZone::TakeHit(const Hit& hit, SceneObject& struck) {
  // Only the player's direct shots are filtered; explosions and hits from others go straight on.
  // False means that no damage was applied.
  if (hit.byPlayer && !hit.explosion) {
    NpcAI* brain = AIComponent ? AIComponent.get() : struck.GetInParent<NpcAI>();
    if (struck.layer() != layer::CHARACTERS || !brain || !brain->enabled()) return false;
  }
  ApplyDamage(hit);
  return true;
}

void NpcHitZone::ApplyDamage(const Hit& hit) {
  NpcAI* brain = AIComponent.get();
  CharacterDamage* body = brain ? brain->CharacterDamageComponent.get() : nullptr;
  if (!body) return;
  Hit onBody = hit;
  onBody.head = false;
  onBody.part = thisRigidBody.get();
  onBody.force = damageForce;
  // Hits not made by the player end here, without multiplier, head-shot count or kill effects.
  if (!hit.byPlayer) {
    body->ApplyDamage(onBody);
    return;
  }
  // A head shot counts only on an NPC that was alive before the hit, never on its corpse.
  if (isHeadShot && body->hitPoints > 0) {
    session::HeadShot();
  }
  // A hit of 20 on a part with multiplier 2.5 costs 50.
  onBody.amount = hit.amount * damageMultiplier;
  // A hit on a corpse does nothing more: no head-shot sound, no slow motion.
  const bool wasAlive = body->hitPoints > 0;
  body->ApplyDamage(onBody);
  glm::vec3 position = transform().position();
  // Needs a kill by this very hit, and headShotState allows it once per enabling. Slow motion is
  // rolled inside this branch, so a part with no headShot clip never starts it.
  if (wasAlive && !headShot.empty() && !headShotState && body->hitPoints <= 0 &&
      glm::distance(hit.from, position) < HEAD_SHOT_SOUND_RANGE && !hit.explosion) {
    NpcPlayerLink::PlayClipAt(engine(), headShot, position, 0.6f, 0, 1, 1, 500);
    if (engine().random().Value() <= sloMoKillChance)
      NpcPlayerLink::StartBulletTime(engine(), sloMoTime);
    headShotState = true;
  }
}

void NpcHitZone::OnContactBegin(const engine::Contact& contact) {
  NpcAI* brain = AIComponent.get();
  if (!brain || !brain->enabled() || !contact.collider || !contact.thisCollider) return;
  auto* other = contact.collider->object().Get<NpcHitZone>();
  // Both brains must be enabled; if either is off, the pair goes on colliding.
  if (!other || !other->AIComponent || !other->AIComponent->enabled()) return;
  engine().Service<engine::PhysicsWorld>().IgnorePair(*contact.thisCollider, *contact.collider);
}

QM_REGISTER_COMPONENT(NpcHitZone)

}  // namespace qm::game
