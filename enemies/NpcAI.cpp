/*
 * Drives a walking, shooting character through routines that wait between steps. SpawnNPC chooses
 * the main loop: StandWatch, Patrol, or AttackTarget for a hunter. The first two look around with
 * CanSeeTarget, ask the registry for a target while nothing alerts them, and await AttackTarget,
 * which chases, turns and awaits Shoot until the target is lost. They share target, timeout,
 * speedAmt and attackFinished, the last of which blocks travel while a shot runs. CommandNPC and
 * GoToPosition do not steer the agent along a path; they change flags and the post that the loops
 * read on a later pass.
 */
#include "enemies/NpcAI.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/geometric.hpp>

#include "common/NpcPlayerLink.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NpcAttack.h"
#include "enemies/NpcRegistry.h"
#include "enemies/WaypointGroup.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Clock.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/SkinnedMeshView.h"

namespace qm::game {

namespace {

// Bit for bit: -0 for 0 is another input (it can lead elsewhere through a division).
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr float AGENT_ACCELERATION = 60;  // metres per second²
constexpr float VOICE_MAX_DISTANCE = 10;  // metres
constexpr float SPAWN_DELAY = 1;          // seconds from enable to "innn"
constexpr float RECENT_HIT = 6;           // seconds a hit keeps the NPC alert
constexpr float SEARCH_TIME = 6;          // seconds a target is sought after it was last sensed
constexpr float YAW_SPEED = 180;          // degrees per second of the model's yaw
constexpr float SIGHT_SETTLE = 1;         // seconds after SpawnNPC before the first look
constexpr float HEARING_SETTLE = 2.5f;    // seconds after the player's drop before gunfire counts
constexpr float GUNFIRE_HEARD = 2;        // seconds a shot stays audible
constexpr float LEAN_NEAR = 2;            // metres within which a lean is not looked past
constexpr float LEAN_SEEN = 0.1f;         // lean amount that shows the lean point
constexpr float BEHIND_DOT = -0.45f;      // below this the player is behind an unaware NPC
constexpr float COMMAND_LOCK = 0.5f;      // seconds between use commands; also a quick series
constexpr float TURN_DONE = 1e-4f;        // metres of horizontal direction that end a turn
// Speak draws a pitch between this and 1, so a repeated line does not sound quite the same.
constexpr float VOICE_PITCH_LOW = 0.94f;
constexpr float ATTACK_TURN_SPEED = 20;   // turns onto a target within shooting range
constexpr float COMMAND_TURN_SPEED = 10;  // turns to the player who gave an order
constexpr float TURN_TIME = 2;            // seconds a turn may take

// Builds a fully positional source that fades linearly up to its maximum distance and ignores
// doppler, effects and reverb zones. playOnEnable is off, so adding it makes no sound.
engine::SoundSource& MakeVoice(SceneObject& object, float volume) {
  auto& source = object.Add<engine::SoundSource>();
  source.playOnEnable = false;
  source.volume = volume;
  source.positionalBlend = 1;
  source.pitch = 1;
  source.dopplerAmount = 0;
  source.bypassEffects = source.bypassListenerEffects = source.bypassReverbZones = true;
  source.maxDistance = VOICE_MAX_DISTANCE;
  source.rollOff = engine::RollOff::Linear;
  return source;
}

}  // namespace

void NpcAI::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("spawned", spawned);
  v.Field("weaponObj", weaponObj);
  v.Field("objectWithAnims", objectWithAnims);
  v.Field("animSpeed", animSpeed);
  v.Field("recycleNpcObjOnDeath", recycleNpcObjOnDeath);
  v.Field("randomSpawnChance", randomSpawnChance);
  v.Field("runSpeed", runSpeed);
  v.Field("walkSpeed", walkSpeed);
  v.Field("walkAnimSpeed", walkAnimSpeed);
  v.Field("runAnimSpeed", runAnimSpeed);
  v.Field("speedAmt", speedAmt);
  v.Field("idleYaw", idleYaw);
  v.Field("movingYaw", movingYaw);
  v.Field("factionNum", factionNum);
  v.Field("ignoreFriendlyFire", ignoreFriendlyFire);
  v.Field("playerAttacked", playerAttacked);
  v.Field("huntPlayer", huntPlayer);
  v.Field("patrolOnce", patrolOnce);
  v.Field("walkOnPatrol", walkOnPatrol);
  v.Field("waypointGroup", waypointGroup);
  v.Field("firstWaypoint", firstWaypoint);
  v.Field("standWatch", standWatch);
  v.Field("followPlayer", followPlayer);
  v.Field("followOnUse", followOnUse);
  v.Field("leadPlayer", leadPlayer);
  v.Field("orderedMove", orderedMove);
  v.Field("playerFollow", playerFollow);
  v.Field("pickNextDestDist", pickNextDestDist);
  v.Field("vocalVol", vocalVol);
  v.Field("stayFx1", stayFx1);
  v.Field("stayFx2", stayFx2);
  v.Field("followFx1", followFx1);
  v.Field("followFx2", followFx2);
  v.Field("moveToFx1", moveToFx1);
  v.Field("moveToFx2", moveToFx2);
  v.Field("jokeFx", jokeFx);
  v.Field("jokeFx2", jokeFx2);
  v.Field("jokeActivate", jokeActivate);
  v.Field("tauntSnds", tauntSnds);
  v.Field("cancelAttackTaunt", cancelAttackTaunt);
  v.Field("tauntDelay", tauntDelay);
  v.Field("tauntChance", tauntChance);
  v.Field("tauntVol", tauntVol);
  v.Field("alertSnds", alertSnds);
  v.Field("alertVol", alertVol);
  v.Field("footSteps", footSteps);
  v.Field("footStepVol", footStepVol);
  v.Field("walkStepTime", walkStepTime);
  v.Field("runStepTime", runStepTime);
  v.Field("shootRange", shootRange);
  v.Field("attackRange", attackRange);
  v.Field("listenRange", listenRange);
  v.Field("shotDuration", shotDuration);
  v.Field("shootAnimSpeed", shootAnimSpeed);
  // OnEnabled overwrites this with attackRange, so a loaded value lasts only until then.
  v.Field("attackRangeAmt", attackRangeAmt);
  v.Field("sneakRangeMod", sneakRangeMod);
  v.Field("shootAngle", shootAngle);
  v.Field("delayShootTime", delayShootTime);
  v.Field("randShotDelay", randShotDelay);
  v.Field("eyeHeight", eyeHeight);
  v.Field("drawDebugGizmos", drawDebugGizmos);
  v.Field("target", target);
  v.Field("targetRadius", targetRadius);
  v.Field("damaged", damaged);
}

