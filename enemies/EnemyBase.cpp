/*
 * Runs a hit-scan enemy from noticing the player to its death. sawPlayerInRange sets the target
 * and starts the cycle, which is handed to the role component that the flags select. Bullets end
 * in takeHit and grenades in decreadeHPByGrenade; both stop the cycle, set isDead and cancel
 * pending calls before the death is reported. A flash is a pair of delayed calls, flashEnemy and
 * then removeFlash, and the second finds the player again and resumes the cycle. Subclasses change
 * these stages through the virtual hooks.
 */
#include "enemies/EnemyBase.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include <glm/geometric.hpp>

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "enemies/EnemyRole.h"
#include "enemies/HidingEnemy.h"
#include "enemies/RunnerEnemy.h"
#include "enemies/StationaryEnemy.h"
#include "enemies/StrafingEnemy.h"
#include "engine/anim/Animator.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "session/Globals.h"
#include "session/SessionEvents.h"

namespace qm::game {

void EnemyBase::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hasRagdoll", hasRagdoll);
  v.Field("colliders", colliders);
  v.Field("isAboveGround", isAboveGround);
  v.Field("isStationary", isStationary);
  v.Field("isStraffer", isStraffer);
  v.Field("isRunner", isRunner);
  v.Field("isHider", isHider);
  v.Field("fireSpeed", fireSpeed);
  v.Field("fireStrength", fireStrength);
  v.Field("enemyShootLayerMask", enemyShootLayerMask);
  v.Field("bulletPoint", bulletPoint);
  v.Field("fireSound", fireSound);
  v.Field("HP", HP);
  v.Field("animator", animator);
  v.Field("target", target);
  v.Field("levelController", levelController);
  v.Field("isDead", isDead);
  v.Field("isFlashed", isFlashed);
  v.Field("centerPoint", centerPoint);
  v.Field("flashDuration", flashDuration);
}

void EnemyBase::DescribeMethods(MethodTable& m) {
  // CallLater, CallRepeating and CancelCalls name their methods by string, so these strings must
  // stay in step with the ones used there.
  m.Method("fireAtPlayer", &EnemyBase::fireAtPlayer);
  m.Method("flashEnemy", &EnemyBase::flashEnemy);
  m.Method("removeFlash", &EnemyBase::removeFlash);
  m.Method("decreadeHPByGrenade", &EnemyBase::decreadeHPByGrenade);
  m.Method("disableColliders", &EnemyBase::disableColliders);
}

void EnemyBase::OnEnabled() {
  animator = Get<engine::Animator>();
  // The random start offset keeps enemies enabled together from idling in unison.
  if (animator) animator->Play("IdleUnAware", 0, engine().random().Range(0.0f, 1.0f));
  // A ragdoll enemy has its listed colliders off from the start; other enemies lose them at death.
  if (hasRagdoll) disableColliders();
  FindLevel();
}

void EnemyBase::FindLevel() {
  if (levelController) return;
  Transform* parent = transform().parent();
  if (parent && session::IsLevelRoot(parent->object())) {
    levelController = &parent->object();
    return;
  }
  levelController = session::CurrentLevelRoot();
}

EnemyRole* EnemyBase::Role() const {
  // The first flag set decides alone: if its component is absent the result is null, and later
  // flags are not tried.
  if (isStationary) return Get<StationaryEnemy>();
  if (isStraffer) return Get<StrafingEnemy>();
  if (isRunner) return Get<RunnerEnemy>();
  if (isHider) return Get<HidingEnemy>();
  return nullptr;
}

void EnemyBase::StartCycle() {
  if (EnemyRole* role = Role())
    role->activateEnemy();
  else
    Log::Debug("enemy", "{} has no role to start (its role flag and component disagree)",
               object().Path());
}

void EnemyBase::StopCycleForDeath() {
  if (EnemyRole* role = Role()) role->deadAction();
}

void EnemyBase::StopCycleForFlash() {
  if (EnemyRole* role = Role()) role->flashedEnemy();
}

void EnemyBase::ResumeAfterFlash() {
  if (EnemyRole* role = Role()) role->recoverFromFlash();
}

void EnemyBase::TurnTowardTarget(float dt) {
  if (!target) return;
  glm::vec3 direction = target->transform().position() - transform().position();
  // Flattening comes before the length test, so a target straight overhead counts as no direction
  // and never reaches normalize, which would divide by zero.
  if (!isAboveGround) direction.y = 0;
  if (glm::dot(direction, direction) < 1e-8f) return;
  const float rate = TURN_RATE * dt;
  turn_.Turn(transform(), direction, rate, [&](glm::quat from) {
    const glm::quat facing = engine::RotationFacing(glm::normalize(direction));
    return engine::Slerp(from, facing, rate);
  });
}

