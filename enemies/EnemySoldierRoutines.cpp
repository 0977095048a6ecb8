// The squad soldier's behaviour routines: the patrol of an unalerted WALKING soldier and the
// routine each type runs once alerted. Each is one sequence of timed steps that sets the pose,
// sends the soldier to its next point and writes CurrentBehave; the per-frame state switch
// then does the continuous work (arrival, turning to the target, fire requests). Every routine
// ends by starting itself afresh, so it loops until the soldier dies or is alerted.
//
// Waits "a to b s" draw a whole number of seconds with both ends included; the range fields
// (AttackDelay, CoverDelay, FireTime) leave their upper entry out.
#include "enemies/EnemySoldierAI.h"
#include "engine/anim/Animator.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"

namespace qm::game {

Routine EnemySoldierAI::_roaming() {
  if (IsDead()) co_return;
  IsPlayerWalking = true;
  walking();
  // Arrival check W ends the leg.
  while (IsPlayerWalking)
    co_await Seconds(POLL_SECONDS);
  co_await Seconds(WholeSeconds(3, 4));
  StartRoutine(_roaming(), "_roaming");
}

Routine EnemySoldierAI::_reload_and_shoot() {
  if (IsDead()) co_return;
  CurrentBehave = Behave::Select;
  stoped();
  SetBool("isCrouch", false);
  co_await Seconds(0.5f);

  // Run to the next alert point holding fire; fire once there (arrival check A).
  SetFloat("StandingPose", 0.1f);
  CurrentBehave = Behave::AIMING_PLAYER;
  runing("Alert");
  co_await Seconds(WholeSeconds(4, 6));

  defaultAnim();
  SetBool("IsShoot", false);
  CurrentBehave = Behave::Select;
  PlayRandomOnVoice(ReloadSound);
  SetTrigger("ReloadTrg");
  co_await Seconds(1);

  SetBool("isCrouch", true);
  co_await Seconds(WholeSeconds(2, 4));

  stoped();
  co_await StandUp();
  runing("Alert");
  CurrentBehave = Behave::AIMING_PLAYER;
  co_await Seconds(WholeSeconds(3, 5));

  SetBool("IsShoot", false);
  CurrentBehave = Behave::Select;
  ReloadSoundIfQuiet();
  SetTrigger("ReloadTrg");
  co_await Seconds(1);

  SetBool("isCrouch", true);
  co_await Seconds(WholeSeconds(2, 3));
  StartRoutine(_reload_and_shoot(), "_reload_and_shoot");
}

Routine EnemySoldierAI::AggressiveBehaviour() {
  if (IsDead()) co_return;
  stoped();
  SetBool("isCrouch", false);
  co_await Seconds(0.5f);

  // Fire on the run (arrival check G keeps the request up).
  SetFloat("StandingPose", 0.1f);
  runing("Alert");
  CurrentBehave = Behave::AggressiveBeh;
  SetBool("IsShoot", true);
  co_await Seconds(WholeSeconds(5, 8));

  ReloadSoundIfQuiet();
  SetTrigger("ReloadTrg");
  co_await Seconds(1);

  SetBool("isCrouch", true);
  co_await Seconds(1);
  StartRoutine(AggressiveBehaviour(), "AggressiveBehaviour");
}

Routine EnemySoldierAI::_roaming_standing_shooting() {
  if (IsDead()) co_return;
  if (canCrouch) {
    // The last alert point is held: crouch, then stand and fire in place, for good.
    SetBool("IsShoot", false);
    CurrentBehave = Behave::Select;
    SetBool("isCrouch", true);
    co_await Seconds(WholeSeconds(4, 6));

    stoped();
    co_await StandUp();
    CurrentBehave = Behave::Crouching;
    SetBool("IsShoot", true);
    co_await Seconds(WholeSeconds(4, 5));

    StopToReload();
    StartRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
    co_return;
  }
  stoped();
  co_await AimAtPlayerThenCrouch(5, 8);
  co_await Seconds(1);

  co_await AimAtPlayerThenCrouch(6, 10);
  co_await Seconds(WholeSeconds(5, 6));
  StartRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
}

Routine EnemySoldierAI::_standing_shooting() {
  if (IsDead()) co_return;
  SetBool("IsShoot", false);
  stoped();
  co_await StandUp();
  SetBool("IsShoot", true);
  CurrentBehave = Behave::StandingRoof;
  co_await Seconds(WholeSeconds(4, 5));

  ReloadSoundIfQuiet();
  SetBool("IsShoot", false);
  SetTrigger("ReloadTrg");
  co_await Seconds(1);

  SetBool("isCrouch", true);
  co_await Seconds(WholeSeconds(0, 4));
  StartRoutine(_standing_shooting(), "_standing_shooting");
}

Routine EnemySoldierAI::_standing_Roof_shooting() {
  if (IsDead()) co_return;
  co_await Seconds(WholeSeconds(0, 4));

  SetBool("IsShoot", false);
  ReloadSoundIfQuiet();
  SetTrigger("ReloadTrg");
  co_await Seconds(1);

  stoped();
  co_await StandUp();
  SetBool("IsShoot", true);
  CurrentBehave = Behave::STANDING;
  co_await Seconds(WholeSeconds(3, 5));
  StartRoutine(_standing_Roof_shooting(), "_standing_Roof_shooting");
}

Routine EnemySoldierAI::RocketLauncherBehaviour() {
  if (IsDead()) co_return;
  // Poses only: STANDING has no per-frame work and nothing here asks for fire.
  CurrentBehave = Behave::STANDING;
  co_await Seconds(1);

  stoped();
  SetTrigger("ReloadTrg");
  co_await Seconds(3);

  SetFloat("StandingPose", 0.5f);
  co_await Seconds(0.2f);

  co_await Seconds(WholeSeconds(3, 4));

  while (smoothDelta != 0.3f) {
    smoothDelta = engine::StepTowards(smoothDelta, 0.3f, 10 * clock().frameTime());
    SetFloat("StandingPose", smoothDelta);
    co_await NextFrame{};
  }
  co_await Seconds(WholeSeconds(7, 11));

  while (smoothDelta != 0.4f) {
    smoothDelta = engine::StepTowards(smoothDelta, 0.4f, 10 * clock().frameTime());
    SetFloat("StandingPose", smoothDelta);
    co_await NextFrame{};
  }
  co_await Seconds(engine().random().Range(0.5f, 2.0f));
  StartRoutine(RocketLauncherBehaviour(), "RocketLauncherBehaviour");
}

// Up from a crouch: half a second to rise, then the standing aim pose.
Routine EnemySoldierAI::StandUp() {
  SetBool("isCrouch", false);
  co_await Seconds(0.5f);
  SetFloat("StandingPose", 0.1f);
}

// Up, aiming at the player for a whole number of seconds from minSeconds to maxSeconds, then a
// reload and a second later down into a crouch again.
Routine EnemySoldierAI::AimAtPlayerThenCrouch(int minSeconds, int maxSeconds) {
  co_await StandUp();
  runing("Alert");
  CurrentBehave = Behave::AIMING_PLAYER;
  co_await Seconds(WholeSeconds(minSeconds, maxSeconds));
  StopToReload();
  co_await Seconds(1);
  SetBool("isCrouch", true);
}

void EnemySoldierAI::StopToReload() {
  SetBool("IsShoot", false);
  CurrentBehave = Behave::Select;
  ReloadSoundIfQuiet();
  SetTrigger("ReloadTrg");
}

}  // namespace qm::game
