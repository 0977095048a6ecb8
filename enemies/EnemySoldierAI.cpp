/*
 * Drives a squad soldier's animator, nav agent and voice from its type and current behaviour.
 * OnCreate gathers the components, and setup, a second after OnStart, names the type and starts
 * the first behaviour. From then on RunStateSwitch polls CurrentBehave every frame, stops the
 * agent on arrival and updates the waiting flags, while routines can run beside it on the same
 * fields. The first damage makes damageHit alert the squad; getAlert then replaces a soldier's
 * running routines with the one chosen by MyName. When health runs out, damageHit reports the kill
 * and calls Dead.
 */
#include "enemies/EnemySoldierAI.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "enemies/EnemyHealthBar.h"
#include "enemies/RangeBody.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/render/MeshView.h"
#include "session/SessionEvents.h"

namespace qm::game {

std::span<const std::string_view> FieldEnumNames(Enemies) {
  static constexpr std::array<std::string_view, 10> NAMES{
      "Select", "Chief",          "Commandor", "Soldier",     "Ranger",
      "Roof",   "rocketLauncher", "Tactical",  "CustomCover", "TacticalExpert"};
  // The span points into a static array, so it stays valid after the return.
  return NAMES;
}

std::span<const std::string_view> FieldEnumNames(Behave) {
  static constexpr std::array<std::string_view, 17> NAMES{"Select",
                                                          "STANDING",
                                                          "AIMING_RANDOM",
                                                          "AIMING_PLAYER",
                                                          "Crouching",
                                                          "WALKING",
                                                          "RUNING",
                                                          "AIMING_WALKING",
                                                          "AIMING_WALKING_PLAYER",
                                                          "AIMING_RUNING",
                                                          "AIMING_RUNING_PLAYER",
                                                          "StandingRoof",
                                                          "AggressiveBeh",
                                                          "TacticalShoot",
                                                          "TacticalMove",
                                                          "TacticalCover",
                                                          "TacticalMoveAndFire"};
  return NAMES;
}

void EnemySoldierAI::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("PreviousAnim", PreviousAnim);
  v.Field("HealthLocator", HealthLocator);
  v.Field("bulletInaccuracy", bulletInaccuracy);
  v.Field("bulletInaccuracyWhileFlashed", bulletInaccuracyWhileFlashed);
  v.Field("flashTime", flashTime);
  v.Field("initialFlashTime", initialFlashTime);
  v.Field("Health", Health);
  v.Field("totalhealth", totalhealth);
  v.Field("fireRate", fireRate);
  v.Field("AlertTime", AlertTime);
  v.Field("FireClipSize", FireClipSize);
  v.Field("MyName", MyName);
  v.Field("CurrentMat", CurrentMat);
  v.Field("PingPong", PingPong);
  v.Field("canCrouch", canCrouch);
  v.Field("TypeOfEnemies", TypeOfEnemies);
  v.Field("CurrentBehave", CurrentBehave);
  v.Field("WalkingPoints", WalkingPoints);
  v.Field("AlertPoints", AlertPoints);
  v.Field("CoverPoints", CoverPoints);
  v.Field("MoveAndFireWaitNext", MoveAndFireWaitNext);
  v.Field("FireBurst", FireBurst);
  v.Field("AttackDelay", AttackDelay);
  v.Field("CoverDelay", CoverDelay);
  v.Field("FireTime", FireTime);
  v.Field("OnStartGoCover", OnStartGoCover);
  v.Field("HideFireAfterCover", HideFireAfterCover);
  v.Field("AttackCoverThenAttack", AttackCoverThenAttack);
  v.Field("Hide_And_Fire", Hide_And_Fire);
  v.Field("Up_Down", Up_Down);
  v.Field("isFireWhileRunning", isFireWhileRunning);
  v.Field("AttackToCover_Hide", AttackToCover_Hide);
  v.Field("isCoverInOut", isCoverInOut);
  v.Field("CoverInOut", CoverInOut);
  v.Field("WaitForCoverDelay", WaitForCoverDelay);
  v.Field("WaitForAttackDelay", WaitForAttackDelay);
  v.Field("MoveWhileFire", MoveWhileFire);
  v.Field("up_down_index", up_down_index);
  v.Field("coverCount", coverCount);
  v.Field("Hide_FireCount", Hide_FireCount);
  v.Field("AttackingCount", AttackingCount);
  v.Field("navAgent", navAgent);
  v.Field("Anim", Anim);
  v.Field("walkSpeed", walkSpeed);
  v.Field("_walkSpeedAnim", _walkSpeedAnim);
  v.Field("runSpeed", runSpeed);
  v.Field("_runSpeedAnim", _runSpeedAnim);
  v.Field("StandingAnim", StandingAnim);
  v.Field("canTakeRest", canTakeRest);
  v.Field("aimingX", aimingX);
  v.Field("aimingY", aimingY);
  v.Field("gun", gun);
  v.Field("indexOfStandingAnim", indexOfStandingAnim);
  v.Field("randomStanding", randomStanding);
  v.Field("randomMovement", randomMovement);
  v.Field("player", player);
  v.Field("Alert", Alert);
  v.Field("alertDelay", alertDelay);
  v.Field("ThreatTime", ThreatTime);
  v.Field("isTarget", isTarget);
  v.Field("AttackDamage", AttackDamage);
  v.Field("cashReward", cashReward);
  v.Field("score", score);
  v.Field("canAlertOther", canAlertOther);
  v.Field("bullet", bullet);
  v.Field("bulletSpawnPoint", bulletSpawnPoint);
  v.Field("FireSound", FireSound);
  v.Field("AlertSounds", AlertSounds);
  v.Field("DeadSound", DeadSound);
  v.Field("HitSound", HitSound);
  v.Field("ReloadSound", ReloadSound);
  v.Field("audioSouce", audioSouce);
  v.Field("audioController", audioController);
  v.Field("flashSound", flashSound);
  v.Field("GetAlert", GetAlert);
  v.Field("index", index);
  v.Field("IsPlayerWalking", IsPlayerWalking);
  v.Field("isFlashed", isFlashed);
  v.Field("bulletTime", bulletTime);
  v.Field("waitForSecondPoint", waitForSecondPoint);
  v.Field("canThreatLevel", canThreatLevel);
  v.Field("smoothDelta", smoothDelta);
  v.Field("AlertDelayTime", AlertDelayTime);
  v.Field("DontGoToAtack", DontGoToAtack);
  v.Field("valueAimX", valueAimX);
  v.Field("valueAimY", valueAimY);
  v.Field("walkingIndex", walkingIndex);
  v.Field("MoveWhileFireIndex", MoveWhileFireIndex);
  v.Field("runningIndex", runningIndex);
  v.Field("CurrentCoverPoint", CurrentCoverPoint);
  v.Field("isGoToCover", isGoToCover);
  v.Field("dead", dead);
  v.Field("deadReplacement", deadReplacement);
  v.Field("deadRagdoll", deadRagdoll);
  v.Field("RemoveBodyComponent", RemoveBodyComponent);
  v.Field("attackerPos2", attackerPos2);
  v.Field("attackDir2", attackDir2);
  v.Field("myTransform", myTransform);
  v.Field("raymask", raymask);
}