glm::vec3 EnemyBase::StepToward(glm::vec3 from, glm::vec3 to, float maxStep) {
  const glm::vec3 gap = to - from;
  const float length = glm::length(gap);
  // Returning the goal itself prevents overshoot and ends the motion exactly on it. From 0 to 10
  // with maxStep 4 the positions are 4, 8 and 10. The zero test guards the division below.
  if (length <= maxStep || length <= 0) return to;
  return from + gap * (maxStep / length);
}

void EnemyBase::takeHit(int hitStrength, SceneObject* enemyObj, glm::vec3 direction) {
  // This guard keeps further bullets from running the death sequence and its report again;
  // dieEnemy has no such test itself.
  if (isDead) return;
  ++hitsTaken;
  HP -= hitStrength;
  if (HP <= 0) dieEnemy(enemyObj, direction);
}

bool EnemyBase::TakeHit(const Hit& hit, SceneObject& struck) {
  if (!hit.byPlayer) return false;
  // Hit points are not touched here; the session decides whether the shot counts. The cast drops
  // the fraction, so an amount of 12.9 is passed on as 12.
  if (session::PlayerShotEnemy(static_cast<int>(hit.amount), struck, hit.direction)) return true;
  Log::Debug("enemy", "{} hit on {} with no session controller", object().Path(), struck.Path());
  return false;
}

void EnemyBase::sawPlayerInRange(Transform* player) {
  // The isFlashed test matters because a variant may clear target during a flash; without it,
  // noticing the player would restart the cycle before removeFlash does.
  if (isDead || isFlashed || !player) return;
  // A second wake-up would start a second firing chain and double the rate of fire.
  if (target) return;
  target = &player->object();
  if (animator) animator->SetBool("aimPlayer", true);
  StartCycle();
}

void EnemyBase::fireAtPlayer() {
  if (!target) return;
  SceneObject* origin = isAboveGround ? centerPoint.get() : bulletPoint.get();
  if (!origin) {
    Log::Debug("enemy", "{} cannot shoot: no {}", object().Path(),
               isAboveGround ? "centerPoint" : "bulletPoint");
    return;
  }
  // The ray follows the enemy's facing, not the line to the target, so a shot fired before the
  // turn is complete can miss. A mask of -1 converts to all bits set.
  const auto hit = engine().Service<engine::PhysicsWorld>().Raycast(
      origin->transform().position(), transform().forward(), SHOT_RANGE,
      static_cast<std::uint32_t>(enemyShootLayerMask));
  const bool hitsPlayer = hit && hit->object && hit->object->tag == "Player";
  if (!hitsPlayer) {
    if (hit && ShowsShotOnAnyHit()) ShowShot();
    return;
  }
  NpcPlayerLink::HurtAbove(*hit->object, static_cast<float>(fireStrength));
  ShowShot();
}

void EnemyBase::ShowShot() {
  NpcPlayerLink::PlayClipAt(engine(), fireSound,
                            target ? target->transform().position() : transform().position(), 1, 1,
                            1, 1, 500);
  if (bulletPoint && bulletPoint->transform().ChildCount() > 0)
    bulletPoint->transform().ChildAt(0)->object().SetShown(true);
  if (animator) animator->SetTrigger("Fire");
}

void EnemyBase::dieEnemy(SceneObject* hitOnObj, glm::vec3 direction) {
  // The cycle is stopped first, while target is still set, and AfterDeath runs last, so an
  // override may clear target there. Cancelling calls also drops a pending flashEnemy or
  // removeFlash, neither of which checks isDead.
  StopCycleForDeath();
  isDead = true;
  CancelCalls();
  StopAllRoutines();
  if (hasRagdoll)
    FallAsRagdoll(hitOnObj, direction);
  else if (animator)
    animator->SetTrigger("dieByBullet");
  ReportDeath();
  disableColliders();
  AfterDeath();
}

void EnemyBase::FallAsRagdoll(SceneObject* hitOnObj, glm::vec3 direction) {
  // The animator goes off so that it no longer poses the limbs, and the bodies leave kinematic
  // mode before the push, because a kinematic body does not respond to impulses.
  if (animator) animator->SetEnabled(false);
  for (engine::RigidBody* body : object().GetAllInChildren<engine::RigidBody>(true))
    body->SetKinematic(false);
  engine::RigidBody* part = hitOnObj ? hitOnObj->Get<engine::RigidBody>() : nullptr;
  if (part)
    part->ApplyImpulse(direction * RAGDOLL_PUSH);
  else
    Log::Debug("enemy", "{} fell with no body part to push", object().Path());
}

void EnemyBase::ReportDeath() {
  if (!levelController || !session::EnemyKilledOn(*levelController, transform()))
    Log::Debug("enemy", "{} died with no level to report to", object().Path());
}

