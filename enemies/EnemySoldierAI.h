#pragma once
// The squad soldier: walks the navigation mesh, drives its humanoid animator by named
// parameters and shoots HomingProjectile bullets at its aim target (the object tagged "target"
// on the player unless `player` is set). Its body parts' EnemyHitZone bring it the hits.
//
// Two editor values decide what it does: its type (TypeOfEnemies) picks the routine it runs
// once alerted, its behaviour state (CurrentBehave) what it does before the alert and what the
// per-frame update does; the routines rewrite the state step by step. The first hit on any
// soldier that has finished its set-up (1 s after its first frame) alerts every set-up soldier
// of the scene, each once.
//
// The class is large because its saved fields are the scene files' interface. Its work is
// spread over four sources: this one's (creation, set-up, the per-frame state switch, pose and
// movement, alert and damage), EnemySoldierCombat.cpp (aiming, the fire loop, the flash, death
// and the ragdoll), EnemySoldierRoutines.cpp (the behaviour routines, one sequence of timed
// steps each) and EnemySoldierTactics.cpp (the tactical types' routines).
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "common/GameCommon.h"

namespace qm::engine {
class Animator;
class SoundSource;
class MeshView;
class NavAgent;
}  // namespace qm::engine

namespace qm::game {

class EnemyHealthBar;
class RangeBody;

// The soldier's type; the name set-up gives it chooses its alerted routine.
enum class Enemies {
  Select,
  Chief,
  Commandor,
  Soldier,
  Ranger,
  Roof,
  rocketLauncher,
  Tactical,
  CustomCover,
  TacticalExpert
};
std::span<const std::string_view> FieldEnumNames(Enemies);

// What the soldier does before the alert, and the per-frame work of each state.
enum class Behave {
  Select,
  STANDING,
  AIMING_RANDOM,
  AIMING_PLAYER,
  Crouching,
  WALKING,
  RUNING,
  AIMING_WALKING,
  AIMING_WALKING_PLAYER,
  AIMING_RUNING,
  AIMING_RUNING_PLAYER,
  StandingRoof,
  AggressiveBeh,
  TacticalShoot,
  TacticalMove,
  TacticalCover,
  TacticalMoveAndFire
};
std::span<const std::string_view> FieldEnumNames(Behave);

class EnemySoldierAI : public Component {
  QM_COMPONENT(EnemySoldierAI, Component)
 public:
  // Metres of remaining path at which the agent counts as arrived.
  static constexpr float ARRIVED_WITHIN = 0.5f;
  static constexpr float TURN_RATE = 10;            // slerp factor per second toward the aim target
  static constexpr float DEATH_CAST_RADIUS = 0.2f;  // metres
  static constexpr float DEATH_CAST_RANGE = 750;    // metres
  static constexpr float DEATH_PUSH_PER_UNIT = 50;  // impulse per unit of attack direction
  static constexpr float DEATH_PUSH_BELOW = 2.5f;   // metres under the attacker
  static constexpr float DEATH_PUSH_MIN = 5;        // N·s per ragdoll body
  static constexpr float DEATH_PUSH_MAX = 10;       // N·s per ragdoll body
  static constexpr float POLL_SECONDS = 0.2f;       // how often a routine looks at a flag
  static constexpr float MOVE_AND_FIRE_SPEED = 2;   // metres per second
  static constexpr int RELOAD_LAYER = 3;            // animator layer of the reload
  static constexpr const char* RELOAD_STATE = "Rifle_Reload_2";

