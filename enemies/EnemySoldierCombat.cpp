// The squad soldier's weapon and body: aiming at its target, the fire loop that creates its
// bullets, the flash reaction, and death with the swap for a ragdoll.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "enemies/EnemyMaterialSwapper.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/HomingProjectile.h"
#include "enemies/RangeBody.h"
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/math/Rotation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"

namespace qm::game {

namespace {

constexpr float MIN_LENGTH_SQUARED = 1e-10f;

// Degrees between two points taken as vectors from the world origin; 0 when either is the
// origin itself.
float AngleFromOrigin(glm::vec3 a, glm::vec3 b) {
  const float lengths = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
  if (lengths < 1e-15f) return 0;
  return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.0f, 1.0f)));
}

}  // namespace

// ---- aim -------------------------------------------------------------------------------

void EnemySoldierAI::aimingToPlayer() {
  if (IsDead() || !player) return;
  const glm::vec3 toTarget = player->transform().position() - transform().position();
  if (glm::dot(toTarget, toTarget) > MIN_LENGTH_SQUARED) {
    const glm::quat facing = engine::RotationFacing(glm::normalize(toTarget));
    const float t = std::min(1.0f, TURN_RATE * clock().frameTime());
    transform().SetRotation(engine::Slerp(transform().rotation(), facing, t));
  }
  // No fire request while the reload plays.
  if (Anim) {
    const engine::AnimStateInfo reload = Anim->CurrentState(RELOAD_LAYER);
    if (reload.Is(RELOAD_STATE) && reload.normalisedTime > 0) return;
  }
  if (CurrentBehave != Behave::TacticalMoveAndFire || MoveAndFireWaitNext) SetBool("IsShoot", true);
}

void EnemySoldierAI::StandingAimingToPlayer() {
  if (IsDead() || !player) return;
  const glm::vec3 at = transform().position();
  const glm::vec3 target = player->transform().position();
  const float angle = AngleFromOrigin(at, target);
  SetFloat("VerAimAngle", angle);
  SetFloat("HorAimAngle", angle);
  const glm::vec3 level{target.x - at.x, 0, target.z - at.z};
  if (glm::dot(level, level) <= MIN_LENGTH_SQUARED) return;
  const glm::quat facing = engine::RotationFacing(glm::normalize(level));
  const float t = std::min(1.0f, TURN_RATE * clock().frameTime());
  transform().SetRotation(engine::Slerp(transform().rotation(), facing, t));
}

void EnemySoldierAI::Standing_Roof_Aiming() {
  StandingAimingToPlayer();
}

// ---- fire ------------------------------------------------------------------------------

void EnemySoldierAI::FireLoop(float dt) {
  if (!Anim || !Anim->GetBool("IsShoot")) return;
  // Time held before a pause counts toward the first shot after it.
  bulletTime += dt;
  if (bulletTime <= fireRate) return;
  bulletTime = 0;
  // The magazine only tells the routines when to reload; the shot goes out regardless.
  FireBurst -= 1;
  FireOneBullet();
}

void EnemySoldierAI::FireOneBullet() {
  QM_FAIL_IF(!bullet || !bulletSpawnPoint, "soldier", "{} cannot fire: no {}", object().Path(),
             bullet ? "bulletSpawnPoint" : "bullet");
  SceneObject* shot = engine().CreateCopy(
      *bullet, nullptr, bulletSpawnPoint->transform().position(), glm::quat(1, 0, 0, 0));
  QM_FAIL_IF(!shot, "soldier", "{}: the bullet could not be made", object().Path());
  Transform& flight = shot->transform();
  if (player) flight.LookAt(player->transform().position());
  if (bulletInaccuracy > 0) {
    auto& random = engine().random();
    const float pitch = random.Range(-bulletInaccuracy, bulletInaccuracy);
    const float yaw = random.Range(-bulletInaccuracy, bulletInaccuracy);
    flight.SetRotation(flight.rotation() * engine::EulerToQuat({pitch, yaw, 0}));
  }
  if (isFlashed && bulletInaccuracyWhileFlashed > 0) {
    auto& random = engine().random();
    const int n = bulletInaccuracyWhileFlashed;
    const glm::vec3 scatter{random.Range(-n, n), random.Range(-n, n), random.Range(-n, n)};
    flight.SetPosition(flight.position() + scatter);
  }
  if (auto* projectile = shot->Get<HomingProjectile>()) projectile->shooter = &object();
  if (index < static_cast<int>(FireSound.size())) {
    if (audioController) audioController->PlayOnce(FireSound[static_cast<std::size_t>(index)]);
    index = index + 1 >= static_cast<int>(FireSound.size()) ? 0 : index + 1;
  }
}

