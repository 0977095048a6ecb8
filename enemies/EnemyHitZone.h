#pragma once
// One body-part collider of a squad soldier: forwards the damage, multiplied, to the
// soldier's brain (EnemySoldierAI.damageHit) found among its parents when it starts.
#include <string>

#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"

namespace qm::engine {
class RigidBody;
}

namespace qm::game {

class EnemySoldierAI;

class EnemyHitZone : public Component, public DamageReceiver {
  QM_COMPONENT(EnemyHitZone, Component)
 public:
  float damageMultiplier = 1;
  float damageForce = 2.75f;  // kept for the scene files; the soldier does not use it
  std::string headShot;       // kept for the scene files; the soldier does not use it
  bool headShotState = false;
  Ref<SceneObject> myTransform;
  Ref<engine::RigidBody> thisRigidBody;
  Ref<EnemySoldierAI> damageManager;

  void VisitFields(FieldVisitor& v) override;

  // The soldier gets the hit's amount multiplied, its direction, origin and head flag; no
  // attacker and false for isPlayer and isExplosion.
  void ApplyDamage(const Hit& hit);
  // Every hit reaches the soldier.
  bool TakeHit(const Hit& hit, SceneObject& struck) override;

 protected:
  void OnEnabled() override;
  void OnStart() override;
};

}  // namespace qm::game