void NpcAI::DescribeMethods(MethodTable& m) {
  m.Method("SpawnNPC", &NpcAI::SpawnNPC);
  // OnEnabled schedules this method by the same string, so the two must match.
  m.Method("innn", &NpcAI::innn);
  m.Method("CommandNPC", &NpcAI::CommandNPC);
  m.Method("ChangeFaction", &NpcAI::ChangeFaction);
  m.Method("InitializeAnim", &NpcAI::InitializeAnim);
  m.Routine("PlayFootSteps", &NpcAI::PlayFootSteps);
  m.Routine("UpdateModelYaw", &NpcAI::UpdateModelYaw);
  m.Routine("StandWatch", &NpcAI::StandWatch);
  m.Routine("Patrol", &NpcAI::Patrol);
  m.Routine("AttackTarget", &NpcAI::AttackTarget);
  m.Routine("Shoot", &NpcAI::Shoot);
}

// ---- set-up ------------------------------------------------------------------------------

void NpcAI::OnEnabled() {
  myTransform = &object();
  upVec = {0, 1, 0};
  startPosition = transform().position();
  timeout = 0;
  // Puts the last hit outside the RECENT_HIT window: at time 0, -16 + 6 = -10 has already passed,
  // so a fresh NPC does not count as recently hit.
  attackedTime = -16;
  if (!jokeFx.empty()) {
    double length = 0;
    if (const engine::SoundClip* clip = engine().Service<engine::VoiceMixer>().clips().Find(jokeFx))
      length = clip->lengthSeconds;
    // Backdated so that JokePlaying starts out false: a 4 s clip gives -8, and -8 + 4 = -4 lies
    // before the clock's zero.
    jokePlaying = -2 * length;
  }
  // The colliders are gathered anew below, so IgnorePlayerCapsule has to pair them with the
  // player's capsule again.
  collisionState = false;
  // The voices are made once; a later enable finds them.
  if (!footstepsFx) footstepsFx = &MakeVoice(object(), footStepVol);
  if (!vocalFx) vocalFx = &MakeVoice(object(), vocalVol);
  searchMask = layer::AsField(layer::NPC_SEARCH_MASK);
  if (!objectWithAnims) objectWithAnims = &object();
  AnimatorComponent = objectWithAnims->Get<engine::Animator>();
  FindPlayer();
  NPCAttackComponent = Get<NpcAttack>();
  CharacterDamageComponent = Get<CharacterDamage>();
  agent = Get<engine::NavAgent>();
  if (agent) {
    agent->speed = runSpeed;
    agent->acceleration = AGENT_ACCELERATION;
  }
  colliders.clear();
  for (engine::Collider* collider : object().GetAllInChildren<engine::Collider>(true))
    colliders.emplace_back(collider);
  attackRangeAmt = attackRange;
  SetAnimState(0);
  CallLater("innn", SPAWN_DELAY);
}

// Every reference to the player is renewed together. OnStart repeats the call made on enabling,
// which picks up a player that appeared in between.
void NpcAI::FindPlayer() {
  SceneObject* player = NpcPlayerLink::Player(engine());
  playerObj = player;
  playerTransform = player;
  FPSWalker = NpcPlayerLink::Motor(player);
  PlayerWeaponsComponent = NpcPlayerLink::Weapons(engine(), player);
}

void NpcAI::OnStart() {
  NPCMgrObj = engine().FindByName("NPC Manager");
  NPCRegistryComponent = NPCMgrObj ? NPCMgrObj->Get<NpcRegistry>() : nullptr;
  if (NPCRegistryComponent) {
    NPCRegistryComponent->Npcs.emplace_back(this);
  } else {
    Log::Debug("npc", "{}: no NpcRegistry on an \"NPC Manager\" object", object().Path());
  }
  FindPlayer();
  // A chance of 0.25 removes the NPC on a draw of 0.6 and keeps it on 0.1. It has already joined
  // the registry's list by now, so it is taken out before the object is destroyed.
  if (engine().random().Value() > randomSpawnChance) {
    if (NPCRegistryComponent) NPCRegistryComponent->UnregisterNPC(this);
    Destroy(&object());
  }
}

// The timed start after enabling. With spawned already set it does nothing, and the NPC waits for
// some other call of SpawnNPC, which does not set the flag itself.
void NpcAI::innn() {
  if (!spawned) SpawnNPC();
}

