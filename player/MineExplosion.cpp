/*
 * Runs a mine from first contact to blast, with the same component on the body and on its trigger
 * child. The child's OnTriggerBegin marks the body as triggered and starts the body's Detonate; a
 * hit on the body goes through ApplyDamage instead. The detonated flag lets only the first of
 * these start the routine, and triggered tells Detonate where to put its delay.
 */
#include "player/MineExplosion.h"

#include <glm/geometric.hpp>

#include "engine/audio/SoundSource.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "player/Blast.h"
#include "player/WeaponImpactEffects.h"

namespace qm::game {

void MineExplosion::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("explosionDamage", explosionDamage);
  v.Field("damageDelay", damageDelay);
  v.Field("blastForce", blastForce);
  v.Field("explosionFX", explosionFX);
  v.Field("beepFx", beepFx);
  v.Field("isRadiusCollider", isRadiusCollider);
  v.Field("blastMask", blastMask);
  v.Field("initPosMask", initPosMask);
  v.Field("triggered", triggered);
  v.Field("detonated", detonated);
  v.Field("audioPlayed", audioPlayed);
}

void MineExplosion::DescribeMethods(MethodTable& m) {
  m.Method("ApplyDamage", &MineExplosion::ApplyDamage);
  m.Method("AlignToGround", &MineExplosion::AlignToGround);
  // Registered by name because OnTriggerBegin starts it on the body as "Detonate".
  m.Routine("Detonate", &MineExplosion::Detonate);
}

MineExplosion* MineExplosion::Body() {
  if (!isRadiusCollider) return this;
  Transform* parent = transform().parent();
  // Only the direct parent is tried, so the trigger object must sit right below the body.
  return parent ? parent->object().Get<MineExplosion>() : nullptr;
}

engine::Collider* MineExplosion::TriggerSphere() {
  for (engine::Collider* collider : object().GetAllInChildren<engine::Collider>(true))
    if (collider->isTrigger && collider->shape == engine::ColliderShape::Sphere) return collider;
  return nullptr;
}

void MineExplosion::OnStart() {
  myTransform = &object();
  WeaponEffectsComponent = FindImpactEffects(engine());
  if (isRadiusCollider) return;
  engine::Collider* sphere = TriggerSphere();
  QM_FAIL_IF(!sphere, "mine", "{}: no trigger sphere below the mine; it never goes off by itself",
             object().Path());
  const glm::vec3 scale = sphere->transform().worldScale();
  // The largest axis scale counts: a radius of 1.5 scaled by (1, 2, 1) gives 3.
  radius = sphere->radius * std::max({scale.x, scale.y, scale.z});
  AlignToGround();
}

void MineExplosion::AlignToGround() {
  auto& physics = engine().Service<engine::PhysicsWorld>();
  const glm::vec3 down = -transform().up();
  auto ground = physics.Raycast(transform().position(), down, GROUND_PROBE,
                                static_cast<std::uint32_t>(initPosMask));
  // With no ground in reach the mine stays as placed and inPosition stays false.
  if (!ground) return;
  // Multiplying on the left applies the turn in world space, tilting the up axis onto the ground's
  // normal on top of the present rotation.
  transform().SetRotation(engine::RotationBetween(transform().up(), ground->normal) *
                          transform().rotation());
  transform().SetPosition(ground->point);
  inPosition = true;
}

void MineExplosion::DisarmTrigger() {
  if (engine::Collider* sphere = TriggerSphere()) sphere->SetEnabled(false);
}

void MineExplosion::OnTriggerBegin(engine::Collider& other) {
  if (!isRadiusCollider || detonated || other.isTrigger) return;
  const int touching = other.object().layer();
  // Bodies on other layers count only when a rigid body is attached.
  if (touching != layer::PLAYER && touching != layer::CHARACTERS && !other.attachedBody()) return;
  MineExplosion* body = Body();
  QM_FAIL_IF(!body, "mine", "{}: a mine's trigger with no mine body above it", object().Path());
  if (other.transform().IsChildOf(body->transform())) return;  // the mine's own parts
  detonated = true;
  if (body->detonated) return;
  // Both flags are set before the routine starts: Detonate reads triggered at once, and detonated
  // makes a later ApplyDamage return.
  body->triggered = body->detonated = true;
  DisarmTrigger();
  body->StartRoutine("Detonate");
}

void MineExplosion::ApplyDamage(float /*damage*/) {
  // The amount of damage is ignored, so any hit sets the mine off. triggered stays false, which
  // marks the mine as shot.
  if (isRadiusCollider || detonated) return;
  detonated = true;
  DisarmTrigger();
  StartRoutine(Detonate(), "Detonate");
}

Routine MineExplosion::Detonate() {
  auto* source = Get<engine::SoundSource>();
  if (triggered) {
    if (source && !beepFx.empty()) source->PlayOnce(beepFx);
    // Stepped on, the mine waits here and then explodes and blasts together; shot, it explodes
    // first and waits before the blast. With damageDelay 0.2 the blast comes 0.2 s after the start
    // either way.
    co_await Seconds(damageDelay);
  }
  explodePos = transform().position();
  ShowExplosionAt(WeaponEffectsComponent.get(), explodePos);
  // Only the meshes are hidden, since the routine still has the blast to run.
  SetMeshesShown(object(), false);
  if (source && !explosionFX.empty()) {
    const float scale = clock().timeScale();
    // At half time scale the pitch falls between 0.375 and 0.5.
    source->pitch = engine().random().Range(0.75f * scale, scale);
    source->PlayOnce(explosionFX);
  }
  audioPlayed = true;
  if (!triggered) co_await Seconds(damageDelay);
  engine::Collider* own = nullptr;
  for (engine::Collider* collider : object().GetAll<engine::Collider>())
    if (!collider->isTrigger) own = collider;
  Blast{.kind = Blast::Kind::Mine,
        .centre = explodePos,
        .radius = radius,
        .damage = explosionDamage,
        .force = blastForce,
        .mask = static_cast<std::uint32_t>(blastMask),
        .source = &object(),
        .sourceCollider = own}
      .Go(engine());
  // These are the body's own colliders; the trigger sphere was already switched off by
  // DisarmTrigger.
  for (engine::Collider* collider : object().GetAll<engine::Collider>())
    collider->SetEnabled(false);
}

QM_REGISTER_COMPONENT(MineExplosion)

}  // namespace qm::game
