#pragma once
// What the weapons, the weapon list and the sights read of the player's motor each frame, and
// the flag they write back (hideWeapon): one snapshot per call, so a frame's decisions all see
// the same motor. lowerGunForClimb reads as "lowered now": the setting and a climb under way.

#include "player/PlayerMotor.h"

namespace qm::game {

struct MotorState {
  float inputX = 0;  // strafe input, -1..1
  float inputY = 0;  // forward input, -1..1
  bool hideWeapon = false;
  bool canRun = false;
  bool proneMove = false;
  bool prone = false;
  bool crouched = false;
  bool moving = false;
  bool sprintActive = false;
  bool sprintReload = false;
  bool cancelSprint = false;
  bool forwardSprintOnly = false;
  bool lowerGunForClimb = false;  // the gun is lowered for a climb now
  bool holdingBreath = false;
  bool holdingObject = false;
  bool jumping = false;
  bool grounded = true;
  float fallingDistance = 0;  // metres
  float airTime = 0;          // scaled seconds of the game clock
  float playerHeightMod = 0;  // metres
};

// The motor's state now; a missing motor reads as a player standing still.
inline MotorState ReadMotor(const PlayerMotor* motor) {
  MotorState s;
  if (!motor) return s;
  const PlayerMotor& m = *motor;
  s.inputX = m.inputX;
  s.inputY = m.inputY;
  s.hideWeapon = m.hideWeapon;
  s.canRun = m.canRun;
  s.proneMove = m.proneMove;
  s.prone = m.prone;
  s.crouched = m.crouched;
  s.moving = m.moving;
  s.sprintActive = m.sprintActive;
  s.sprintReload = m.sprintReload;
  s.cancelSprint = m.cancelSprint;
  s.forwardSprintOnly = m.forwardSprintOnly;
  s.lowerGunForClimb = m.lowerGunForClimb && m.climbing;
  s.holdingBreath = m.holdingBreath;
  s.holdingObject = m.holdingObject;
  s.jumping = m.jumping;
  s.grounded = m.grounded;
  s.fallingDistance = m.fallingDistance;
  s.airTime = static_cast<float>(m.airTime);
  s.playerHeightMod = m.playerHeightMod;
  return s;
}
inline void SetMotorHideWeapon(PlayerMotor* motor, bool hide) {
  if (motor) motor->hideWeapon = hide;
}

}  // namespace qm::game
