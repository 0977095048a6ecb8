/*
 * Fires an NPC's shots in bursts. A call to Fire from outside opens a burst by clearing
 * doneShooting; OnFrame then keeps calling Fire until shotsFired reaches the burst length or the
 * target is lost, and resets the counters. Fire spaces the shots by means of shooting and
 * shootStartTime. OneShot aims, casts the ray and passes the struck object to DamageHit, which
 * reads the damage from damageAmt. OnLateFrame works the muzzle flash from mFlashState and
 * shootStartTime.
 */
#include "enemies/NpcAttack.h"

#include <glm/geometric.hpp>

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "enemies/CharacterDamage.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcHitZone.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"

namespace qm::game {

namespace {

constexpr float FLASH_SHARE = 0.33f;  // of fireRate the flash stays up
constexpr float SHOT_VOLUME = 0.8f;   // heard at this volume whatever the source's setting

}  // namespace

// NpcPlayerLink::WriteBool finds fields by these quoted names, so renaming "reloading" would make
// a by-name write to it miss.
void NpcAttack::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("range", range);
  v.Field("inaccuracy", inaccuracy);
  v.Field("fireRate", fireRate);
  v.Field("burstShots", burstShots);
  v.Field("randomShots", randomShots);
  v.Field("force", force);
  v.Field("damage", damage);
  v.Field("isMeleeAttack", isMeleeAttack);
  v.Field("reloading", reloading);
  v.Field("muzzleFlash", muzzleFlash);
  v.Field("firesnd", firesnd);
  v.Field("fireFxRandPitch", fireFxRandPitch);
}

void NpcAttack::DescribeMethods(MethodTable& m) {
  m.Method("Fire", &NpcAttack::Fire);
}

void NpcAttack::OnEnabled() {
  myTransform = &object();
  muzzleFlashTransform = muzzleFlash ? &muzzleFlash->object() : nullptr;
  AIComponent = Get<NpcAI>();
  SceneObject* player = NpcPlayerLink::Player(engine());
  playerObj = player;
  WeaponEffectsComponent = player ? NpcPlayerLink::WeaponEffects(engine(), player) : nullptr;
  FPSWalker = NpcPlayerLink::Motor(player);
  aSource = Get<engine::SoundSource>();
  // Puts the last shot two intervals back, so FireRatePassed holds at once: at time 0 with
  // fireRate 0.097, 0 >= -0.194 + 0.097. A shooting flag left from before is then cleared on the
  // next frame.
  shootStartTime = -2.0 * fireRate;
}

bool NpcAttack::FireRatePassed() const {
  return clock().time() >= shootStartTime + fireRate;
}

void NpcAttack::OnFrame() {
  // Must come before the call to Fire: with shooting cleared here the next shot leaves in this
  // same frame, while Fire would spend one call just clearing it.
  if (FireRatePassed()) shooting = false;
  NpcAI* brain = AIComponent.get();
  // shotsFired already counts the shot that opened the burst, so burstShots 3 with a roll of 2
  // gives 5 shots in all.
  if (!doneShooting && shotsFired < burstShots + randShotsAmt && brain && brain->TargetIsValid()) {
    Fire();
    // Rolled once per burst, since a new roll each frame would keep moving the limit. randomShots
    // 3 gives 0, 1 or 2.
    if (!randBurstState) {
      randShotsAmt = randomShots > 0 ? engine().random().Range(0, randomShots) : 0;
      randBurstState = true;
    }
    return;
  }
  doneShooting = true;
  shotsFired = 0;
  randBurstState = false;
}

void NpcAttack::Fire() {
  // A reload neither counts a shot nor touches doneShooting, so an open burst goes on afterwards
  // if the target is still valid.
  if (reloading) {
    shooting = false;
    return;
  }
  if (!shooting) {
    OneShot();
    shootStartTime = clock().time();
    shooting = true;
    doneShooting = false;
  } else if (FireRatePassed()) {
    shooting = false;  // the next call fires
  }
}

