#pragma once
// The hit-scan enemy family's body (stationary, strafing, running and hiding roles). For now it
// holds the hit points and the bullet-damage entry (takeHit). Its body parts are plain colliders:
// a player's bullet on one of them reaches this body (a damage receiver that takes part hits),
// which hands it to the session (the level wakes, a head counts) and the session to takeHit. The
// roles, the aim and the enemy's own shots come with the enemy's own work.
#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"

namespace qm::game {

class EnemyBase : public Component, public DamageReceiver {
  QM_COMPONENT(EnemyBase, Component)
 public:
  int HP = 100;
  bool isDead = false;
  int hitsTaken = 0;  // bullets that reached this enemy

  void VisitFields(FieldVisitor& v) override;

  // One bullet of the player; enemyObj is the collider's object that was hit (a body part).
  void takeHit(int hitStrength, SceneObject* enemyObj, glm::vec3 direction);

  // Only the player's hits reach the enemy, through the session (false without one).
  bool TakeHit(const Hit& hit, SceneObject& struck) override;
  bool TakesPartHits() const override { return true; }
};

}  // namespace qm::game