void EnemySoldierAI::DescribeMethods(MethodTable& m) {
  // CallLater finds setup and AlerfSoundWithDelay by these strings, so a renamed entry must be
  // renamed at its callers too.
  m.Method("setup", &EnemySoldierAI::setup);
  m.Method("getAlert", &EnemySoldierAI::getAlert);
  m.Method("AlerfSoundWithDelay", &EnemySoldierAI::AlerfSoundWithDelay);
  m.Method("MakeEnemyFlash", &EnemySoldierAI::MakeEnemyFlash);
  m.Routine("_roaming", &EnemySoldierAI::_roaming);
  m.Routine("_reload_and_shoot", &EnemySoldierAI::_reload_and_shoot);
  m.Routine("AggressiveBehaviour", &EnemySoldierAI::AggressiveBehaviour);
  m.Routine("_roaming_standing_shooting", &EnemySoldierAI::_roaming_standing_shooting);
  m.Routine("_standing_shooting", &EnemySoldierAI::_standing_shooting);
  m.Routine("_standing_Roof_shooting", &EnemySoldierAI::_standing_Roof_shooting);
  m.Routine("RocketLauncherBehaviour", &EnemySoldierAI::RocketLauncherBehaviour);
  m.Routine("TacticalEnemyBehaviour", &EnemySoldierAI::TacticalEnemyBehaviour);
  m.Routine("CoverThenAlertAndAttack", &EnemySoldierAI::CoverThenAlertAndAttack);
  m.Routine("TacticalCoverInOut", &EnemySoldierAI::TacticalCoverInOut);
  m.Routine("TacticalExpertStatic", &EnemySoldierAI::TacticalExpertStatic);
  m.Routine("MoveStaticAndFire", &EnemySoldierAI::MoveStaticAndFire);
}