// Starts the behaviour over: every routine stops, then one main loop starts beside the footstep
// and yaw loops. Without an agent on the mesh nothing is started again. StandWatch and Patrol also
// come here when huntPlayer is switched on.
void NpcAI::SpawnNPC() {
  StopAllRoutines();
  // An NPC made this frame (by a spawner) takes its place on the mesh at once.
  if (!agent || !(agent->onMesh() || agent->JoinNow())) {
    Log::Debug("npc", "{} is not on the navigation mesh; it stands", object().Path());
    return;
  }
  spawnTime = clock().time();
  StartRoutine(PlayFootSteps(), "PlayFootSteps");
  // When the model is the NPC's own object there is no separate transform to yaw, and a yaw loop
  // would fight the turns made by RotateTowards.
  if (objectWithAnims && objectWithAnims.get() != &object())
    StartRoutine(UpdateModelYaw(), "UpdateModelYaw");
  if (huntPlayer) {
    // Faction 2 passes the test in CanSeeTarget that keeps faction 1 from sensing the player until
    // playerAttacked is set.
    factionNum = 2;
    target = playerObj;
    SceneObject* player = playerObj.get();
    // The aim point lies a quarter of the capsule's height above the player's position: 0.45 m for
    // a 1.8 m capsule.
    targetEyeHeight = NpcPlayerLink::CapsuleHeight(player) * 0.25f;
    if (player) {
      lastVisibleTargetPosition =
          player->transform().position() + player->transform().up() * targetEyeHeight;
    }
    StartRoutine(AttackTarget(), "AttackTarget");
    speedAmt = runSpeed;
    if (player) TravelToPoint(player->transform().position());
    return;
  }
  // firstWaypoint counts from 1: the value 1 gives index 0, while 0 gives -1, which fails the
  // range test and leads to standing watch.
  int index = firstWaypoint - 1;
  bool hasWaypoint = waypointGroup && index >= 0 &&
                     index < static_cast<int>(waypointGroup->wayPoints.size()) &&
                     waypointGroup->wayPoints[static_cast<std::size_t>(index)];
  if (standWatch || !hasWaypoint) {
    if (!standWatch && waypointGroup)
      Log::Debug("npc", "{}: waypoint {} is not in {} ({} waypoints); it stands watch",
                 object().Path(), firstWaypoint, waypointGroup->object().Path(),
                 waypointGroup->wayPoints.size());
    TravelToPoint(startPosition);
    StartRoutine(StandWatch(), "StandWatch");
    return;
  }
  curWayPoint = waypointGroup->wayPoints[static_cast<std::size_t>(index)];
  speedAmt = runSpeed;
  // startPosition is the post StandWatch returns to, so if Patrol hands over early the NPC holds
  // the first waypoint and not the place where it was enabled.
  startPosition = curWayPoint->transform().position();
  TravelToPoint(startPosition);
  StartRoutine(Patrol(), "Patrol");
}

// ---- movement ----------------------------------------------------------------------------

void NpcAI::SetAnimState(int state) {
  if (AnimatorComponent) AnimatorComponent->SetInt("AnimState", state);
}

void NpcAI::TravelToPoint(glm::vec3 position) {
  if (!attackFinished || !agent) return;  // never during a shot
  // The destination and Resume come before SetSpeed, because SetSpeed shows walking or running
  // only for an agent that has a destination and is not stopped. In the other order the NPC could
  // glide along in its idle pose.
  agent->MoveTo(position);
  agent->Resume();
  agent->speed = speedAmt;
  SetSpeed(speedAmt);
}

// Chooses the animation and the step rhythm for a speed; the agent's own speed is left to the
// caller. With walkSpeed 2, a speed of 5 gives the run state 2, exactly 2 still gives the walk
// state 1, and 0 or no active path ends in the last branch.
void NpcAI::SetSpeed(float speed) {
  bool hasPath = agent && agent->hasDestination() && !agent->stopped();
  if (speed > walkSpeed && hasPath) {
    SetAnimState(2);
    stepInterval = runStepTime;
  } else if (speed > 0 && hasPath) {
    SetAnimState(1);
    stepInterval = walkStepTime;
  } else {
    // A negative interval silences PlayFootSteps and makes UpdateModelYaw turn the model to
    // idleYaw.
    stepInterval = -1;
    // While a shot runs, and until attackTime has passed, the state set by Shoot is not replaced
    // with idle.
    if (attackFinished && attackTime < clock().time()) SetAnimState(0);
  }
}

// Stopping leaves speedAmt as it was: a follower that stopped near the player sets off again at
// the speed it last had until its run has cooled down.
void NpcAI::StopMoving() {
  if (agent) agent->Stop();
  SetSpeed(0);
  if (attackFinished && attackTime < clock().time()) SetAnimState(0);
}

// The lean point counts as the player, since SensePlayer can move target from one to the other.
bool NpcAI::TargetIsPlayer() const {
  SceneObject* t = target.get();
  return t && (t == playerObj.get() || t == NpcPlayerLink::LeanPoint(playerObj.get()));
}

// Any target but the player needs a brain that is enabled and sits on that very object, so a brain
// left over from an earlier target does not make a new one valid.
bool NpcAI::TargetIsValid() const {
  if (!target) return false;
  if (TargetIsPlayer()) return true;
  NpcAI* brain = TargetAIComponent.get();
  return brain && brain->enabled() && &brain->object() == target.get();
}

// Runs to where the target is now; the position passed in is not used. An invalid target sets
// timeout to 0, which lets AttackTarget give up. A hunter is left alone because AttackTarget
// already sends it to the player on each pass.
void NpcAI::SearchTarget(glm::vec3 /*position*/) {
  if (!attackFinished) return;
  if (!TargetIsValid()) {
    timeout = 0;
    damaged = false;
    return;
  }
  if (huntPlayer) return;
  speedAmt = runSpeed;
  TravelToPoint(target->transform().position());
}

glm::vec3 NpcAI::Eye() const {
  return transform().position() + upVec * eyeHeight;
}

// targetEyeHeight belongs to the current target, a quarter of the capsule for the player and 0 for
// the lean point, so this suits the target and not just any object.
glm::vec3 NpcAI::AimPointOf(const SceneObject& object) const {
  return object.transform().position() + object.transform().up() * targetEyeHeight;
}

