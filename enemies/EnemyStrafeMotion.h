#pragma once
// The stand-alone enemy's side steps: while canMove it slides between where it started and
// maxMoveTo, turning back at each end. The EnemyController decides when it moves.
#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::game {

class EnemyStrafeMotion : public Component {
  QM_COMPONENT(EnemyStrafeMotion, Component)
 public:
  glm::vec3 maxMoveTo{0, 0, 0};   // the far end of the strafe line, world
  glm::vec3 initialPos{0, 0, 0};  // set at start
  float movementSpeed = 1;        // metres per second
  float startWait = 0;            // seconds before the first strafe leg
  bool canMove = false;
  bool isMoveRight = false;
  glm::vec3 targetPos{0, 0, 0};

  static constexpr float TURN_BACK_DISTANCE = 0.2f;  // metres

  void VisitFields(FieldVisitor& v) override;

  // Waits startWait seconds, then starts moving (run by the controller that starts it).
  Routine startChangingPos();
  void startMoving();
  void stopMoving();

 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  void SetWalk(bool right, bool on);
};

}  // namespace qm::game
