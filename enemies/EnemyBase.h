#pragma once
// The core of the hit-scan enemy family: enemies that stand at a fixed place of a campaign level
// (or move between fixed points), turn toward the player and shoot instantly along their facing
// with one ray. The core owns the hit points, the shot, the reactions to the player's grenade and
// flashbang, and death with its report to the level. What the enemy does between shots is its
// role's (EnemyRole: stationary, strafing, runner, hiding), one on the same object; the
// stand-alone EnemyController is this core with its own motions instead of a role.
//
// Bullets reach the enemy through the session (the level wakes, a head counts) and come back as
// takeHit. Its body parts are plain colliders: a player's bullet on one of them reaches this
// body, which takes part hits.
#include <vector>

#include <glm/vec3.hpp>

#include "common/Damage.h"
#include "common/GameCommon.h"
#include "enemies/KeptTurn.h"
#include "engine/physics/Collider.h"

namespace qm::engine {
class Animator;
}  // namespace qm::engine

namespace qm::game {

class EnemyRole;

class EnemyBase : public Component, public DamageReceiver {
  QM_COMPONENT(EnemyBase, Component)
 public:
  bool hasRagdoll = false;
  std::vector<Ref<engine::Collider>> colliders;  // hit boxes, off at death
  bool isAboveGround = false;  // may pitch toward the player; shoots from centerPoint
  bool isStationary = false;
  bool isStraffer = false;
  bool isRunner = false;
  bool isHider = false;
  float fireSpeed = 2;    // seconds between two shots
  int fireStrength = 10;  // hit points of a shot that hits the player
  int enemyShootLayerMask = -1;
  Ref<SceneObject> bulletPoint;  // the muzzle; its first child is the muzzle flash
  std::string fireSound;
  int HP = 100;
  Ref<engine::Animator> animator;
  Ref<SceneObject> target;  // the player, once noticed
  // The level root (the object of its level controller) that hears of the death.
  Ref<SceneObject> levelController;
  bool isDead = false;
  bool isFlashed = false;
  Ref<SceneObject> centerPoint;
  float flashDuration = 0;  // seconds, computed per flash
  int hitsTaken = 0;        // bullets that reached this enemy

  static constexpr float SHOT_RANGE = 100;             // metres
  static constexpr float TURN_RATE = 10;               // slerp factor per second toward the target
  static constexpr float RAGDOLL_PUSH = 5;             // impulse per unit of shot direction, N·s
  static constexpr float GRENADE_POINT_BLANK = 0.01f;  // metres: closer kills outright

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // One bullet of the player; enemyObj is the collider's object that was hit (a body part).
  void takeHit(int hitStrength, SceneObject* enemyObj, glm::vec3 direction);
  // The enemy notices the player and starts its cycle; ignored while it already has a target.
  void sawPlayerInRange(Transform* player);
  void fireAtPlayer();
  void dieEnemy(SceneObject* hitOnObj, glm::vec3 direction);
  void hitByGrenade(float damage, glm::vec3 grenadePos);
  void decreadeHPByGrenade(int val);
  void hitByFlash(glm::vec3 flashPos);
  void flashEnemy();
  void removeFlash();
  void giveRandomRotation();
  void disableColliders();

  // Hit points a grenade at distance d (metres) takes; every finite or infinite d gives a
  // defined value, and below GRENADE_POINT_BLANK the largest int.
  static int GrenadeDamage(float distance);
  // Seconds a flashbang at distance d (metres) blinds; level 5 always 10.
  static float FlashSeconds(float distance, int levelNumber);

  // Only the player's hits reach the enemy, through the session (false without one).
  bool TakeHit(const Hit& hit, SceneObject& struck) override;
  bool TakesPartHits() const override { return true; }

  // Turns the enemy toward target by one frame of dt seconds (around the vertical axis only
  // unless it stands above ground).
  void TurnTowardTarget(float dt);
  // from moved toward to by at most maxStep metres.
  static glm::vec3 StepToward(glm::vec3 from, glm::vec3 to, float maxStep);
  // The role the flags choose, in the order stationary, strafer, runner, hider; null if none.
  EnemyRole* Role() const;

 protected:
  void OnEnabled() override;

  // What the variant does at each turn of the core's life. The role-driven enemy hands each to
  // its role; the stand-alone controller drives its own motions.
  virtual void StartCycle();
  virtual void StopCycleForDeath();
  virtual void StopCycleForFlash();
  virtual void ResumeAfterFlash();
  virtual void BeforeFlashShows() {}
  virtual void AfterDeath() {}
  virtual bool ShowsShotOnAnyHit() const { return false; }
  virtual bool TurnsAwayWhenFlashed() const { return true; }
  virtual float FlashOnsetMaxSeconds() const { return 0.5f; }
  // The level root this enemy reports to when none was set: its parent's, else the current one.
  void FindLevel();

 private:
  void ShowShot();
  void FallAsRagdoll(SceneObject* hitOnObj, glm::vec3 direction);
  void ReportDeath();

  KeptTurn turn_;  // toward the target
};

}  // namespace qm::game