// Updates the target from the player's gunfire and leaning. The result is true only when a shot
// has just been heard, which ends the pass of CanSeeTarget before its sight test; a change between
// player and lean point still returns false.
bool NpcAI::SensePlayer(double now) {
  SceneObject* player = playerObj.get();
  if (!player || !NpcPlayerLink::Capsule(player)) return false;
  SceneObject* lean = NpcPlayerLink::LeanPoint(player);
  float quarterHeight = NpcPlayerLink::CapsuleHeight(player) * 0.25f;
  float distance = glm::distance(
      Eye(), player->transform().position() + player->transform().up() * quarterHeight);
  bool targetIsLean = lean && target.get() == lean;
  bool targetIsPlayerSide = !target || target.get() == player || targetIsLean;
  double dropTime = NpcPlayerLink::DropTime(FPSWalker);
  // Gunfire counts once until heardPlayer is cleared, and not while another NPC is the target. A
  // player who dropped in at time 10 can be heard only after 12.5.
  if (!heardPlayer && !huntPlayer && now > dropTime + HEARING_SETTLE && distance < listenRange &&
      targetIsPlayerSide && PlayerWeaponsComponent) {
    WeaponBehaviorComponent = NpcPlayerLink::CurrentWeapon(PlayerWeaponsComponent);
    if (NpcPlayerLink::HeardFiring(WeaponBehaviorComponent, now, GUNFIRE_HEARD)) {
      if (targetIsLean) {
        targetEyeHeight = 0;
        pursueTarget = true;
      } else {
        target = player;
        TargetAIComponent.Reset();
        targetEyeHeight = quarterHeight;
      }
      timeout = now + SEARCH_TIME;
      heardPlayer = true;
      return true;
    }
  }
  if (huntPlayer) {
    target = player;
    TargetAIComponent.Reset();
    targetEyeHeight = quarterHeight;
  }
  if (distance < attackRangeAmt) {
    float leanAmount = NpcPlayerLink::LeanAmount(FPSWalker);
    bool recentlyHit = attackedTime + RECENT_HIT > now;
    // Only an NPC already alerted by a hit or a sound aims at the lean point. At 5 m a lean of 0.3
    // moves the target there and 0.05 moves it back to the body; exactly on a limit the target
    // stays as it is, unless the other limit decides.
    if (distance > LEAN_NEAR && leanAmount > LEAN_SEEN && target.get() == player && lean &&
        (recentlyHit || heardPlayer)) {
      target = lean;
      targetEyeHeight = 0;
    } else if ((distance < LEAN_NEAR || leanAmount < LEAN_SEEN) && targetIsLean) {
      target = player;
      targetEyeHeight = quarterHeight;
    }
  }
  return false;
}

// Reads the stored hits in order, so it relies on the nearest coming first: own collider, wall,
// player gives false because the wall is met before the player. The target must be set when this
// is called.
bool NpcAI::RayReachesTarget() {
  Transform& self = transform();
  Transform& seen = target->transform();
  for (const engine::QueryHit& hit : hits) {
    if (!hit.object) continue;
    Transform& part = hit.object->transform();
    if (part.IsChildOf(self)) continue;  // its own body
    if (part.IsChildOf(seen)) {
      attackHit = hit;
      return true;
    }
    sightBlocked = true;  // the nearest thing in between
    return false;
  }
  return true;  // nothing at all in the way: a clear view
}

// Works out targetVisible for this pass. It may also replace or drop the target, so a caller has
// to test target again afterwards, as AttackTarget does.
void NpcAI::CanSeeTarget() {
  double now = clock().time();
  if (now < spawnTime + SIGHT_SETTLE) return;
  NpcAI* targetBrain = TargetAIComponent.get();
  // A target is gone once it is hidden or its brain is disabled. A brain with no target beside it,
  // as ChangeFaction can leave behind, is cleared by the same branch.
  bool targetGone =
      (target && !target->shownInScene()) ||
      (targetBrain && target.get() == &targetBrain->object() && !targetBrain->enabled());
  if (targetGone || (!target && targetBrain)) {
    target.Reset();
    TargetAIComponent.Reset();
    targetVisible = false;
    heardTarget = false;
    return;
  }
  // A heard shot ends the pass here, and targetVisible keeps the value of the pass before.
  if ((factionNum != 1 || playerAttacked) && SensePlayer(now)) return;
  if (!TargetIsValid()) {
    targetVisible = false;
    return;
  }
  glm::vec3 eye = Eye();
  targetPos = AimPointOf(*target);
  glm::vec3 toTarget = targetPos - eye;
  targetDistance = glm::length(toTarget);
  if (targetDistance > attackRangeAmt) {
    sightBlocked = true;
    targetVisible = false;
    return;
  }
  if (targetDistance <= 0) {
    // The aim point is at the eye: seen, with no direction to look along.
    targetDirection = glm::vec3(0);
    hits.clear();
    sightBlocked = playerIsBehind = false;
    pursueTarget = target.get() == NpcPlayerLink::LeanPoint(playerObj.get());
    targetVisible = true;
    return;
  }
  // The branch above has dealt with a distance of zero, so this division is defined and gives a
  // unit vector for the dot product below.
  targetDirection = toTarget / targetDistance;
  hits = engine().Service<engine::PhysicsWorld>().RaycastMany(
      eye, targetDirection, targetDistance, static_cast<std::uint32_t>(searchMask));
  sightBlocked = false;
  // The player can go unnoticed from behind only while this NPC is no hunter, has no search
  // running, was not hit in the last 6 s and has heard no shot, and while the player is not
  // sprinting.
  bool unaware = !huntPlayer && timeout < now && attackedTime + RECENT_HIT <= now &&
                 target.get() == playerObj.get() && !heardPlayer &&
                 !NpcPlayerLink::Sprinting(playerObj.get());
  // A dot product of -0.45 is about 117 degrees away from the facing, so the blind area reaches
  // about 63 degrees to either side of straight behind.
  if (unaware && glm::dot(targetDirection, transform().forward()) < BEHIND_DOT) {
    sightBlocked = playerIsBehind = true;
    targetVisible = false;
    return;
  }
  playerIsBehind = false;
  if (RayReachesTarget()) {
    // Set for a visible lean point and cleared for any other visible target; AttackTarget then
    // takes its aim from the lean point.
    pursueTarget = target.get() == NpcPlayerLink::LeanPoint(playerObj.get());
    targetVisible = true;
    lastVisibleTime = now;
    return;
  }
  // A target NPC out of sight can still be heard. Its attackTime is set 2 s ahead when it fires,
  // so a value beyond now means it shot within the last two seconds; inside listenRange that
  // prolongs the search by 6 s.
  if (targetBrain && !huntPlayer && targetBrain->attackTime > now &&
      glm::distance(transform().position(), target->transform().position()) < listenRange) {
    timeout = now + SEARCH_TIME;
    heardTarget = true;
  }
  targetVisible = false;
}