  // ---- saved fields, in the order the scene files know them
  float PreviousAnim = 0;  // not read
  Ref<EnemyHealthBar> HealthLocator;
  float bulletInaccuracy = 0;            // degrees of spread of each shot
  int bulletInaccuracyWhileFlashed = 0;  // metres of scatter of each bullet while flashed
  float flashTime = 5;                   // seconds of flash left
  float initialFlashTime = 5;
  float Health = 100;
  float totalhealth = 100;
  float fireRate = 2;   // seconds between shots
  float AlertTime = 0;  // seconds: first-alert reaction delay of the tactical types
  int FireClipSize = 15;
  std::string MyName;
  Ref<engine::MeshView> CurrentMat;  // the renderer whose material the ragdoll takes
  bool PingPong = false;
  bool canCrouch = false;
  Enemies TypeOfEnemies = Enemies::Select;
  Behave CurrentBehave = Behave::Select;
  std::vector<Ref<SceneObject>> WalkingPoints;
  std::vector<Ref<SceneObject>> AlertPoints;
  std::vector<Ref<SceneObject>> CoverPoints;
  bool MoveAndFireWaitNext = false;
  int FireBurst = 15;            // shots left in the magazine
  std::vector<int> AttackDelay;  // whole seconds, [from, to)
  std::vector<int> CoverDelay;   // whole seconds, [from, to)
  std::vector<int> FireTime;     // whole seconds, [from, to)
  bool OnStartGoCover = false;
  bool HideFireAfterCover = false;
  bool AttackCoverThenAttack = false;
  std::vector<int> Hide_And_Fire;
  std::vector<int> Up_Down;
  bool isFireWhileRunning = false;
  bool AttackToCover_Hide = false;
  bool isCoverInOut = false;
  std::vector<int> CoverInOut;
  bool WaitForCoverDelay = false;
  bool WaitForAttackDelay = false;
  std::vector<Ref<SceneObject>> MoveWhileFire;
  int up_down_index = 0;
  int coverCount = 0;
  int Hide_FireCount = 0;
  int AttackingCount = 0;
  Ref<engine::NavAgent> navAgent;
  Ref<engine::Animator> Anim;
  float walkSpeed = 4;  // metres per second
  float _walkSpeedAnim = 0.2f;
  float runSpeed = 10;  // metres per second
  float _runSpeedAnim = 0.8f;
  std::vector<float> StandingAnim;
  bool canTakeRest = false;  // not read
  float aimingX = 0;
  float aimingY = 0;
  Ref<SceneObject> gun;  // not read
  int indexOfStandingAnim = 0;
  bool randomStanding = false;
  bool randomMovement = false;  // not read
  Ref<SceneObject> player;      // the aim target
  bool Alert = false;           // not read
  float alertDelay = 2;         // not read
  float ThreatTime = 10;        // not read
  bool isTarget = false;        // not read
  float AttackDamage = 10;      // not read: a bullet carries its own damage
  int cashReward = 0;           // not read
  int score = 0;                // not read
  bool canAlertOther = false;
  Ref<SceneObject> bullet;  // template of one shot
  Ref<SceneObject> bulletSpawnPoint;
  std::vector<std::string> FireSound;
  std::vector<std::string> AlertSounds;
  std::vector<std::string> DeadSound;
  std::vector<std::string> HitSound;
  std::vector<std::string> ReloadSound;
  Ref<engine::SoundSource> audioSouce;       // the voice: hit, death, alert, reload, flash
  Ref<engine::SoundSource> audioController;  // the weapon: shots
  std::vector<std::string> flashSound;
  bool GetAlert = true;  // not read
  int index = 0;         // next FireSound clip
  bool IsPlayerWalking = false;
  bool isFlashed = false;
  float bulletTime = 0;         // seconds since the last shot
  int waitForSecondPoint = 5;   // not read
  bool canThreatLevel = false;  // not read
  float smoothDelta = 0;
  bool AlertDelayTime = true;
  bool DontGoToAtack = false;
  float valueAimX = 0;
  float valueAimY = 0;
  int walkingIndex = 0;
  int MoveWhileFireIndex = 0;
  int runningIndex = 0;
  int CurrentCoverPoint = 0;
  bool isGoToCover = false;
  bool dead = false;
  Ref<SceneObject> deadReplacement;  // ragdoll template
  Ref<SceneObject> deadRagdoll;
  Ref<RangeBody> RemoveBodyComponent;
  glm::vec3 attackerPos2{0, 0, 0};
  glm::vec3 attackDir2{0, 0, 0};
  Ref<SceneObject> myTransform;
  int raymask = 0;  // layers of the death push's sphere cast; none by default

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // ---- set-up, alert and damage
  void setup();
  void getAlert();
  void AlerfSoundWithDelay();
  // attacker, isPlayer and isExplosion are not used by the soldier.
  void damageHit(float damage, glm::vec3 attackDir, glm::vec3 attackerPos, Transform* attacker,
                 bool isPlayer, bool isExplosion, bool isHeadShot);