// ---- creation and set-up ---------------------------------------------------------------

void EnemySoldierAI::OnCreate() {
  initialFlashTime = flashTime;
  myTransform = &object();
  // The authored Health is kept as the full amount before any damage; damageHit divides by it to
  // get the bar's share.
  totalhealth = Health;
  RemoveBodyComponent = Get<RangeBody>();
  // The body remover belongs to the ragdoll; on the living soldier it must never run.
  if (RemoveBodyComponent) RemoveBodyComponent->SetEnabled(false);
  HealthLocator = Get<EnemyHealthBar>();
  // Fetched before the second source is added, so this can only be the source the object already
  // had. The added one carries the soldier's voice and takes over its positional blend.
  audioController = Get<engine::SoundSource>();
  engine::SoundSource& voice = object().Add<engine::SoundSource>();
  voice.playOnEnable = false;
  if (audioController) voice.positionalBlend = audioController->positionalBlend;
  audioSouce = &voice;
  FireBurst = FireClipSize;
  // Children are not yet shown while the soldier is being created.
  Anim = GetInChildren<engine::Animator>(/*includeInactive=*/true);
  // Must follow the lookup of Anim, since SetFloat does nothing while Anim is empty.
  SetFloat("InputMagnitude", 0);
  navAgent = Get<engine::NavAgent>();
}

void EnemySoldierAI::OnStart() {
  if (!player) player = engine().FindByTag("target");
  if (!player)
    Log::Debug("soldier", "{} has no aim target (no object tagged \"target\")", object().Path());
  // Until this call runs, the type has not been turned into MyName and no starting behaviour is
  // under way.
  CallLater("setup", 1);
}

void EnemySoldierAI::setup() {
  // The soldier may have been killed during the second before this call.
  if (IsDead()) return;
  // The health bar takes its first update as set-up and stays hidden, so this call has to come
  // before the first hit for that hit to show.
  if (HealthLocator) HealthLocator->updateBarValue(1);
  // Arms the alert: getAlert does nothing while this is false, and clears it again when it runs.
  canAlertOther = true;
  switch (TypeOfEnemies) {
    case Enemies::Chief:
      // StartAlertedRoutine compares MyName with these exact strings, so a name changed here must
      // change there as well.
      MyName = "Chiefs";
      break;
    case Enemies::Commandor:
      MyName = "Commandors";
      break;
    case Enemies::Soldier:
      MyName = "Soldiers";
      break;
    case Enemies::Ranger:
      MyName = "Rangers";
      break;
    case Enemies::Roof:
      MyName = "RoofTarget";
      break;
    case Enemies::rocketLauncher:
      MyName = "rocketLauncher";
      break;
    case Enemies::Tactical:
      MyName = "Tactical";
      break;
    case Enemies::TacticalExpert:
      MyName = "TacticalExpert";
      break;
    case Enemies::Select:
    case Enemies::CustomCover:
      // These two types keep the MyName authored in the scene; if it matches none of the known
      // names, an alert only writes a log line.
      break;
  }
  if (TypeOfEnemies == Enemies::Tactical || TypeOfEnemies == Enemies::TacticalExpert)
    ReportShortLists();
  StartInitialBehaviour();
}

