#pragma once
// The brain of a navigation-mesh NPC (soldier, zombie, companion or guard): its faction, its
// target, its post and patrol route, its speeds, ranges and voices, and the routines that run
// its behaviour. One NPC is one object carrying NpcAI, CharacterDamage, NpcAttack, a NavAgent
// and an Animator (on the object or on a child model, objectWithAnims); its body-part
// colliders carry NpcHitZone.
//
// Life: enabled (sound sources made, player and parts looked up, "innn" due 1 s later),
// started (registered with the NpcRegistry on "NPC Manager"), set going by SpawnNPC (from
// "innn", or at once by its spawner), stopped and disabled by its death (CharacterDamage).
// Times are scaled seconds (clock().time()); distances metres; angles degrees.
//
// Factions (factionNum): 1 the player's allies, 2 the player's enemies, 3 hostile to all.
// "AnimState": 0 idle, 1 walk, 2 run, 3 attack.
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"
#include "common/Layers.h"
#include "enemies/KeptTurn.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"

namespace qm::engine {
class Animator;
class SoundSource;
class Collider;
class NavAgent;
}  // namespace qm::engine

namespace qm::game {

class CharacterDamage;
class NpcAttack;
class NpcRegistry;
class NpcSpawner;
class PlayerCharacter;
class PlayerMotor;
class PlayerWeapons;
class WeaponBehaviour;
class WaypointGroup;

class NpcAI : public Component {
  QM_COMPONENT(NpcAI, Component)
 public:
  bool spawned = false;  // created by an NpcSpawner, which starts it
  Ref<SceneObject> playerObj;
  Ref<SceneObject> playerTransform;
  Ref<SceneObject> NPCMgrObj;
  Ref<SceneObject> weaponObj;
  Ref<PlayerMotor> FPSWalker;
  Ref<NpcAttack> NPCAttackComponent;
  Ref<PlayerWeapons> PlayerWeaponsComponent;
  Ref<WeaponBehaviour> WeaponBehaviorComponent;
  Ref<CharacterDamage> TargetCharacterDamageComponent;
  Ref<CharacterDamage> CharacterDamageComponent;
  Ref<NpcSpawner> NPCSpawnerComponent;
  Ref<NpcRegistry> NPCRegistryComponent;
  Ref<NpcAI> TargetAIComponent;  // the target's brain; empty when the target is the player
  Ref<engine::NavAgent> agent;
  std::vector<Ref<engine::Collider>> colliders;
  bool collisionState = false;  // the colliders already ignore the player's capsule
  Ref<engine::Animator> AnimatorComponent;
  float animSpeed = 1;
  bool recycleNpcObjOnDeath = false;
  Ref<SceneObject> objectWithAnims;  // own object when empty
  float randomSpawnChance = 1;       // probability of staying in the level at start
  float runSpeed = 6;                // metres per second
  float walkSpeed = 1;               // metres per second; faster counts as running
  float walkAnimSpeed = 1;
  float runAnimSpeed = 1;
  float speedAmt = 1;
  double lastRunTime = 0;
  float idleYaw = 0;    // degrees, model yaw standing
  float movingYaw = 0;  // degrees, model yaw moving
  float yawAmt = 0;
  int factionNum = 1;
  bool ignoreFriendlyFire = false;
  bool playerAttacked = false;
  double attackedTime = -16;  // scaled seconds of the last hit taken
  Ref<SceneObject> myTransform;
  glm::vec3 upVec{0, 1, 0};
  bool huntPlayer = false;
  bool patrolOnce = false;
  bool walkOnPatrol = true;
  Ref<SceneObject> curWayPoint;
  Ref<WaypointGroup> waypointGroup;
  int firstWaypoint = 1;  // counted from 1
  bool standWatch = false;
  bool followPlayer = false;
  bool followOnUse = false;
  bool leadPlayer = false;
  bool orderedMove = false;
  bool playerFollow = false;
  bool animInit = false;
  bool animInitialized = false;
  double commandedTime = -16;  // scaled seconds of the last use command
  double talkedTime = -16;     // scaled seconds of the last use in a quick series
  bool countBackwards = false;
  float pickNextDestDist = 2.5f;  // metres
  glm::vec3 startPosition{0, 0, 0};
  double spawnTime = 0;
  float vocalVol = 0.7f;
  std::string stayFx1, stayFx2, followFx1, followFx2, moveToFx1, moveToFx2, jokeFx, jokeFx2;
  int jokeActivate = 33;
  double jokePlaying = 0;
  int jokeCount = 0;
  std::vector<std::string> tauntSnds;
  bool cancelAttackTaunt = false;
  double lastTauntTime = 0;
  float tauntDelay = 2;  // seconds
  float tauntChance = 0.5f;
  float tauntVol = 0.7f;
  std::vector<std::string> alertSnds;
  float alertVol = 0.7f;
  bool alertTaunt = false;
  Ref<engine::SoundSource> vocalFx;
  Ref<engine::SoundSource> footstepsFx;
  std::vector<std::string> footSteps;
  float footStepVol = 0.5f;
  float walkStepTime = 1;  // seconds between steps
  float runStepTime = 1;
  float stepInterval = -1;  // seconds; -1 standing
  float stepTime = 0;
  float shootRange = 15;   // metres
  float attackRange = 30;  // metres
  float listenRange = 30;  // metres
  float shotDuration = 0;  // seconds
  float shootAnimSpeed = 1;
  float attackRangeAmt = 30;
  float sneakRangeMod = 0.4f;
  float shootAngle = 3;          // degrees
  float delayShootTime = 0.35f;  // seconds
  float randShotDelay = 0.75f;
  float eyeHeight = 0.4f;  // metres above the origin
  bool drawDebugGizmos = false;
  Ref<SceneObject> target;
  bool targetVisible = false;
  double lastVisibleTime = 0;
  glm::vec3 targetPos{0, 0, 0};
  float targetRadius = 0;
  double attackTime = -16;  // attacking until this time
  bool attackFinished = true;
  bool turning = false;
  bool cancelRotate = false;
  bool followed = false;
  float targetDistance = 0;
  glm::vec3 targetDirection{0, 0, 0};
  bool sightBlocked = false;
  bool playerIsBehind = false;
  float targetEyeHeight = 0;
  bool pursueTarget = false;
  glm::vec3 lastVisibleTargetPosition{0, 0, 0};
  double timeout = 0;
  bool heardPlayer = false;
  bool heardTarget = false;
  bool damaged = false;
  bool damagedState = false;
  double lastDamageTime = 0;
  int searchMask = layer::AsField(layer::NPC_SEARCH_MASK);
  std::vector<engine::QueryHit> hits;  // the last sight ray's hits, nearest first
  engine::QueryHit attackHit;          // the hit on the target of the last clear sight

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // --- operations
  void SpawnNPC();
  void innn();
  void TravelToPoint(glm::vec3 position);
  void SetSpeed(float speed);
  void StopMoving();
  void SearchTarget(glm::vec3 position);
  void CanSeeTarget();
  // Next waypoint after `current` (its 0-based index), back and forth along the group.
  SceneObject* PickNextWaypoint(SceneObject* current, int index);
  void GoToPosition(glm::vec3 position, bool runToPos);
  void CommandNPC();
  void ChangeFaction(int factionChange);
  void SetAttributes(SceneObject* soldier, const engine::Material& mat);
  void InitializeAnim();
  void SetAnimState(int state);

