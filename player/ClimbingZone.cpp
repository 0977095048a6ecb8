/*
 * Switches the player motor's climbing state on while a player collider is in the trigger and
 * undoes it on exit; other colliders are ignored.
 */
#include "player/ClimbingZone.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/CameraControl.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/PooledSoundPlayer.h"

namespace qm::game {

void ClimbingZone::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("playerObj", playerObj);
  v.Field("playClimbingAudio", playClimbingAudio);
}

void ClimbingZone::OnStart() {
  if (!playerObj) playerObj = CameraControl::FindPlayer(engine());
  if (playerObj) InputComponent = playerObj->Get<InputControl>();
}

void ClimbingZone::OnTriggerBegin(engine::Collider& other) {
  OnTriggerOngoing(other);
}

void ClimbingZone::OnTriggerOngoing(engine::Collider& other) {
  PlayerMotor* motor = PlayerMotor::OfPlayerCollider(other);
  if (!motor) return;
  motor->climbing = true;
  if (!playClimbingAudio) motor->noClimbingSfx = true;
  // Without a cached input, the one on the motor's own object serves.
  InputControl* input = InputComponent ? InputComponent.get() : motor->Get<InputControl>();
  // Holding crouch with inputY near rest (0.1 or less either way) clears the crouch state.
  if (input && std::abs(motor->inputY) <= 0.1f && input->crouchHold) motor->crouchState = false;
}

void ClimbingZone::OnTriggerEnd(engine::Collider& other) {
  PlayerMotor* motor = PlayerMotor::OfPlayerCollider(other);
  if (!motor) return;
  motor->climbing = false;
  // The landing time is put ahead of the clock: leaving at 10 s records 10.25 s.
  motor->landStartTime = clock().time() + EXIT_JUMP_LOCK;
  motor->jumpBtn = false;
  motor->noClimbingSfx = false;
}

QM_REGISTER_COMPONENT(ClimbingZone)

}  // namespace qm::game