// Only logs and changes nothing. An AttackDelay with one entry and an empty CoverDelay are
// reported as "AttackDelay, CoverDelay"; the point lists are checked for the Tactical type alone.
void EnemySoldierAI::ReportShortLists() const {
  std::string lists;
  const auto note = [&](bool shorter, const char* name) {
    if (shorter) lists += lists.empty() ? name : std::string(", ") + name;
  };
  note(AttackDelay.size() < 2, "AttackDelay");
  note(CoverDelay.size() < 2, "CoverDelay");
  note(FireTime.size() < 2, "FireTime");
  if (TypeOfEnemies == Enemies::Tactical) {
    note(AlertPoints.empty(), "AlertPoints");
    note(Hide_And_Fire.empty(), "Hide_And_Fire");
    note(Up_Down.empty(), "Up_Down");
    // An empty CoverInOut matters only when isCoverInOut is set.
    note(isCoverInOut && CoverInOut.empty(), "CoverInOut");
  }
  if (!lists.empty())
    Log::Debug("soldier", "{}: shorter than its routine reads: {}", object().Path(), lists);
}

// Runs once, from setup. Poses started here are a first step only; the states that need steady
// upkeep get it from RunStateSwitch on the following frames.
void EnemySoldierAI::StartInitialBehaviour() {
  switch (CurrentBehave) {
    case Behave::STANDING:
      standing();
      break;
    case Behave::AIMING_RANDOM:
      aiming();
      break;
    case Behave::WALKING:
      StartRoutine(_roaming(), "_roaming");
      break;
    case Behave::RUNING:
      runing("Alert");
      break;
    case Behave::AIMING_WALKING:
      aiming();
      walking();
      break;
    case Behave::AIMING_WALKING_PLAYER:
      aimingToPlayer();
      walking();
      break;
    case Behave::AIMING_RUNING:
      aiming();
      runing("Alert");
      break;
    case Behave::AIMING_RUNING_PLAYER:
      aimingToPlayer();
      runing("Alert");
      break;
    case Behave::StandingRoof:
      aiming();
      break;
    default:
      break;  // the other states wait for a routine
  }
}

// ---- the per-frame update --------------------------------------------------------------

void EnemySoldierAI::OnFrame() {
  if (IsDead()) return;
  const float dt = clock().frameTime();
  CountDownFlash(dt);
  FireLoop(dt);
  // A debug control of the desktop build (F8): alerts the squad without a shot.
  if (engine().Service<engine::Input>().ButtonReleased("DebugAlert")) getAlert();
  // Last in the frame, so within this method the state switch has the final word on the pose and
  // on IsShoot.
  RunStateSwitch();
}

bool EnemySoldierAI::IsDead() const {
  // Either sign is enough: the flag set by damageHit, or the animator's own IsDead. A soldier
  // without an animator relies on the flag.
  return dead || (Anim && Anim->GetBool("IsDead"));
}

bool EnemySoldierAI::Arrived() const {
  // A soldier without an agent counts as arrived, so the states that fire on arrival still work
  // for it instead of waiting for a run that cannot happen.
  return !navAgent || navAgent->distanceLeft() <= ARRIVED_WITHIN;
}

void EnemySoldierAI::StopHere() {
  if (navAgent) navAgent->Stop();
  stoped();
}

