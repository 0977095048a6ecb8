#include "enemies/RangeBody.h"

#include <vector>

#include "common/NpcPlayerLink.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace qm::game {

void RangeBody::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("bodyStayTime", bodyStayTime);
  v.Field("GunPickup", GunPickup);
}

void RangeBody::OnEnabled() {
  startTime = clock().time();
}

void RangeBody::OnPhysicsStep() {
  if (object().pendingDestroy() || clock().time() <= startTime + bodyStayTime) return;
  if (SceneObject* gun = GunPickup.get()) gun->transform().Reparent(nullptr, true);
  ReleaseProjectiles(object());
  Destroy(&object());
}

namespace {

void CollectProjectiles(const engine::Transform& parent, std::vector<Ref<SceneObject>>& out) {
  for (engine::Transform* child : parent.children()) {
    if (child->object().GetByTypeName("Projectile")) out.emplace_back(&child->object());
    CollectProjectiles(*child, out);
  }
}

}  // namespace

void RangeBody::ReleaseProjectiles(SceneObject& body) {
  std::vector<Ref<SceneObject>> stuck;
  CollectProjectiles(body.transform(), stuck);
  for (const Ref<SceneObject>& ref : stuck) {
    SceneObject* projectile = ref.get();
    if (!projectile) continue;
    projectile->transform().Reparent(nullptr, true);
    if (auto* rb = projectile->Get<engine::RigidBody>()) rb->SetKinematic(false);
    for (engine::Collider* box : projectile->GetAll<engine::Collider>())
      if (box->shape == engine::ColliderShape::Box) box->SetTrigger(false);
    projectile->tag = "Usable";
    if (Component* flight = projectile->GetByTypeName("Projectile"))
      NpcPlayerLink::WriteBool(*flight, "falling", true);
  }
}

QM_REGISTER_COMPONENT(RangeBody)

}  // namespace qm::game
