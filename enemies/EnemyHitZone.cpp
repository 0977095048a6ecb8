/*
 * Passes each hit on a body part to the soldier's damageHit, scaled by the part's multiplier; the
 * soldier is looked up once, in OnStart.
 */
#include "enemies/EnemyHitZone.h"

#include "enemies/EnemySoldierAI.h"
#include "engine/physics/RigidBody.h"

namespace qm::game {

void EnemyHitZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("damageMultiplier", damageMultiplier);
  v.Field("damageForce", damageForce);
  v.Field("headShot", headShot);
}

void EnemyHitZone::OnEnabled() {
  myTransform = &object();
  headShotState = false;
  thisRigidBody = Get<engine::RigidBody>();
}

void EnemyHitZone::OnStart() {
  damageManager = GetInParent<EnemySoldierAI>();
}

void EnemyHitZone::ApplyDamage(const Hit& hit) {
  EnemySoldierAI* soldier = damageManager.get();
  QM_FAIL_IF(!soldier, "soldier", "{}: no soldier above this hit zone", object().Path());
  // With damageMultiplier 2, a hit of 15 costs the soldier 30 health. The head flag comes from the
  // hit, not from this component's fields.
  soldier->damageHit(hit.amount * damageMultiplier, hit.direction, hit.from, nullptr, false, false,
                     hit.head);
}

bool EnemyHitZone::TakeHit(const Hit& hit, SceneObject& /*struck*/) {
  ApplyDamage(hit);
  return true;
}

QM_REGISTER_COMPONENT(EnemyHitZone)

}  // namespace qm::game