void NpcAttack::OneShot() {
  NpcAI* brain = AIComponent.get();
  QM_FAIL_IF(!brain, "npc", "{}: a gun without a brain", object().Path());
  glm::vec3 position = transform().position();
  targetPos = brain->lastVisibleTargetPosition;
  auto& random = engine().random();
  auto spread = [&] {
    return glm::vec3(random.Range(-inaccuracy, inaccuracy), random.Range(-inaccuracy, inaccuracy),
                     random.Range(-inaccuracy, inaccuracy));
  };
  if (glm::distance(position, targetPos) > EXACT_AIM_DISTANCE) {
    targetPos += spread();
    SceneObject* player = playerObj.get();
    // A target without a TargetAIComponent is taken to be the player. Standing, the player is
    // aimed at higher by targetEyeHeight; crouched or prone, at the last seen point plus spread.
    if (!brain->TargetAIComponent && player && !NpcPlayerLink::Crouched(player) &&
        !NpcPlayerLink::Prone(player))
      targetPos += player->transform().up() * brain->targetEyeHeight;
  }
  rayOrigin = position + glm::vec3(0, brain->eyeHeight, 0);
  glm::vec3 toTarget = targetPos - rayOrigin;
  float distance = glm::length(toTarget);
  // With the target exactly at the ray's origin there is no direction to normalise, and the
  // division would give NaN.
  targetDir = distance > 0 ? toTarget / distance : transform().forward();
  if (SceneObject* flash = muzzleFlashTransform.get())
    NpcPlayerLink::BulletTracers(WeaponEffectsComponent.get(), targetDir,
                                 flash->transform().position(), -3, 0, false);

  // Every hit along the ray, nearest first: the first that is not this NPC takes the shot.
  auto& world = engine().Service<engine::PhysicsWorld>();
  // The ray is only as long as the way to targetPos, so an object behind that point is not hit.
  std::vector<engine::QueryHit> hits = world.RaycastMany(
      rayOrigin, targetDir, distance, static_cast<std::uint32_t>(brain->searchMask));
  const engine::QueryHit* hit = nullptr;
  for (const engine::QueryHit& candidate : hits) {
    // The ray starts inside the NPC's own body, whose child colliders would otherwise stop the
    // shot.
    if (candidate.object && candidate.object->transform().IsChildOf(transform())) continue;
    hit = &candidate;
    break;
  }
  hitObject = hit != nullptr;
  if (hit && hit->object) {
    // Kinematic bodies get no push. With force 20 and a physics step of 0.02 s the push is 20 /
    // (0.02 * 100) = 10; a shorter step gives a larger one.
    if (hit->body && !hit->body->kinematic)
      hit->body->ApplyForceAt(targetDir * force / (clock().physicsStep() * 100), hit->point);
    int hitLayer = hit->object->layer();
    if (hitLayer != layer::PLAYER && hitLayer != layer::PLAYER_LEAN)
      NpcPlayerLink::ImpactEffects(WeaponEffectsComponent.get(), hit->collider, hit->point, true,
                                   isMeleeAttack, hit->normal);
    // Must be set before DamageHit, which reads it. damage 10 gives 10 to 20.
    damageAmt = random.Range(damage, damage * 2);
    DamageHit(*hit->object);
  }

  if (engine::SoundSource* source = aSource.get()) {
    source->clip = firesnd;
    source->pitch = random.Range(fireFxRandPitch, 1.0f);
    // Dividing by the source's volume cancels it out: at 0.5 the scale is 1.6, and 0.5 * 1.6 =
    // 0.8. A source at 0 stays silent and is kept out of the division.
    if (source->volume > 0 && !firesnd.empty())
      source->PlayOnce(firesnd, SHOT_VOLUME / source->volume);
  }
  ++shotsFired;
  mFlashState = true;
  SetEnabled(true);
}

void NpcAttack::DamageHit(SceneObject& hit) {
  switch (hit.layer()) {
    case layer::PLAYER:
    case layer::PLAYER_LEAN:
      NpcPlayerLink::Hurt(hit, damageAmt, &transform(), isMeleeAttack);
      if (Component* relay = hit.GetByTypeName("FallDamage"))
        relay->CallMethod("ApplyDamage", engine::Arg(damageAmt));
      return;
    case layer::CHARACTERS: {
      Hit shot{.amount = damageAmt, .from = transform().position(), .attacker = &transform()};
      if (auto* body = hit.Get<CharacterDamage>()) body->ApplyDamage(shot);
      if (auto* zone = hit.Get<NpcHitZone>()) zone->ApplyDamage(shot);
      return;
    }
    case layer::WORLD: {
      if (Component* breakable = hit.GetByTypeName("BreakableObject"))
        breakable->CallMethod("ApplyDamage", engine::Arg(damageAmt));
      // At most one of these three takes the damage, the first found in this order; a
      // BreakableObject on the same object is damaged as well.
      for (const char* kind : {"UsableItem", "ExplosiveObject", "MineExplosion"}) {
        if (Component* target = hit.GetByTypeName(kind)) {
          target->CallMethod("ApplyDamage", engine::Arg(damageAmt));
          break;
        }
      }
      return;
    }
    default:
      return;  // shell casings (12) and the rest take nothing
  }
}

void NpcAttack::OnLateFrame() {
  engine::MeshView* flash = muzzleFlash.get();
  if (!flash) return;
  // With fireRate 0.097 the flash stays up for about 0.032 s after the shot. mFlashState is true
  // from the shot until the flash is shown, so it is switched on once per shot and off when the
  // time has run out.
  bool within = clock().time() < shootStartTime + FLASH_SHARE * fireRate;
  if (within && mFlashState) {
    flash->SetEnabled(true);
    mFlashState = false;
  } else if (!within && !mFlashState) {
    flash->SetEnabled(false);
  }
}

QM_REGISTER_COMPONENT(NpcAttack)

}  // namespace qm::game