// Walks the route to its end and back: with four points the indexes run 0, 1, 2, 3, 2, 1, 0, 1.
// countBackwards keeps the direction between calls. Without a group, or with fewer than two
// points, the current waypoint is returned.
SceneObject* NpcAI::PickNextWaypoint(SceneObject* current, int index) {
  if (!waypointGroup) return current;
  const auto& points = waypointGroup->wayPoints;
  int count = static_cast<int>(points.size());
  if (count < 2) return current;
  int next;
  if (!countBackwards) {
    if (index >= count - 1) {
      countBackwards = true;
      next = index - 1;
    } else {
      next = index + 1;
    }
  } else {
    if (index <= 0) {
      countBackwards = false;
      next = 1;
    } else {
      next = index - 1;
    }
  }
  next = std::clamp(next, 0, count - 1);
  return points[static_cast<std::size_t>(next)].get();
}

// Records an order without moving: startPosition becomes the post to which StandWatch heads on a
// later pass. With runToPos it runs there even while followPlayer is set; Patrol obeys only with
// runToPos and while not following. cancelRotate ends a turn in progress.
void NpcAI::GoToPosition(glm::vec3 position, bool runToPos) {
  orderedMove = runToPos;
  cancelRotate = true;
  startPosition = position;
}

void NpcAI::Speak(const std::string& clip, float volume) {
  if (clip.empty() || !vocalFx) return;
  // Alerts, taunts and answers share this one source at different volumes, so the volume is set
  // for each line.
  vocalFx->volume = volume;
  vocalFx->pitch = engine().random().Range(VOICE_PITCH_LOW, 1.0f);
  vocalFx->positionalBlend = 1;
  vocalFx->PlayOnce(clip, 1);
}

void NpcAI::SpeakOneOf(const std::vector<std::string>& clips, float volume) {
  if (clips.empty()) return;
  // The integer Range has to leave out its upper bound, or the index could lie one past the end;
  // the empty list was turned away above.
  Speak(clips[static_cast<std::size_t>(engine().random().Range(0, int(clips.size())))], volume);
}

// If one clip is empty the other is returned, and if both are, the empty string, which Speak
// ignores. The result refers to one of the arguments, so they must outlive its use.
const std::string& NpcAI::OneOfPair(const std::string& first, const std::string& second) {
  if (first.empty() || second.empty()) return first.empty() ? second : first;
  return engine().random().Value() > 0.5f ? first : second;
}

// A 4 s clip begun at time 20 counts as playing until 24; a clip that is not found has length 0
// and so is already over.
bool NpcAI::JokePlaying(double now) const {
  if (jokeFx.empty()) return false;
  const engine::SoundClip* clip = engine().Service<engine::VoiceMixer>().clips().Find(jokeFx);
  return now < jokePlaying + (clip ? clip->lengthSeconds : 0);
}

// Switches a faction 1 NPC between following and staying, at most once in COMMAND_LOCK seconds.
// CountJoke runs even for a use inside the lock, because quick repeats are what it counts.
void NpcAI::CommandNPC() {
  if (factionNum != 1 || !followOnUse) return;
  double now = clock().time();
  if (now >= commandedTime + COMMAND_LOCK) {
    orderedMove = false;
    // Cleared before the turn starts, since RotateTowards leaves its loop at once if it finds the
    // flag still set by an earlier GoToPosition.
    cancelRotate = false;
    commandedTime = now;
    if (attackFinished && !turning && playerObj) {
      StopRoutine("RotateTowards");
      StartRoutine(
          RotateTowards(playerObj->transform().position(), COMMAND_TURN_SPEED, TURN_TIME, false),
          "RotateTowards");
    }
    bool canAnswer = !JokePlaying(now);
    if (followPlayer) {
      if (canAnswer) Speak(OneOfPair(stayFx1, stayFx2), vocalVol);
      // The present spot becomes the post; otherwise StandWatch would walk the NPC back to its old
      // one as soon as it stopped following.
      startPosition = transform().position();
      followPlayer = false;
    } else {
      if (canAnswer) Speak(OneOfPair(followFx1, followFx2), vocalVol);
      followPlayer = true;
    }
  }
  CountJoke(now);
}

// Quick uses in a row (each within 0.5 s of the one before) are counted; past jokeActivate of
// them the NPC tells a joke. A slower use breaks the series.
void NpcAI::CountJoke(double now) {
  if (jokeFx.empty()) return;
  // The slow use only ends the series and is not counted, so the next one starts again at 1.
  if (jokeCount > 0 && now >= talkedTime + COMMAND_LOCK) {
    jokeCount = 0;
    return;
  }
  ++jokeCount;
  talkedTime = now;
  // With jokeActivate 3, the fourth quick use tells the joke.
  if (jokeCount <= jokeActivate) return;
  bool second = !jokeFx2.empty() && engine().random().Value() > 0.5f;
  Speak(second ? jokeFx2 : jokeFx, vocalVol);
  jokePlaying = now;
  jokeCount = 0;
}

