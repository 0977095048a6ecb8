/*
 * Carries a pooled projectile through one launch: a reset to an unhit trigger with hidden meshes,
 * the meshes shown at the next frame update, then a first touch that either sticks the body or
 * makes it solid. Trigger and contact callbacks share Touch, where hitState blocks further touches
 * until InitializeProjectile runs again.
 */
#include "player/Projectile.h"

#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "player/ObjectPool.h"

namespace qm::game {

void Projectile::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("stickOnHit", stickOnHit);
  v.Field("objectPoolIndex", objectPoolIndex);
  v.Field("damageAdd", damageAdd);
}

void Projectile::DescribeMethods(MethodTable& m) {
  m.Method("InitializeProjectile", &Projectile::InitializeProjectile);
}

void Projectile::OnCreate() {
  if (engine::Collider* box = Get<engine::Collider>()) initialSize = box->size;
  initialScale = transform().localScale();
}

void Projectile::InitializeProjectile() {
  hitState = false;
  hitObject.Reset();
  // A thrown grenade is not an ammunition pickup until it has done its work.
  if (Component* pickup = object().GetByTypeName("AmmoPickup")) pickup->SetEnabled(false);
  if (engine::RigidBody* body = Get<engine::RigidBody>()) {
    // A stuck arrow was left kinematic by Touch; the reused copy must be dynamic again for an
    // impulse to move it.
    body->SetKinematic(false);
    body->interpolate = true;
    body->continuousCollision = true;
  }
  if (engine::Collider* box = Get<engine::Collider>()) {
    box->SetTrigger(true);
    if (box->shape == engine::ColliderShape::Box && initialSize != glm::vec3(0))
      box->SetSize(initialSize);
  }
  for (engine::MeshView* mesh : object().GetAllInChildren<engine::MeshView>(true))
    mesh->SetEnabled(false);
  meshPending_ = true;
  object().tag = "Untagged";
  // Detaches a reused arrow from whatever it stuck to. The scale is set afterwards, so it ends at
  // the recorded value whatever the reparenting did to it.
  if (ObjectPool* pool = ObjectPool::instance.get()) transform().Reparent(&pool->transform(), true);
  transform().SetLocalScale(initialScale);
}

void Projectile::OnFrame() {
  // The mesh shows from the frame after the launch, clear of the camera.
  if (!meshPending_) return;
  meshPending_ = false;
  for (engine::MeshView* mesh : object().GetAllInChildren<engine::MeshView>(true))
    mesh->SetEnabled(true);
}

void Projectile::OnTriggerBegin(engine::Collider& other) {
  Touch(other);
}

void Projectile::OnContactBegin(const engine::Contact& contact) {
  if (contact.collider) Touch(*contact.collider);
}

void Projectile::Touch(engine::Collider& other) {
  // Triggers and the player are ignored without setting hitState, so a later touch of something
  // solid still counts as the first.
  if (hitState || other.isTrigger) return;
  if (other.object().tag == "Player") return;
  hitState = true;
  hitObject = &other.object();
  engine::RigidBody* body = Get<engine::RigidBody>();
  if (stickOnHit) {
    if (body) {
      body->SetVelocity({0, 0, 0});
      body->SetAngularVelocity({0, 0, 0});
      body->SetKinematic(true);
    }
    // As a child of what it hit, the arrow moves along with it.
    transform().Reparent(&other.transform(), true);
    return;
  }
  // A grenade: solid from now on, so it lands, bounces and rests on what it met.
  if (engine::Collider* box = Get<engine::Collider>()) box->SetTrigger(false);
}

QM_REGISTER_COMPONENT(Projectile)

}  // namespace qm::game