// Polled, not triggered: a soldier that has arrived goes through the arrival branch again every
// frame until CurrentBehave or its destination changes. Whatever is added to those branches must
// stand being repeated.
void EnemySoldierAI::RunStateSwitch() {
  switch (CurrentBehave) {
    case Behave::AIMING_RANDOM:
      standing();
      break;
    case Behave::AIMING_PLAYER:  // A: hold fire on the run, fire on arrival
      if (!Arrived()) {
        SetBool("IsShoot", false);
      } else {
        // Stopping comes first because stoped lowers IsShoot and recentres the aim angles; called
        // after aimingToPlayer, it would wipe what that had set for them.
        StopHere();
        aimingToPlayer();
      }
      break;
    case Behave::Crouching:
      StandingAimingToPlayer();
      break;
    case Behave::WALKING:  // W: the end of a patrol leg
      if (Arrived()) {
        StopHere();
        // The end of the leg is recorded in this flag; the next walking point is not chosen here.
        IsPlayerWalking = false;
      }
      break;
    case Behave::StandingRoof:
      Standing_Roof_Aiming();
      break;
    case Behave::AggressiveBeh:  // G: fire while moving
      if (Arrived()) StopHere();
      aimingToPlayer();
      break;
    case Behave::TacticalShoot:  // T: hold or fire on the run, fire on arrival
      if (Arrived()) {
        StopHere();
        MoveAndFireWaitNext = false;
        WaitForAttackDelay = false;
        aimingToPlayer();
      } else if (!WaitForAttackDelay) {
        // While WaitForAttackDelay is set, a running soldier is left alone in this state; arrival
        // clears the flag and the aiming starts.
        aimingToPlayer();
      }
      break;
    case Behave::TacticalMove:  // C: the run to cover
      // Lowered on every frame of the state, so a shot pose left from the state before cannot last
      // through the run.
      SetBool("IsShoot", false);
      if (Arrived()) {
        WaitForCoverDelay = false;
        StopHere();
      }
      break;
    case Behave::TacticalMoveAndFire:  // M: move, then fire on arrival
      if (Arrived()) {
        StopHere();
        // Arrival raises this flag here, whereas arrival in TacticalShoot clears it. The aiming
        // below runs in both cases, on the move and on the spot.
        MoveAndFireWaitNext = true;
        WaitForAttackDelay = false;
      }
      aimingToPlayer();
      break;
    default:
      break;
  }
}

// ---- pose and movement -----------------------------------------------------------------

void EnemySoldierAI::ResetAimAngles() {
  // Back to straight ahead within the game's first second, then held there.
  const float t = std::clamp(static_cast<float>(clock().time()), 0.0f, 1.0f);
  // Blends from the last aim value to 0: a valueAimY of 20 gives 15 at 0.25 s and 0 from 1 s on.
  // The stored values themselves stay as they are.
  SetFloat("VerAimAngle", valueAimY + (0 - valueAimY) * t);
  SetFloat("HorAimAngle", valueAimX + (0 - valueAimX) * t);
}

void EnemySoldierAI::standing() {
  if (IsDead()) return;
  stoped();
  const int count = static_cast<int>(StandingAnim.size());
  if (count == 0) return;  // no poses listed: the last one is kept
  if (randomStanding) {
    // The upper bound of the whole-number Range is exclusive, so count never becomes an index.
    SetFloat("StandingPose",
             StandingAnim[static_cast<std::size_t>(engine().random().Range(0, count))]);
  } else if (indexOfStandingAnim >= 0 && indexOfStandingAnim < count) {
    // An index outside the list leaves the pose as it was.
    SetFloat("StandingPose", StandingAnim[static_cast<std::size_t>(indexOfStandingAnim)]);
  }
}

// Halts the agent as well as the animation, so movement needs Resume afterwards; walking and
// RunningAnim both call it. The two stop flags raised here are lowered again by WalkPose and
// RunningAnim.
void EnemySoldierAI::stoped() {
  if (IsDead()) return;
  if (navAgent) navAgent->Stop();
  ResetAimAngles();
  SetFloat("Vertical", 0);
  SetFloat("Horizontal", 0);
  SetFloat("InputMagnitude", 0.5f);
  SetBool("IsShoot", false);
  SetBool("IsStopRU", true);
  SetBool("IsStopLU", true);
}

void EnemySoldierAI::defaultAnim() {
  if (IsDead()) return;
  DefaultPose();
}