int EnemyBase::GrenadeDamage(float distance) {
  // Below a centimetre (and for a distance that is not a number) the quotient leaves the int
  // range: the grenade kills outright instead of converting an out-of-range float.
  if (!(distance >= GRENADE_POINT_BLANK)) return std::numeric_limits<int>::max();
  // At 5 m the share is 240 and raw is -120, returned as 120; at 8 m the share is 150 and the
  // result is 30.
  const float share = (10.0f / distance) * 120.0f;
  const int raw = 120 - static_cast<int>(share);
  Log::Debug("enemy", "grenade damage {}", raw);
  return raw < 0 ? -raw : raw;
}

void EnemyBase::hitByGrenade(float /*damage*/, glm::vec3 grenadePos) {
  // The damage argument is ignored; only the distance from the enemy's own position counts.
  decreadeHPByGrenade(GrenadeDamage(glm::distance(transform().position(), grenadePos)));
}

void EnemyBase::decreadeHPByGrenade(int val) {
  if (isDead) return;
  // The subtraction is done in 64 bits because val can be the largest int, and the result is
  // clamped before it is narrowed. With HP 100 that value leaves -2147483547, which still fits.
  const std::int64_t left = static_cast<std::int64_t>(HP) - val;
  HP = left < std::numeric_limits<int>::min() ? std::numeric_limits<int>::min()
                                              : static_cast<int>(left);
  if (HP > 0) return;
  StopCycleForDeath();
  isDead = true;
  HP = 0;
  CancelCalls();
  StopAllRoutines();
  if (animator) {
    // The grenade death is animated even when hasRagdoll is set; root motion lets the clip move
    // the body.
    animator->rootMotion = true;
    animator->SetTrigger(engine().random().Range(0, 2) == 0 ? "dieByGrenade1" : "dieByGrenade2");
  }
  disableColliders();
  ReportDeath();
  target = nullptr;
  AfterDeath();
}

float EnemyBase::FlashSeconds(float distance, int levelNumber) {
  if (levelNumber == 5) return 10;
  if (distance < 6) return 10;
  // Whole metres are subtracted from 16: 9.7 m gives 16 - 9 = 7 seconds, and from 14 m on the
  // result stays at 2.
  const float raw = 16 - std::trunc(std::min(distance, 1000.0f));
  return std::clamp(raw, 2.0f, 10.0f);
}

void EnemyBase::hitByFlash(glm::vec3 flashPos) {
  if (isDead) return;
  Log::Debug("enemy", "Hit by flash");
  CancelCalls("fireAtPlayer");
  isFlashed = true;
  StopCycleForFlash();
  flashDuration =
      FlashSeconds(glm::distance(transform().position(), flashPos), Globals::currentLevelNumber);
  // The shortest flash lasts 2 seconds, longer than the latest onset (0.5 here, 1.5 in
  // EnemyController), so flashEnemy runs before removeFlash.
  CallLater("flashEnemy", engine().random().Range(0.0f, FlashOnsetMaxSeconds()));
  CallLater("removeFlash", flashDuration);
}

void EnemyBase::flashEnemy() {
  // The hook runs before the animator changes, so a variant can drop its target first.
  BeforeFlashShows();
  if (!session::FlashPlayerScreen(levelController.get()))
    Log::Debug("enemy", "{} flashed with no session to show the flash", object().Path());
  if (TurnsAwayWhenFlashed()) giveRandomRotation();
  if (animator) {
    animator->SetBool("aimPlayer", false);
    animator->SetTrigger("flashed");
  }
}

void EnemyBase::giveRandomRotation() {
  const glm::vec3 at = transform().position();
  // The random numbers are world coordinates of a point to face, not a direction, hence the
  // subtraction of the enemy's own position.
  const float x = static_cast<float>(engine().random().Range(-100, 100));
  const float z = static_cast<float>(engine().random().Range(-100, 100));
  const glm::vec3 direction{x - at.x, 0, z - at.z};
  if (glm::dot(direction, direction) < 1e-8f) return;
  transform().SetRotation(engine::RotationFacing(glm::normalize(direction)));
}

void EnemyBase::removeFlash() {
  isFlashed = false;
  if (animator) animator->SetBool("aimPlayer", true);
  // All pending calls are dropped before the resume, which schedules new ones; in the reverse
  // order the fresh cycle would be cancelled too.
  CancelCalls();
  Transform* player = session::PlayerOfLevel(levelController.get());
  target = player ? &player->object() : nullptr;
  if (!target) Log::Debug("enemy", "{} recovered with no player to aim at", object().Path());
  ResumeAfterFlash();
}

void EnemyBase::disableColliders() {
  for (const Ref<engine::Collider>& collider : colliders)
    if (collider) collider->SetEnabled(false);
}

QM_REGISTER_COMPONENT(EnemyBase)

}  // namespace qm::game