// A target chosen under the old faction may no longer be an enemy, so it is dropped and the loops
// look for a new one.
void NpcAI::ChangeFaction(int factionChange) {
  target.Reset();
  factionNum = factionChange;
}

void NpcAI::SetAttributes(SceneObject* soldier, const engine::Material& mat) {
  QM_FAIL_IF(!soldier, "npc", "{}: SetAttributes with no model", object().Path());
  objectWithAnims = soldier;
  if (auto* skin = soldier->GetInChildren<engine::SkinnedMeshView>(true)) {
    // Only the first material is replaced; a model with several keeps the rest.
    if (skin->materials.empty())
      skin->materials.push_back(mat);
    else
      skin->materials.front() = mat;
  }
  soldier->SetShown(true);
  // Enabling comes last, because OnEnabled takes the animator from objectWithAnims and would fall
  // back to the NPC's own object if no model were set.
  SetEnabled(true);
}

// animInit is true after the first call and false after each later one; animInitialized remembers
// that the first has happened.
void NpcAI::InitializeAnim() {
  if (!animInit && !animInitialized) {
    animInit = true;
    animInitialized = true;
  } else {
    animInit = false;
  }
}

// Lets the NPC and the player's capsule pass through each other. The loops call it on each pass
// until a shown player with a capsule is found; collisionState then stops the repeats.
void NpcAI::IgnorePlayerCapsule() {
  if (collisionState) return;
  SceneObject* player = playerObj.get();
  engine::Collider* capsule = NpcPlayerLink::Capsule(player);
  if (!player || !player->shownInScene() || !capsule) return;
  auto& world = engine().Service<engine::PhysicsWorld>();
  for (const Ref<engine::Collider>& collider : colliders)
    if (collider) world.IgnorePair(*collider, *capsule);
  collisionState = true;
}

// ---- routines ----------------------------------------------------------------------------

Routine NpcAI::PlayFootSteps() {
  for (;;) {
    if (!footSteps.empty() && stepInterval > 0 && footstepsFx) {
      const std::string& clip =
          footSteps[static_cast<std::size_t>(engine().random().Range(0, int(footSteps.size())))];
      footstepsFx->pitch = 1;
      footstepsFx->PlayOnce(clip, 1);
    }
    // SetSpeed decides the interval, and a change of pace takes effect after the wait in progress.
    // While standing, the loop still has to wait a frame, or it would spin without handing control
    // back.
    if (stepInterval > 0) {
      co_await Seconds(stepInterval);
    } else {
      co_await NextFrame();
    }
  }
}

// Turns the model relative to its parent while the NPC's own object keeps its facing. At 180
// degrees per second, a change from 0 to 45 takes a quarter of a second.
Routine NpcAI::UpdateModelYaw() {
  for (;;) {
    SceneObject* model = objectWithAnims.get();
    if (model && model != &object()) {
      float goal = stepInterval > 0 ? movingYaw : idleYaw;
      model->transform().SetLocalRotation(StepModelYaw(goal, YAW_SPEED * clock().frameTime()));
    }
    co_await NextFrame();
  }
}

// A hit within the last 6 s multiplies the range by six, so 20 m becomes 120 m and a distant
// shooter can be found. It runs before CanSeeTarget and the registry call because both use
// attackRangeAmt.
void NpcAI::RefreshAttackRange(double now) {
  attackRangeAmt = attackedTime + RECENT_HIT > now ? attackRange * 6 : attackRange;
}

void NpcAI::AskRegistryForTarget() {
  if (NpcRegistry* registry = NPCRegistryComponent.get())
    registry->FindClosestTarget(&object(), this, transform().position(), attackRangeAmt,
                                factionNum);
}

// Running starts beyond twice pickNextDestDist and lasts until the NPC has been nearer than that
// for more than 2 s. With a distance of 3 it runs past 6 m, and the delay keeps it from switching
// between walk and run around that mark.
void NpcAI::FollowPlayer(double now, SceneObject& player) {
  float d = glm::distance(transform().position(), player.transform().position());
  if (d > pickNextDestDist * 2) {
    speedAmt = runSpeed;
    lastRunTime = now;
  } else if (now > lastRunTime + 2) {
    speedAmt = walkSpeed;
  }
  InitializeAnim();
  TravelToPoint(player.transform().position());
}

// Holding the post (or following the player), looking out for targets between steps.
Routine NpcAI::StandWatch() {
  for (;;) {
    if (huntPlayer) {
      // SpawnNPC stops every routine, this one included, and starts the hunt; returning at once
      // keeps the old loop from taking another step beside it.
      SpawnNPC();
      co_return;
    }
    RefreshAttackRange(clock().time());
    IgnorePlayerCapsule();
    CanSeeTarget();
    if (Alerted()) {
      // Awaited, not started alongside, so the watch rests until the attack is over and only one
      // of the two steers the agent.
      co_await AttackTarget();
    } else {
      AskRegistryForTarget();
    }
    // Read afresh, because the attack awaited above may have lasted many seconds.
    double now = clock().time();
    // attackTime lies 2 s past the last shot, so the NPC holds its ground that long before it goes
    // back to its post or follows.
    if (attackTime < now) {
      glm::vec3 position = transform().position();
      SceneObject* player = playerObj.get();
      if ((!followPlayer || orderedMove) &&
          glm::distance(position, startPosition) > pickNextDestDist) {
        speedAmt = orderedMove ? runSpeed : walkSpeed;
        InitializeAnim();
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove && player &&
                 glm::distance(position, player->transform().position()) > pickNextDestDist) {
        FollowPlayer(now, *player);
      } else {
        StopMoving();
      }
    }
    co_await Seconds(PacingWait());
  }
}

