#pragma once
// One body-part collider of a squad soldier: forwards the damage, multiplied, to the
// soldier's brain (EnemySoldierAI.damageHit) found among its parents when it starts.
#include <string>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class RigidBody;
}

namespace qm::game {

class EnemySoldierAI;

class EnemyHitZone : public Component {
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

  // The soldier gets no attacker and false for isPlayer and isExplosion.
  void ApplyDamage(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                   bool isPlayer, bool isExplosion, bool isHead);

 protected:
  void OnEnabled() override;
  void OnStart() override;
};

}  // namespace qm::game