// ---- flash -----------------------------------------------------------------------------

void EnemySoldierAI::CountDownFlash(float dt) {
  if (!isFlashed) return;
  flashTime -= dt;
  if (flashTime > 0) return;
  isFlashed = false;
  SetBool("isFlash", false);
  flashTime = initialFlashTime;
}

void EnemySoldierAI::MakeEnemyFlash() {
  if (IsDead()) return;
  PlayRandomOnVoice(flashSound);
  SetBool("isFlash", true);
  // The time left is not reset: a second flash does not lengthen the first.
  isFlashed = true;
}

// ---- death -----------------------------------------------------------------------------

void EnemySoldierAI::Dead() {
  DefaultPose();
  PlayRandomOnVoice(DeadSound);
  StopAllRoutines();
  RagdollInstantiate();
}

void EnemySoldierAI::RagdollInstantiate() {
  // Without a ragdoll the soldier stays where it fell, in the default pose, doing nothing.
  QM_FAIL_IF(!deadReplacement, "soldier", "{} has no ragdoll: it stays standing", object().Path());
  Transform* level = transform().parent();
  SceneObject* ragdoll = engine().CreateCopy(*deadReplacement, level ? &level->object() : nullptr,
                                             transform().position(), transform().rotation());
  QM_FAIL_IF(!ragdoll, "soldier", "{}: the ragdoll could not be made", object().Path());
  deadRagdoll = ragdoll;
  RemoveBodyComponent = ragdoll->Get<RangeBody>();
  if (engine::MeshView* skin = CurrentMat.get()) {
    if (auto* swapper = ragdoll->GetInChildren<EnemyMaterialSwapper>())
      swapper->MaterialChange(skin->material());
    else
      Log::Debug("soldier", "{}: the ragdoll has no EnemyMaterialSwapper for its material",
                 object().Path());
  }
  CopyTransformsRecurse(transform(), ragdoll->transform());
  PushRagdoll(*ragdoll);
  if (RemoveBodyComponent) RemoveBodyComponent->SetEnabled(true);
  Destroy(&object());
}

void EnemySoldierAI::PushRagdoll(SceneObject& ragdoll) {
  // With a cast mask, a part the killing shot's line meets is pushed along the shot.
  if (raymask != 0 && glm::dot(attackDir2, attackDir2) > MIN_LENGTH_SQUARED) {
    const auto hit = engine().Service<engine::PhysicsWorld>().SweepSphere(
        attackerPos2, DEATH_CAST_RADIUS, attackDir2, DEATH_CAST_RANGE,
        static_cast<std::uint32_t>(raymask));
    if (hit && hit->body && attackDir2.x != 0) {
      hit->body->ApplyImpulse(attackDir2 * DEATH_PUSH_PER_UNIT);
      return;
    }
  }
  // Otherwise every body flies away from a point below the attacker.
  const glm::vec3 below = attackerPos2 - glm::vec3(0, DEATH_PUSH_BELOW, 0);
  const glm::vec3 away = transform().position() - below;
  if (glm::dot(away, away) <= MIN_LENGTH_SQUARED) return;
  const glm::vec3 direction = glm::normalize(away);
  for (engine::RigidBody* body : ragdoll.GetAllInChildren<engine::RigidBody>())
    body->ApplyImpulse(direction * engine().random().Range(DEATH_PUSH_MIN, DEATH_PUSH_MAX));
}

void EnemySoldierAI::CopyTransformsRecurse(Transform& src, Transform& dst) {
  dst.SetPose(src.position(), src.rotation());
  if (src.object().selfShown()) dst.object().SetShown(true);
  for (Transform* child : dst.children()) {
    for (Transform* source : src.children()) {
      if (source->object().name != child->object().name) continue;
      CopyTransformsRecurse(*source, *child);
      break;
    }
  }
}

}  // namespace qm::game