  // ---- pose and movement
  void standing();
  void stoped();
  void defaultAnim();
  void aiming();
  void walking();
  void WalkPose();
  void RunningAnim();
  void runing(const std::string& Name);
  void SetNavMeshAgentWalkingPoint();
  void SetAgentAlertPoint();
  void SetAgentCoverPoint();
  void SetNavMoveWhileFire();

  // ---- aim, fire, flash, death (EnemySoldierCombat.cpp)
  void aimingToPlayer();
  void StandingAimingToPlayer();
  void Standing_Roof_Aiming();
  void MakeEnemyFlash();
  void Dead();
  void RagdollInstantiate();
  static void CopyTransformsRecurse(Transform& src, Transform& dst);

  // ---- behaviour routines (EnemySoldierRoutines.cpp)
  Routine _roaming();
  Routine _reload_and_shoot();
  Routine AggressiveBehaviour();
  Routine _roaming_standing_shooting();
  Routine _standing_shooting();
  Routine _standing_Roof_shooting();
  Routine RocketLauncherBehaviour();
  Routine StandUp();
  Routine AimAtPlayerThenCrouch(int minSeconds, int maxSeconds);
  // The tactical types' (EnemySoldierTactics.cpp).
  Routine TacticalEnemyBehaviour();
  Routine CoverThenAlertAndAttack();
  Routine TacticalCoverInOut();
  Routine TacticalExpertStatic();
  Routine MoveStaticAndFire();
  Routine ReachFiringPoint();

  // True while the soldier is dead or its animator says so: then nothing it does acts.
  bool IsDead() const;
  // The agent's remaining path is within ARRIVED_WITHIN (infinite while a path is planned).
  bool Arrived() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  // One frame of each part of the update.
  void CountDownFlash(float dt);
  void FireLoop(float dt);
  void FireOneBullet();
  void RunStateSwitch();
  // Stops the agent and the pose with it.
  void StopHere();
  // defaultAnim's pose, also taken by the dying soldier.
  void DefaultPose();
  void StartInitialBehaviour();
  void StartAlertedRoutine();
  void ResetAimAngles();
  void PushRagdoll(SceneObject& ragdoll);

  // Animator writes that tolerate a soldier without one.
  void SetFloat(const char* name, float value);
  void SetBool(const char* name, bool value);
  void SetTrigger(const char* name);
  // A random clip of the list on the voice; none for an empty list.
  void PlayRandomOnVoice(const std::vector<std::string>& clips);
  // The reload sound of the routines: only when the voice is silent.
  void ReloadSoundIfQuiet();
  // The routines' pause to reload: fire stops, the state is cleared, the reload plays.
  void StopToReload();
  // Stops every routine and starts next; the caller runs on to its next wait and ends there.
  void SwitchTo(Routine next, const char* name);
  // The agent's destination becomes the point, cursors untouched; nothing without a point.
  void HeadFor(const SceneObject* point);
  // One debug line at set-up for a tactical soldier whose lists are shorter than its routine
  // reads (they then read as described in EnemySoldierTactics.cpp).
  void ReportShortLists() const;
  // Seconds of a routine's "wait a to b s": a whole number from a to b, both included.
  float WholeSeconds(int from, int to);
  // Seconds of a wait drawn from a range field (AttackDelay, CoverDelay, FireTime): entry 0 up
  // to one less than entry 1; a one-entry list gives that entry, an empty one 0.
  float RangeSeconds(const std::vector<int>& range);
};

}  // namespace qm::game