// Has no check for death, so it also works on a dead soldier; defaultAnim is the guarded way in.
// Unlike stoped it sets InputMagnitude to 0, resets the standing pose and ends a reload.
void EnemySoldierAI::DefaultPose() {
  if (navAgent) navAgent->Stop();
  ResetAimAngles();
  SetFloat("Vertical", 0);
  SetFloat("Horizontal", 0);
  SetFloat("InputMagnitude", 0);
  SetBool("IsShoot", false);
  SetFloat("StandingPose", 0);
  SetBool("IsReload", false);
}

void EnemySoldierAI::aiming() {
  if (IsDead()) return;
  // A slow sweep with a period of about 6.3 s. With aimingX 30 and aimingY 10, a sine of 1 gives
  // (30, 10), 0 gives (0, 5) and -1 gives (-30, 0), so the vertical angle stays between 0 and
  // aimingY. ResetAimAngles starts from the values stored here.
  const float s = std::sin(static_cast<float>(clock().time()));
  valueAimX = s * aimingX;
  valueAimY = aimingY * (s + 1) / 2;
  SetFloat("VerAimAngle", valueAimY);
  SetFloat("HorAimAngle", valueAimX);
}

// The animator's walk: forward at walking speed, upright, neither stop turn playing.
void EnemySoldierAI::WalkPose() {
  SetFloat("Vertical", _walkSpeedAnim);
  SetFloat("Horizontal", 0);
  SetFloat("InputMagnitude", 1);
  SetFloat("StandingPose", 0);
  SetBool("IsStopRU", false);
  SetBool("IsStopLU", false);
}

void EnemySoldierAI::walking() {
  if (IsDead()) return;
  WalkPose();
  SetBool("isCrouch", false);
  // An earlier stoped may have halted the agent, so it is released before it gets a point.
  if (navAgent) navAgent->Resume();
  SetNavMeshAgentWalkingPoint();
  if (navAgent) navAgent->speed = walkSpeed;
}

void EnemySoldierAI::RunningAnim() {
  SetFloat("StandingPose", 0.1f);
  SetFloat("Vertical", _runSpeedAnim);
  SetFloat("Horizontal", 0);
  SetFloat("InputMagnitude", 1);
  SetBool("IsStopRU", false);
  SetBool("IsStopLU", false);
  // The agent's speed and the animator's are separate fields; runSpeed moves the soldier and
  // _runSpeedAnim picks the animation, so they need tuning together.
  if (navAgent) {
    navAgent->Resume();
    navAgent->speed = runSpeed;
  }
  SetBool("isCrouch", false);
}

// Any name but "Cover" and "Alert" does nothing. The running pose is set inside the two methods,
// and only when a new destination was given, so a repeated call does not restart it.
void EnemySoldierAI::runing(const std::string& Name) {
  if (IsDead()) return;
  if (Name == "Cover")
    SetAgentCoverPoint();
  else if (Name == "Alert")
    SetAgentAlertPoint();
}

namespace {

// The entry under the cursor when the list has one there and the agent is not already
// heading for it; null otherwise (an empty list, a missing point, the same destination).
SceneObject* NewDestination(const engine::NavAgent* agent,
                            const std::vector<Ref<SceneObject>>& points, int cursor) {
  if (!agent || cursor < 0 || cursor >= static_cast<int>(points.size())) return nullptr;
  SceneObject* point = points[static_cast<std::size_t>(cursor)].get();
  if (!point) return nullptr;
  // The comparison is exact: a point that has moved since the agent was sent counts as new. For
  // the callers a null result also means that their cursor stays put.
  if (agent->hasDestination() && agent->destination() == point->transform().position())
    return nullptr;
  return point;
}

int Wrapped(int cursor, const std::vector<Ref<SceneObject>>& points) {
  // With three points the cursor goes 0, 1, 2, 0; with one point or none the result is 0.
  return cursor + 1 >= static_cast<int>(points.size()) ? 0 : cursor + 1;
}

bool AtLast(int cursor, const std::vector<Ref<SceneObject>>& points) {
  // Also true for an empty list.
  return cursor + 1 >= static_cast<int>(points.size());
}

}  // namespace

