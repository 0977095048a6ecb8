#pragma once
// A ladder: a trigger volume in which the player climbs. While the player is inside, the motor
// climbs (gravity off, the look pitch sets the climbing speed); leaving it locks the jump for a
// moment so the player does not spring off the top.
#include "common/GameCommon.h"

namespace qm::engine {
class Collider;
}

namespace qm::game {

class InputControl;

class ClimbingZone : public Component {
  QM_COMPONENT(ClimbingZone, Component)
 public:
  static constexpr double EXIT_JUMP_LOCK = 0.25;  // seconds added to the landing time on exit

  Ref<SceneObject> playerObj;
  bool playClimbingAudio = true;
  Ref<InputControl> InputComponent;

  void VisitFields(FieldVisitor& v) override;
  void OnTriggerOngoing(engine::Collider& other) override;
  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game
