#include "enemies/NpcHitZone.h"

#include <glm/geometric.hpp>

#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcPlayerLink.h"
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

void NpcHitZone::ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos,
                             Transform* attacker, bool isPlayer, bool isExplosion) {
  NpcAI* brain = AIComponent.get();
  CharacterDamage* body = brain ? brain->CharacterDamageComponent.get() : nullptr;
  if (!body) return;
  if (!isPlayer) {
    body->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion,
                      thisRigidBody.get(), damageForce);
    return;
  }
  // A head shot counts only on an NPC that was alive before the hit, never on its corpse.
  if (isHeadShot && body->hitPoints > 0) {
    session::HeadShot();
  }
  body->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                    thisRigidBody.get(), damageForce);
  glm::vec3 position = transform().position();
  if (!headShot.empty() && !headShotState && body->hitPoints <= 0 &&
      glm::distance(attackerPos, position) < HEAD_SHOT_SOUND_RANGE && !isExplosion) {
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
  if (!other || !other->AIComponent || !other->AIComponent->enabled()) return;
  engine().Service<engine::PhysicsWorld>().IgnorePair(*contact.thisCollider, *contact.collider);
}

QM_REGISTER_COMPONENT(NpcHitZone)

}  // namespace qm::game
