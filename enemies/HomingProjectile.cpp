/*
 * Flies a bullet and spends it on the first collider its sweep accepts. Both OnStart and OnFrame
 * go through Move, which places the bullet at the contact point and hands over to Strike. Strike
 * hides the object, and the shown check in Move then keeps it from flying or hitting again until
 * its timed destruction.
 */
#include "enemies/HomingProjectile.h"

#include "common/Layers.h"
#include "common/NpcPlayerLink.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::game {

void HomingProjectile::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("LifeTime", LifeTime);
  v.Field("Damage", Damage);
  v.Field("speed", speed);
  v.Field("target", target);
  v.Field("homingTrackingSpeed", homingTrackingSpeed);
  // targetRotation is not listed: its all-zero default is no rotation a file could write.
}

void HomingProjectile::SetTarget(Transform* Target) {
  // Keeps the object that owns the transform; null clears the target.
  target = Target ? &Target->object() : nullptr;
}

void HomingProjectile::OnStart() {
  // The first frame moves twice: here and in this frame's OnFrame.
  Move(clock().frameTime());
  Destroy(&object(), LifeTime);
}

void HomingProjectile::OnFrame() {
  Move(clock().frameTime());
}

void HomingProjectile::Move(float dt) {
  if (!object().shownInScene()) return;
  const float step = speed * dt;
  // At speed 100 a 0.02 s frame sweeps 2 m; a frame of no time has no stretch to sweep.
  if (step <= 0) return;
  const glm::vec3 from = transform().position();
  const glm::vec3 heading = transform().forward();
  const Transform* own = shooter ? &shooter->transform() : nullptr;
  for (const engine::QueryHit& hit : engine().Service<engine::PhysicsWorld>().RaycastMany(
           from, heading, step, layer::SOLDIER_BULLET_MASK)) {
    // The first hit past this filter ends the flight, so the order of the results decides what is
    // struck.
    if (!hit.object || (own && hit.object->transform().IsChildOf(*own))) continue;
    transform().SetPosition(hit.point);
    Strike(*hit.object);
    return;
  }
  transform().SetPosition(from + heading * step);
}

void HomingProjectile::Strike(SceneObject& struck) {
  if (struck.tag == "Player") {
    fpsPlayer = NpcPlayerLink::CharacterOn(struck);
    if (!NpcPlayerLink::Hurt(fpsPlayer, struck, Damage))
      Log::Debug("soldier", "a bullet met {} with no player character on it", struck.Path());
  }
  object().SetShown(false);
}

QM_REGISTER_COMPONENT(HomingProjectile)

}  // namespace qm::game
