#pragma once
// The hit-scan enemy family's body (stationary, strafing, running and hiding roles). For now it
// holds the hit points and the bullet-damage entry that GameController.hitEnemy reaches; the
// roles, the aim and the enemy's own shots come with the enemy's own work.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemyBase : public Component {
  QM_COMPONENT(EnemyBase, Component)
 public:
  int HP = 100;
  bool isDead = false;
  int hitsTaken = 0;  // bullets that reached this enemy

  void VisitFields(FieldVisitor& v) override;

  // One bullet of the player; enemyObj is the collider's object that was hit (a body part).
  void takeHit(int hitStrength, SceneObject* enemyObj, glm::vec3 direction);
};

}  // namespace qm::game