void EnemySoldierAI::SetNavMeshAgentWalkingPoint() {
  SceneObject* point = NewDestination(navAgent.get(), WalkingPoints, walkingIndex);
  if (!point) return;
  // A point is returned only when there is an agent, so navAgent needs no check of its own here.
  // The cursor then moves on at once and names the next point, not the one being walked to.
  navAgent->MoveTo(point->transform().position());
  walkingIndex = Wrapped(walkingIndex, WalkingPoints);
}

// Gives the agent a destination only; pose, speed and Resume are left to the caller.
void EnemySoldierAI::SetNavMoveWhileFire() {
  SceneObject* point = NewDestination(navAgent.get(), MoveWhileFire, MoveWhileFireIndex);
  if (!point) return;
  navAgent->MoveTo(point->transform().position());
  MoveWhileFireIndex = Wrapped(MoveWhileFireIndex, MoveWhileFire);
}

void EnemySoldierAI::SetAgentAlertPoint() {
  // Without PingPong the alert points are run through once; then the soldier keeps its place.
  if (canCrouch) return;
  SceneObject* point = NewDestination(navAgent.get(), AlertPoints, runningIndex);
  if (!point) return;
  navAgent->MoveTo(point->transform().position());
  RunningAnim();
  // Without PingPong, three points are sent in the order 0, 1, 2. canCrouch is set when the run to
  // the last one is ordered, not when it ends, and from then on this method returns at its first
  // line.
  if (PingPong)
    runningIndex = Wrapped(runningIndex, AlertPoints);
  else if (AtLast(runningIndex, AlertPoints))
    canCrouch = true;
  else
    ++runningIndex;
}

void EnemySoldierAI::SetAgentCoverPoint() {
  SceneObject* point = NewDestination(navAgent.get(), CoverPoints, CurrentCoverPoint);
  if (!point) return;
  navAgent->MoveTo(point->transform().position());
  RunningAnim();
  isGoToCover = true;
  // Without PingPong the cursor stays on the last cover point, so the soldier can be sent back
  // there after it has been given another destination.
  if (PingPong)
    CurrentCoverPoint = Wrapped(CurrentCoverPoint, CoverPoints);
  else if (!AtLast(CurrentCoverPoint, CoverPoints))
    ++CurrentCoverPoint;
}

// ---- alert and damage ------------------------------------------------------------------

void EnemySoldierAI::getAlert() {
  // This flag also ends the spread of the alert: a soldier that has been alerted neither reacts
  // again nor wakes the others when it is hit.
  if (!canAlertOther || IsDead()) return;
  CancelCalls("AlerfSoundWithDelay");
  // A random delay of up to three seconds spreads the shouts of a squad that is alerted all at
  // once.
  CallLater("AlerfSoundWithDelay", engine().random().Range(0.0f, 3.0f));
  // Must come before the new routine starts: it ends the patrol, which would otherwise go on
  // steering the same agent, and called later it would stop the alerted routine too.
  StopAllRoutines();
  canAlertOther = false;  // each soldier is alerted once
  StartAlertedRoutine();
}

// The choice goes by MyName and not by TypeOfEnemies, so it depends on setup having run. Rangers
// and roof soldiers share one routine.
void EnemySoldierAI::StartAlertedRoutine() {
  if (MyName == "Chiefs")
    StartRoutine(_reload_and_shoot(), "_reload_and_shoot");
  else if (MyName == "Soldiers")
    StartRoutine(_roaming_standing_shooting(), "_roaming_standing_shooting");
  else if (MyName == "Rangers" || MyName == "RoofTarget")
    StartRoutine(_standing_shooting(), "_standing_shooting");
  else if (MyName == "rocketLauncher")
    StartRoutine(RocketLauncherBehaviour(), "RocketLauncherBehaviour");
  else if (MyName == "Commandors")
    StartRoutine(AggressiveBehaviour(), "AggressiveBehaviour");
  else if (MyName == "Tactical")
    StartRoutine(TacticalEnemyBehaviour(), "TacticalEnemyBehaviour");
  else if (MyName == "TacticalExpert")
    StartRoutine(TacticalExpertStatic(), "TacticalExpertStatic");
  else
    Log::Debug("soldier", "{} ({}) has no alerted routine", object().Path(),
               MyName.empty() ? "no type name" : MyName);
}

