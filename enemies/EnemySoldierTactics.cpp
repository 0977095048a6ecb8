// The tactical soldiers' routines: attack cycles from alert points that fire in place or hide
// in cover by pattern (TacticalEnemyBehaviour), the cover-then-attack loop, leaning out of
// cover, and the expert's first run followed by its walk between move-and-fire points.
//
// "Repeat the last wait" waits again the last timed wait of the same routine instance; the
// 0.2 s steps of a poll and one-frame waits do not count. A switch stops every routine of the
// soldier and starts the next one; the switching routine still runs on to its next wait, where
// it ends. Patterns shorter than a cursor read 0 (so never 1), and cursors wrap at the end of
// their list, staying at 0 on an empty one.
#include "enemies/EnemySoldierAI.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"

namespace qm::game {

namespace {

int PatternAt(const std::vector<int>& pattern, int cursor) {
  if (cursor < 0 || cursor >= static_cast<int>(pattern.size())) return 0;
  return pattern[static_cast<std::size_t>(cursor)];
}

int NextCursor(int cursor, const std::vector<int>& pattern) {
  return cursor + 1 >= static_cast<int>(pattern.size()) ? 0 : cursor + 1;
}

// The position of the list's entry at cursor, when there is one.
const SceneObject* PointAt(const std::vector<Ref<SceneObject>>& points, int cursor) {
  if (cursor < 0 || cursor >= static_cast<int>(points.size())) return nullptr;
  return points[static_cast<std::size_t>(cursor)].get();
}

}  // namespace

void EnemySoldierAI::SwitchTo(Routine next, const char* name) {
  StopAllRoutines();
  StartRoutine(std::move(next), name);
}

void EnemySoldierAI::HeadFor(const SceneObject* point) {
  if (point && navAgent) navAgent->MoveTo(point->transform().position());
}

Routine EnemySoldierAI::TacticalEnemyBehaviour() {
  if (IsDead()) co_return;
  float lastWait = 0;          // seconds of this instance's last timed wait
  bool isAttackDelay = false;  // the cycle fired in place
  int tempHide_Fire = 0;

  // S0: the reaction to the first alert.
  if (AlertDelayTime) {
    CurrentBehave = Behave::AIMING_RANDOM;
    AlertDelayTime = false;
    lastWait = AlertTime;
    co_await Seconds(lastWait);
  }

  // S1: off to cover or to the next alert point; a pause once every point has been attacked.
  ReloadSoundIfQuiet();
  stoped();
  if (OnStartGoCover) {
    DontGoToAtack = true;
    runing("Cover");
  } else if (!DontGoToAtack) {
    runing("Alert");
  }
  if (AttackingCount >= static_cast<int>(AlertPoints.size()) && !PingPong) {
    CurrentBehave = Behave::Select;
    SetBool("IsShoot", false);
    lastWait = RangeSeconds(AttackDelay);
    co_await Seconds(lastWait);
  }

  // S2: the run, holding fire unless firing on the run.
  AttackingCount += 1;
  if (isFireWhileRunning) {
    if (!OnStartGoCover) {
      CurrentBehave = Behave::TacticalShoot;
      WaitForAttackDelay = false;
    }
  } else if (OnStartGoCover) {
    CurrentBehave = Behave::TacticalMove;
    WaitForCoverDelay = true;
    while (WaitForCoverDelay)
      co_await Seconds(POLL_SECONDS);
  } else {
    WaitForAttackDelay = true;
    CurrentBehave = Behave::TacticalShoot;
    while (WaitForAttackDelay)
      co_await Seconds(POLL_SECONDS);
  }

  // B: crouched in the first cover, or firing from the alert point.
  if (OnStartGoCover) {
    SetBool("isCrouch", true);
    OnStartGoCover = false;
    lastWait = RangeSeconds(CoverDelay);
    co_await Seconds(lastWait);
  } else {
    SetBool("isCrouch", false);
    lastWait = 0.5f;
    co_await Seconds(lastWait);
    SetFloat("StandingPose", 0.1f);
    lastWait = RangeSeconds(FireTime);
    co_await Seconds(lastWait);
  }

  // E: the end of the attack.
  SetBool("IsShoot", false);
  CurrentBehave = Behave::Select;
  isAttackDelay = false;
  if (isCoverInOut && !AttackToCover_Hide) {
    SwitchTo(TacticalCoverInOut(), "TacticalCoverInOut");
    co_return;
  }
  ReloadSoundIfQuiet();
  if (FireBurst <= 0) {
    SetTrigger("ReloadTrg");
    lastWait = 2;
    co_await Seconds(lastWait);
    FireBurst = FireClipSize;
  }

  // D: fire in place or hide in cover, by the cycle's pattern entry.
  tempHide_Fire = PatternAt(Hide_And_Fire, Hide_FireCount);
  if (tempHide_Fire == 1) {
    CurrentBehave = Behave::Select;
    SetBool("isCrouch", true);
    lastWait = RangeSeconds(AttackDelay);
    co_await Seconds(lastWait);
    CurrentBehave = Behave::TacticalShoot;
    SetBool("isCrouch", false);
    lastWait = 0.5f;
    co_await Seconds(lastWait);
    SetFloat("StandingPose", 0.1f);
    WaitForAttackDelay = false;
    lastWait = RangeSeconds(FireTime);
    co_await Seconds(lastWait);
    SetBool("IsShoot", false);
    isAttackDelay = true;
    CurrentBehave = Behave::Select;
  } else {
    runing("Cover");
    if (HideFireAfterCover) DontGoToAtack = true;
    CurrentBehave = Behave::TacticalMove;
    SetBool("IsShoot", false);
    WaitForCoverDelay = true;
    co_await Seconds(lastWait);
    while (WaitForCoverDelay)
      co_await Seconds(POLL_SECONDS);
    if (PatternAt(Up_Down, up_down_index) == 1) SetBool("isCrouch", true);
    up_down_index = NextCursor(up_down_index, Up_Down);
    if (AttackToCover_Hide) SwitchTo(TacticalCoverInOut(), "TacticalCoverInOut");
    if (isGoToCover) {
      lastWait = RangeSeconds(CoverDelay);
      co_await Seconds(lastWait);
    }
    if (AttackCoverThenAttack) SwitchTo(CoverThenAlertAndAttack(), "CoverThenAlertAndAttack");
  }

  // F: the next pattern entry, a reload below one round, a crouched pause.
  Hide_FireCount = NextCursor(Hide_FireCount, Hide_And_Fire);
  if (FireBurst < 1) {
    SetTrigger("ReloadTrg");
    lastWait = 1;
    co_await Seconds(lastWait);
    FireBurst = FireClipSize;
  }
  SetBool("isCrouch", true);
  if (isAttackDelay) lastWait = RangeSeconds(AttackDelay);
  co_await Seconds(lastWait);
  StartRoutine(TacticalEnemyBehaviour(), "TacticalEnemyBehaviour");
}

Routine EnemySoldierAI::CoverThenAlertAndAttack() {
  if (IsDead()) co_return;
  float lastWait = 0;
  // Fire from the current alert point (the cursor stays), then hide at the current cover.
  stoped();
  HeadFor(PointAt(AlertPoints, runningIndex));
  RunningAnim();
  co_await ReachFiringPoint();
  SetBool("isCrouch", false);
  lastWait = 0.5f;
  co_await Seconds(lastWait);

  SetFloat("StandingPose", 0.1f);
  lastWait = RangeSeconds(FireTime);
  co_await Seconds(lastWait);

  SetBool("IsShoot", false);
  ReloadSoundIfQuiet();
  if (FireBurst <= 0) {
    SetTrigger("ReloadTrg");
    lastWait = 2;
    co_await Seconds(lastWait);
    FireBurst = FireClipSize;
  }

  HeadFor(PointAt(CoverPoints, CurrentCoverPoint));
  RunningAnim();
  CurrentBehave = Behave::TacticalMove;
  SetBool("IsShoot", false);
  WaitForCoverDelay = true;
  co_await Seconds(lastWait);

  while (WaitForCoverDelay)
    co_await Seconds(POLL_SECONDS);
  if (PatternAt(Up_Down, up_down_index) == 1) SetBool("isCrouch", true);
  up_down_index = NextCursor(up_down_index, Up_Down);
  lastWait = RangeSeconds(CoverDelay);
  co_await Seconds(lastWait);
  StartRoutine(CoverThenAlertAndAttack(), "CoverThenAlertAndAttack");
}

Routine EnemySoldierAI::TacticalCoverInOut() {
  if (IsDead()) co_return;
  // Lean out of the cover, right or left by the pattern, then stand and fire.
  CurrentBehave = Behave::TacticalCover;
  const int tempCoverValue = PatternAt(CoverInOut, coverCount);
  const char* lean = tempCoverValue != 0 ? "isCoverRight" : "isCoverLeft";
  SetBool(lean, true);
  co_await Seconds(RangeSeconds(CoverDelay));

  SetBool(lean, false);
  coverCount = NextCursor(coverCount, CoverInOut);
  co_await Seconds(1);

  CurrentBehave = Behave::TacticalShoot;
  co_await StandUp();
  co_await Seconds(RangeSeconds(FireTime));

  SetBool("IsShoot", false);
  ReloadSoundIfQuiet();
  if (FireBurst <= 0) {
    SetTrigger("ReloadTrg");
    co_await Seconds(2);
    FireBurst = FireClipSize;
  }
  StartRoutine(TacticalCoverInOut(), "TacticalCoverInOut");
}

Routine EnemySoldierAI::TacticalExpertStatic() {
  if (IsDead()) co_return;
  ReloadSoundIfQuiet();
  if (AlertDelayTime) {
    CurrentBehave = Behave::AIMING_RANDOM;
    AlertDelayTime = false;
    co_await Seconds(AlertTime);
  }

  stoped();
  co_await StandUp();
  runing("Alert");
  co_await ReachFiringPoint();
  co_await Seconds(RangeSeconds(FireTime));

  SetBool("IsShoot", false);
  StartRoutine(MoveStaticAndFire(), "MoveStaticAndFire");
}

Routine EnemySoldierAI::MoveStaticAndFire() {
  if (IsDead()) co_return;
  // A walk to the next move-and-fire point holding fire; arrival check M lets it fire there.
  stoped();
  WalkPose();
  if (navAgent) {
    navAgent->speed = MOVE_AND_FIRE_SPEED;
    navAgent->Resume();
  }
  SetNavMoveWhileFire();
  WaitForAttackDelay = true;
  MoveAndFireWaitNext = false;
  CurrentBehave = Behave::TacticalMoveAndFire;
  while (WaitForAttackDelay)
    co_await Seconds(POLL_SECONDS);
  co_await Seconds(RangeSeconds(FireTime));

  SetBool("IsShoot", false);
  if (FireBurst <= 0) {
    SetTrigger("ReloadTrg");
    co_await Seconds(2);
    FireBurst = FireClipSize;
  }
  StartRoutine(MoveStaticAndFire(), "MoveStaticAndFire");
}

// The run to a firing point: fire on the way when the soldier fires while running, else hold
// fire until it arrives (the frame's TacticalShoot case clears the wait on arrival).
Routine EnemySoldierAI::ReachFiringPoint() {
  if (isFireWhileRunning) {
    CurrentBehave = Behave::TacticalShoot;
    WaitForAttackDelay = false;
  } else {
    WaitForAttackDelay = true;
    CurrentBehave = Behave::TacticalShoot;
    while (WaitForAttackDelay)
      co_await Seconds(POLL_SECONDS);
  }
}

}  // namespace qm::game
