#pragma once
// What the weapons, the weapon list and the sights read of the player's motor each frame
// (PlayerMotor::State()), and the flag they write back (hideWeapon): one snapshot per call, so
// a frame's decisions all see the same motor. lowerGunForClimb reads as "lowered now": the
// setting and a climb under way.

namespace qm::game {

class PlayerMotor;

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
  float leanPos = 0;          // metres of lean to the side, eased
};

// The motor's state now; a missing motor reads as a player standing still.
MotorState ReadMotor(const PlayerMotor* motor);
void SetMotorHideWeapon(PlayerMotor* motor, bool hide);

}  // namespace qm::game