  // Whether the target is one that can be seen and shot: the player, the player's lean
  // point, or an NPC whose brain is enabled.
  bool TargetIsValid() const;
  // One clip of an answer pair, even chances; the one that is set when the other is not.
  const std::string& OneOfPair(const std::string& first, const std::string& second);
  bool TargetIsPlayer() const;

  // --- routines
  Routine PlayFootSteps();
  Routine UpdateModelYaw();
  Routine StandWatch();
  Routine Patrol();
  Routine AttackTarget();
  Routine Shoot();
  Routine RotateTowards(glm::vec3 position, float rotationSpeed, float turnTime, bool attacking);

 protected:
  void OnEnabled() override;
  void OnStart() override;

 private:
  void FindPlayer();
  void IgnorePlayerCapsule();
  // The player's gunfire heard and the lean point taken or let go (the sight test's first
  // half); true when the gunfire was heard, which ends the test.
  bool SensePlayer(double now);
  // The hits of the sight ray decide: the NPC's own parts are looked through, the target's
  // first part seen ends the look, anything else nearer blocks.
  bool RayReachesTarget();
  // A target and a visible one, or gunfire heard: what sets an attack off.
  bool Alerted() const { return (target && targetVisible) || heardPlayer || heardTarget; }
  void AskRegistryForTarget();
  void RefreshAttackRange(double now);
  // Follows the player: runs when far, walks again 2 s after the last run once near.
  void FollowPlayer(double now, SceneObject& player);
  // One line on the voice, fully positional, at a pitch from 0.94 to 1 and the given volume.
  void Speak(const std::string& clip, float volume);
  void SpeakOneOf(const std::vector<std::string>& clips, float volume);
  bool JokePlaying(double now) const;
  void CountJoke(double now);
  glm::vec3 Eye() const;
  glm::vec3 AimPointOf(const SceneObject& object) const;
  float PacingWait() const { return animInit ? 0.0f : 0.3f; }
  // The upright heading of a turn step's rotation (its yaw alone). Once the NPC faces its
  // target each frame's step is the same rotation, and the reading takes trigonometry both ways:
  // the last answer is kept with the rotation's bits.
  glm::quat Upright(glm::quat turned);
  glm::quat uprightOf_{1, 0, 0, 0};
  glm::quat upright_{1, 0, 0, 0};
  bool uprightKnown_ = false;
  KeptTurn turn_;  // the steps of RotateTowards
  // One frame's step of the model's yaw toward goal, and the model's rotation for it. An NPC
  // that stands or walks on holds its yaw for many frames, and the rotation takes a sine and
  // a cosine: the last step is kept with its inputs' bits.
  glm::quat StepModelYaw(float goal, float maxStep);
  struct ModelYawStep {
    float from = 0;
    float goal = 0;
    float maxStep = 0;
    float yaw = 0;
    glm::quat rotation{1, 0, 0, 0};
    bool known = false;
  };
  ModelYawStep modelYawStep_;
};

}  // namespace qm::game