void EnemySoldierAI::AlerfSoundWithDelay() {
  PlayRandomOnVoice(AlertSounds);
}

void EnemySoldierAI::damageHit(float damage, glm::vec3 attackDir, glm::vec3 attackerPos,
                               Transform* /*attacker*/, bool /*isPlayer*/, bool /*isExplosion*/,
                               bool isHeadShot) {
  // A dead soldier's body takes no more hits: no second kill report, no alert from a corpse.
  if (dead) return;
  GetAlert = false;
  SetTrigger("HitTrg");
  PlayRandomOnVoice(HitSound);
  Health -= damage;
  // With a full health of 100, a hit of 30 on an unhurt soldier gives 0.7.
  if (HealthLocator) HealthLocator->updateBarValue(Health / totalhealth);
  // Placed before the test for death, so a soldier killed by a single hit still wakes the squad.
  // The search covers this soldier as well, and its own getAlert clears canAlertOther, which keeps
  // later hits from searching again.
  if (canAlertOther)
    for (EnemySoldierAI* soldier : engine().FindAll<EnemySoldierAI>())
      if (soldier->activeAndEnabled()) soldier->getAlert();
  if (Health > 0) return;
  // Drops the overshoot: a hit of 50 on 20 health leaves 0, not -30.
  Health = 0;
  if (HealthLocator) HealthLocator->DestroyHealthBar();
  // Set before the kill is reported, so a further hit that arrives during the report or in Dead
  // returns at the top and cannot count the kill twice.
  dead = true;
  // Stored before Dead is called, so the direction and origin of the last blow are already in the
  // fields by then.
  attackDir2 = attackDir;
  attackerPos2 = attackerPos;
  if (!session::EnemyKilled(transform()))
    Log::Debug("soldier", "{} died with no level to report to", object().Path());
  if (isHeadShot) session::HeadShot();
  Dead();
}

// ---- small helpers ---------------------------------------------------------------------

void EnemySoldierAI::SetFloat(const char* name, float value) {
  // The check for a missing animator sits in these helpers, so the pose methods can call them
  // without one.
  if (Anim) Anim->SetFloat(name, value);
}

void EnemySoldierAI::SetBool(const char* name, bool value) {
  if (Anim) Anim->SetBool(name, value);
}

void EnemySoldierAI::SetTrigger(const char* name) {
  if (Anim) Anim->SetTrigger(name);
}

// All voice clips share one source, so a new one takes the place of the clip set before. An empty
// list leaves the source untouched.
void EnemySoldierAI::PlayRandomOnVoice(const std::vector<std::string>& clips) {
  if (clips.empty() || !audioSouce) return;
  const int pick = engine().random().Range(0, static_cast<int>(clips.size()));
  audioSouce->clip = clips[static_cast<std::size_t>(pick)];
  audioSouce->Play();
}

void EnemySoldierAI::ReloadSoundIfQuiet() {
  // Does not cut off a shout or a cry of pain that is still playing.
  if (audioSouce && !audioSouce->playing()) PlayRandomOnVoice(ReloadSound);
}

float EnemySoldierAI::WholeSeconds(int from, int to) {
  // The added 1 makes the upper end reachable: from 1 to 3 gives 1, 2 or 3.
  return static_cast<float>(engine().random().Range(from, to + 1));
}

// No entry means no wait and one entry a fixed wait. With two, the second is excluded, unlike in
// WholeSeconds: {2, 5} gives 2, 3 or 4. Further entries are ignored.
float EnemySoldierAI::RangeSeconds(const std::vector<int>& range) {
  if (range.empty()) return 0;
  if (range.size() == 1) return static_cast<float>(range[0]);
  return static_cast<float>(engine().random().Range(range[0], range[1]));
}

QM_REGISTER_COMPONENT(EnemySoldierAI)

}  // namespace qm::game