// Goes from waypoint to waypoint, with a look around every 0.3 s. It hands over to StandWatch, by
// starting it and returning, when the route is missing, when its last stop is reached or when an
// ordered run arrives.
Routine NpcAI::Patrol() {
  for (;;) {
    if (huntPlayer) {
      SpawnNPC();
      co_return;
    }
    if (!curWayPoint || !waypointGroup) {
      StartRoutine(StandWatch(), "StandWatch");
      co_return;
    }
    const auto& points = waypointGroup->wayPoints;
    glm::vec3 waypoint = curWayPoint->transform().position();
    float distance = glm::distance(transform().position(), waypoint);
    int index = 0;
    // A waypoint listed twice gives its last index, and one that is not in the list gives 0.
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i] == curWayPoint) index = static_cast<int>(i);
    bool last = index == static_cast<int>(points.size()) - 1;
    if (distance < pickNextDestDist && ((patrolOnce && last) || points.size() == 1)) {
      speedAmt = 0;
      // StandWatch holds startPosition, so the stop just reached becomes the post.
      startPosition = waypoint;
      StartRoutine(StandWatch(), "StandWatch");
      co_return;
    }
    if (distance < pickNextDestDist) {
      curWayPoint = PickNextWaypoint(curWayPoint.get(), index);
      // An NPC marked spawned may run to its first waypoint, but from there on it walks the route.
      if (spawned) walkOnPatrol = true;
    }
    RefreshAttackRange(clock().time());
    IgnorePlayerCapsule();
    CanSeeTarget();
    if (Alerted()) {
      co_await AttackTarget();
      // continue skips the wait at the end of the loop, and AttackTarget can return without
      // waiting when the target is gone, so this pause keeps the loop from spinning.
      co_await Seconds(0.3f);
      continue;
    }
    AskRegistryForTarget();
    double now = clock().time();
    if (attackTime < now) {
      SceneObject* player = playerObj.get();
      if (orderedMove && !followPlayer) {
        if (glm::distance(transform().position(), startPosition) < pickNextDestDist) {
          speedAmt = 0;
          StopMoving();
          StartRoutine(StandWatch(), "StandWatch");
          co_return;
        }
        speedAmt = runSpeed;
        TravelToPoint(startPosition);
      } else if (followPlayer && !orderedMove && player) {
        if (glm::distance(transform().position(), player->transform().position()) >
            pickNextDestDist) {
          FollowPlayer(now, *player);
        } else {
          speedAmt = 0;
          StopMoving();
        }
      } else {
        speedAmt = walkOnPatrol ? walkSpeed : runSpeed;
        TravelToPoint(waypoint);
      }
    }
    co_await Seconds(0.3f);
  }
}

// Chasing, facing and shooting the target until it is lost, out of range or gone.
Routine NpcAI::AttackTarget() {
  for (;;) {
    if (clock().sceneTime() < 1) co_await Seconds(1);
    // A hunter carries on whatever the state of the brain reference, as its target is set to the
    // player again below. For the rest, what was heard and the search time are cleared so that an
    // old alert does not outlive its target.
    if (!target || (!huntPlayer && TargetAIComponent && !TargetAIComponent->enabled())) {
      timeout = 0;
      heardPlayer = heardTarget = damaged = false;
      TargetAIComponent.Reset();
      co_return;
    }
    double now = clock().time();
    // Taunts wait until the alert call has been given, unless there is none to give. The alert
    // call also restarts tauntDelay, so a taunt does not follow right on top of it.
    if (now > lastTauntTime + tauntDelay && engine().random().Value() < tauntChance &&
        (alertTaunt || alertSnds.empty()) && !tauntSnds.empty()) {
      SpeakOneOf(tauntSnds, tauntVol);
      lastTauntTime = now;
    }
    if (!alertTaunt && !alertSnds.empty()) {
      SpeakOneOf(alertSnds, alertVol);
      lastTauntTime = now;
      alertTaunt = true;
    }
    float distance = glm::distance(transform().position(), target->transform().position());
    if (huntPlayer) {
      InitializeAnim();
      target = playerObj;
      TargetAIComponent.Reset();
      speedAmt = runSpeed;
      if (playerObj) TravelToPoint(playerObj->transform().position());
    } else {
      if ((heardPlayer && TargetIsPlayer()) || heardTarget) {
        InitializeAnim();
        speedAmt = runSpeed;
        SearchTarget(lastVisibleTargetPosition);
      }
      // This loop does not refresh attackRangeAmt, so a range widened by a hit is not narrowed
      // here when the six seconds are over.
      if (distance > attackRangeAmt) {
        speedAmt = walkSpeed;
        target.Reset();
        co_return;
      }
    }
    SceneObject* lean = NpcPlayerLink::LeanPoint(playerObj.get());
    if (pursueTarget && lean) {
      lastVisibleTargetPosition = lean->transform().position();
    } else if (target) {
      lastVisibleTargetPosition = AimPointOf(*target);
    }
    CanSeeTarget();
    if (target && targetVisible) {
      timeout = now + SEARCH_TIME;
      if (distance > shootRange) {
        if (!huntPlayer) SearchTarget(lastVisibleTargetPosition);
      } else {
        // A running attack turn follows the target by itself, so it is not started again on each
        // pass.
        if (!turning) {
          StopRoutine("RotateTowards");
          StartRoutine(RotateTowards(lastVisibleTargetPosition, ATTACK_TURN_SPEED, TURN_TIME, true),
                       "RotateTowards");
        }
        speedAmt = 0;
        SetSpeed(0);
        // Holds the agent in place, although speedAmt goes back to runSpeed below; the next
        // TravelToPoint gives the agent that speed.
        if (agent) agent->speed = 0;
      }
      InitializeAnim();
      speedAmt = runSpeed;
      glm::vec3 toAim = lastVisibleTargetPosition - Eye();
      // Height is dropped from both vectors, so only the horizontal angle counts: a target on a
      // roof straight ahead is at 0 degrees.
      toAim.y = 0;
      glm::vec3 facing = transform().forward();
      facing.y = 0;
      float angle = engine::Angle(facing, toAim);
      // A target in range but outside shootAngle is not fired at yet; the turn goes on and a later
      // pass tests again.
      if (distance < shootRange && angle < shootAngle) {
        if (attackFinished) {
          co_await Shoot();
        } else {
          speedAmt = 0;
          SetSpeed(0);
          if (agent) agent->Stop();
        }
      }
    } else if (huntPlayer || !attackFinished) {
      // keeps running at the player, or lets the shot end
    } else if (timeout < now) {
      // Reached when the search has run out: last sensed at 30, the target is given up after 36.
      // Clearing alertTaunt lets the next target bring a new alert call.
      heardPlayer = heardTarget = alertTaunt = false;
      speedAmt = 0;
      SetSpeed(0);
      if (agent) agent->Stop();
      target.Reset();
      co_return;
    } else {
      InitializeAnim();
      speedAmt = runSpeed;
      SetSpeed(runSpeed);
      SearchTarget(lastVisibleTargetPosition);
    }
    co_await Seconds(PacingWait());
  }
}

