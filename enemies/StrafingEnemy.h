#pragma once
// The strafing role: the enemy side-steps along a line between where it was placed and
// maxMoveToPos, turning back at each end, and pauses between legs to fire.
#include <glm/vec3.hpp>

#include "enemies/EnemyRole.h"

namespace qm::game {

class StrafingEnemy : public EnemyRole {
  QM_COMPONENT(StrafingEnemy, EnemyRole)
 public:
  float strafeSpeed = 1;                             // metres per second
  float fireIntervalMin = 0, fireIntervalMax = 0;    // seconds of a firing pause
  float strafIntervalMin = 0, strafIntervalMax = 0;  // seconds of a strafe leg
  glm::vec3 initialPos{0, 0, 0};                     // set when the role is switched on
  glm::vec3 maxMoveToPos{0, 0, 0};                   // the far end of the line, world
  bool isMoveRight = false;
  float startWait = 0;  // seconds from noticing the player to the first leg
  glm::vec3 targetPos{0, 0, 0};
  bool canMove = false;

  static constexpr float TURN_BACK_DISTANCE = 0.2f;  // metres from an end

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void startStrafing();
  void stopStraffing();
  void deadAction() override;
  void recoverFromFlash() override;

 protected:
  void OnEnabled() override;
  void OnFrame() override;
  void StartRoleCycle() override { CallLater("startStrafing", startWait); }

 private:
  const char* WalkBool(bool right) const {
    return right ? "walkRightWhileAiming" : "walkLeftWhileAiming";
  }
};

}  // namespace qm::game
