#pragma once
// Walks a stand-alone enemy to a set position and then starts its fire in place. A level's set-up
// starts its routines; each runs once.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemyReturnToPlace : public Component {
  QM_COMPONENT(EnemyReturnToPlace, Component)
 public:
  glm::vec3 positionToTake{0, 0, 0};  // world
  bool moveRight = false;             // chooses the walk animation
  float movementSpeed = 1;            // metres per second
  float startWaitTime = 0;            // seconds
  glm::vec3 initialPos{0, 0, 0};      // recorded by startMovingEnemy

  static constexpr float ARRIVE_DISTANCE = 0.2f;  // metres

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Waits startWaitTime, walks to positionToTake, then the controller fires in place.
  Routine moveToTargetPosition();
  // Waits startWaitTime, records where the enemy stands and sets its walk animation.
  Routine startMovingEnemy();

 private:
  void SetWalk(bool on);
};

}  // namespace qm::game
