/*
 * Ties a collider component to its entry in the physics world. Enabling adds it and disabling or
 * destroying removes it, while the proxy pointer records whether the world holds it now. Setters
 * write the field first and then tell the world, which reads the new values from the collider;
 * layer and parent changes are passed on the same way.
 */
#include "engine/physics/Collider.h"

#include <array>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(Collider)

std::span<const std::string_view> FieldEnumNames(ColliderShape) {
  // In the order of ColliderShape's values.
  static constexpr std::array<std::string_view, 5> NAMES{"Box", "Sphere", "Capsule", "Mesh",
                                                         "HeightField"};
  return NAMES;
}

std::span<const std::string_view> FieldEnumNames(Axis) {
  static constexpr std::array<std::string_view, 3> NAMES{"X", "Y", "Z"};
  return NAMES;
}

Collider::Collider() = default;

Collider::~Collider() {
  // An object dropped without callbacks (engine shutdown) still leaves the world cleanly.
  if (proxy_) {
    // The false means no notification: callbacks aren't wanted for an object dropped this way.
    // FindService may return null, in which case there is no world left to tell.
    if (PhysicsWorld* world = object().engine().FindService<PhysicsWorld>())
      world->impl().RemoveCollider(*this, false);
  }
}

void Collider::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("shape", shape);
  // Bullet takes these as they are; a shape beyond a few kilometres overflows its broadphase.
  v.Field("center", center, {-1e5, 1e5});
  v.Field("size", size, {0, 1e5});
  v.Field("radius", radius, {0, 1e5});
  v.Field("height", height, {0, 1e5});
  v.Field("axis", axis);
  v.Field("isTrigger", isTrigger);
  v.Field("material", material);
  v.Field("vertices", vertices);
  v.Field("indices", indices);
}

void Collider::ShapeChangedNow() {
  // Without a proxy no Bullet shape exists to update, so the field write alone is enough.
  if (!proxy_) return;
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>())
    world->ColliderShapeChanged(*this);
}

void Collider::SetCenter(glm::vec3 localCenter) {
  center = localCenter;
  ShapeChangedNow();
}
void Collider::SetSize(glm::vec3 boxSize) {
  size = boxSize;
  ShapeChangedNow();
}
void Collider::SetRadius(float r) {
  radius = r;
  ShapeChangedNow();
}
void Collider::SetHeight(float h) {
  height = h;
  ShapeChangedNow();
}
void Collider::SetTrigger(bool trigger) {
  isTrigger = trigger;
  ShapeChangedNow();
}
void Collider::SetMaterial(const PhysicsMaterial& m) {
  material = m;
  ShapeChangedNow();
}
void Collider::SetMesh(std::vector<glm::vec3> meshVertices, std::vector<int> meshIndices) {
  vertices = std::move(meshVertices);
  indices = std::move(meshIndices);
  // The world's shape key holds this version and the array sizes, not the vertices themselves.
  // Replacing an 8-vertex, 36-index mesh with another of the same counts is noticed only because
  // the version went up.
  ++meshVersion_;
  ShapeChangedNow();
}

RigidBody* Collider::attachedBody() const {
  // A solid collider reports the body whose compound it is in, a trigger the body it rides on.
  return proxy_ ? proxy_->attachedBody() : nullptr;
}

Bounds Collider::bounds() const {
  // A proxy can have a null shape when the fields describe nothing that can collide.
  if (!proxy_ || !proxy_->shape) return {};
  btVector3 lo, hi;
  // The box is aligned to the world axes, so a rotated shape's bounds can be larger than the
  // shape.
  proxy_->shape->getAabb(proxy_->WorldTransform(), lo, hi);
  return {physics_detail::ToGlm(lo), physics_detail::ToGlm(hi)};
}

void Collider::OnEnabled() {
  engine().Service<PhysicsWorld>().AddCollider(*this);
}

void Collider::OnDisabled() {
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::OnDestroyed() {
  if (!proxy_) return;
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

void Collider::OnLayerChanged() {
  if (!proxy_) return;
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RefilterCollider(*this);
}

void Collider::OnParentChanged() {
  if (!proxy_) return;
  // A new parent can change which RigidBody is nearest up the hierarchy, so the collider's place
  // has to be worked out again.
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->ReseatCollider(*this);
}

}  // namespace qm::engine