Routine NpcAI::Shoot() {
  // Cleared before the first wait, since TravelToPoint and SearchTarget refuse to move the NPC
  // while it is false.
  attackFinished = false;
  speedAmt = 0;
  SetSpeed(0);
  if (agent) agent->Stop();
  SetAnimState(3);
  if (AnimatorComponent) AnimatorComponent->SetTrigger("Attack");
  co_await Seconds(delayShootTime);
  if (NpcAttack* gun = NPCAttackComponent.get()) gun->Fire();
  if (cancelAttackTaunt && vocalFx) vocalFx->Stop();
  // The two seconds keep this NPC's loops from moving it on, and let another NPC that targets it
  // hear the shot in CanSeeTarget.
  attackTime = clock().time() + 2;
  float pause = delayShootTime + engine().random().Range(shotDuration, shotDuration + 0.75f);
  co_await Seconds(pause);
  attackFinished = true;
  SetAnimState(0);
}

// Turns the NPC on the spot until turnTime is over, cancelRotate is set or no horizontal direction
// is left. Unless pursueTarget is set, an attacking turn follows a valid target as it moves, and
// any other turn keeps to the given position.
Routine NpcAI::RotateTowards(glm::vec3 position, float rotationSpeed, float turnTime,
                             bool attacking) {
  double start = clock().time();
  SetSpeed(0);
  if (agent) agent->Stop();
  while (clock().time() - start < turnTime && !cancelRotate) {
    turning = true;
    if (pursueTarget) {
      if (SceneObject* lean = NpcPlayerLink::LeanPoint(playerObj.get()))
        position = lean->transform().position();
    } else if (target && attacking && TargetIsValid()) {
      lastVisibleTargetPosition =
          target->transform().position() + target->transform().up() * targetEyeHeight;
    } else {
      lastVisibleTargetPosition = position;
    }
    glm::vec3 direction = lastVisibleTargetPosition - transform().position();
    direction.y = 0;
    // Facing it already (a target straight above or below): nothing to turn to.
    if (glm::length(direction) < TURN_DONE) break;
    // Slerp takes this as a share of the angle still left: speed 20 in a 0.02 s frame gives 0.4,
    // so the turn is quick at first and eases in.
    const float rate = rotationSpeed * clock().frameTime();
    // The work may depend only on direction, from and rate; a change in anything else would go
    // unnoticed by the kept turn.
    turn_.Turn(transform(), direction, rate, [&](glm::quat from) {
      glm::quat look = engine::RotationFacing(glm::normalize(direction), {0, 1, 0});
      return Upright(engine::Slerp(from, look, rate));
    });
    co_await NextFrame();
  }
  // Cleared on the way out, so a cancel ends one turn and not the next one too.
  cancelRotate = false;
  turning = false;
}

// Moves yawAmt toward goal by at most maxStep degrees: from 0 toward 45 with 3.6 it becomes 3.6.
// At the goal the step changes nothing, so equal frame times give equal inputs and the kept
// rotation is used again.
glm::quat NpcAI::StepModelYaw(float goal, float maxStep) {
  ModelYawStep& last = modelYawStep_;
  if (!last.known || !SameBits(yawAmt, last.from) || !SameBits(goal, last.goal) ||
      !SameBits(maxStep, last.maxStep)) {
    const float from = yawAmt;
    const float yaw = engine::StepTowardsDegrees(from, goal, maxStep);
    last = {from, goal, maxStep, yaw, engine::RotationAbout(yaw, {0, 1, 0}), true};
  }
  yawAmt = last.yaw;
  return last.rotation;
}

// Keeps only the yaw of a rotation, so the body stays level while it turns. The last input and its
// result are stored, and a repeated input skips the conversion to angles and back.
glm::quat NpcAI::Upright(glm::quat turned) {
  if (!uprightKnown_ || std::memcmp(&turned, &uprightOf_, sizeof turned) != 0) {
    uprightOf_ = turned;
    upright_ = engine::EulerToQuat({0, engine::QuatToEuler(turned).y, 0});
    uprightKnown_ = true;
  }
  return upright_;
}

QM_REGISTER_COMPONENT(NpcAI)

}  // namespace qm::game
