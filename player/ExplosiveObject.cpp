/*
 * Runs an explosive from damage to removal as a chain: ApplyDamage starts Detonate, which waits,
 * shows the effect, applies the blast or flash and starts DetectDestroyed, which waits for the
 * sound to end. The detonated flag lets damage start this chain once, and audioPlayed tells the
 * last routine that the sound was started. An objectPoolIndex of 0 marks an explosive that is
 * destroyed at the end; other values lead to a reset and a return to the pool.
 */
#include "player/ExplosiveObject.h"

#include <glm/geometric.hpp>

#include "common/EnemyLink.h"
#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshView.h"
#include "player/Blast.h"
#include "player/ObjectPool.h"
#include "player/StuckObjects.h"
#include "player/WeaponImpactEffects.h"
#include "session/SessionEvents.h"

namespace qm::game {

void ExplosiveObject::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("hitPoints", hitPoints);
  v.Field("explosionDamage", explosionDamage);
  v.Field("damageDelay", damageDelay);
  v.Field("blastForce", blastForce);
  v.Field("radius", radius);
  v.Field("blastMask", blastMask);
  v.Field("flashbang", flashbang);
  v.Field("aSource", aSource);
  v.Field("detonated", detonated);
  v.Field("audioPlayed", audioPlayed);
  v.Field("objectPoolIndex", objectPoolIndex);
}

void ExplosiveObject::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &ExplosiveObject::ApplyDamage);
  m.Method("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
  m.Routine("Detonate", &ExplosiveObject::Detonate);
  m.Routine("DetectDestroyed", &ExplosiveObject::DetectDestroyed);
}

void ExplosiveObject::OnCreate() {
  // Read before the first damage: a pooled charge is reset to what the file gave it.
  initialHitPoints = hitPoints;
  myTransform = &object();
  if (!aSource) aSource = Get<engine::SoundSource>();
}

void ExplosiveObject::OnStart() {
  WeaponEffectsComponent = FindImpactEffects(engine());
}

void ExplosiveObject::ApplyDamage(float damage) {
  hitPoints -= damage;
  if (hitPoints > 0 || detonated) return;
  // Set before the routine starts, so more hits during damageDelay, or damage from its own blast,
  // cannot start a second explosion. With 100 hit points, hits of 60 and 50 leave -10 and set it
  // off; a third hit only lowers the number.
  detonated = true;
  StartRoutine(Detonate(), "Detonate");
}

void ExplosiveObject::ShowExplosion() {
  ShowExplosionAt(WeaponEffectsComponent.get(), transform().position());
  SetMeshesShown(object(), false);
  if (engine::SoundSource* sound = aSource.get()) {
    const float scale = clock().timeScale();
    // Pitch follows the time scale so the sound slows with the game: at scale 0.5 it lies between
    // 0.375 and 0.5.
    sound->pitch = engine().random().Range(0.75f * scale, scale);
    sound->Play();
  }
  audioPlayed = true;
}

void ExplosiveObject::Flash() {
  const glm::vec3 centre = transform().position();
  EnemyLink::FlashNear(engine(), centre, FLASH_REACH, layer::BLAST_SIGHT_MASK);
  FlashSquadSoldiers(engine(), centre, FLASH_REACH, layer::BLAST_SIGHT_MASK);
  if (SceneObject* player = engine().FindByTag("Player");
      player && glm::distance(player->transform().position(), centre) <= FLASH_REACH)
    session::PlayerCaughtInFlash();
}

Routine ExplosiveObject::Detonate() {
  co_await Seconds(damageDelay);
  ShowExplosion();
  // Read after the delay, so a charge that is still moving goes off where it is now.
  const glm::vec3 centre = transform().position();
  if (flashbang) {
    Flash();
  } else {
    Blast{.kind = Blast::Kind::Explosive,
          .centre = centre,
          .radius = radius,
          .damage = explosionDamage,
          .force = blastForce,
          .mask = static_cast<std::uint32_t>(blastMask),
          .source = &object(),
          .attacker = &transform()}
        .Go(engine());
    if (objectPoolIndex != 0) EnemyLink::GrenadeNear(engine(), centre, GRENADE_REACH);
  }
  // A level explosive stays until its sound ends, so its colliders go off to keep the hidden
  // object from being hit or blocking the way. A pooled charge keeps them on, as
  // ResetExplosiveObject does not enable colliders again.
  if (objectPoolIndex == 0)
    for (engine::Collider* own : object().GetAll<engine::Collider>())
      own->SetEnabled(false);
  StartRoutine(DetectDestroyed(), "DetectDestroyed");
}

Routine ExplosiveObject::DetectDestroyed() {
  for (;;) {
    co_await Seconds(SOUND_CHECK_SECONDS);
    engine::SoundSource* sound = aSource.get();
    // A missing sound source counts as finished, so the object is still cleaned up after the first
    // wait.
    if (audioPlayed && !(sound && sound->playing())) break;
  }
  if (objectPoolIndex == 0) {
    FreePooledObjects(object());
    Destroy(&object());
    co_return;
  }
  // The reset comes before the return, so the pool gets a charge that is ready for its next use.
  ResetExplosiveObject();
  if (ObjectPool* pool = ObjectPool::instance.get()) {
    pool->RecyclePooledObj(objectPoolIndex, &object());
  } else {
    Log::Debug("explosive", "{}: no object pool to return to; hidden where it is", object().Path());
    object().SetShown(false);
  }
}

void ExplosiveObject::ResetExplosiveObject() {
  detonated = audioPlayed = false;
  hitPoints = initialHitPoints;
  SetMeshesShown(object(), true);
}

QM_REGISTER_COMPONENT(ExplosiveObject)

}  // namespace qm::game
