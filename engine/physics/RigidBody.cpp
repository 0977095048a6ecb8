#include "engine/physics/RigidBody.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(RigidBody)

using physics_detail::ToBt;
using physics_detail::ToGlm;

RigidBody::RigidBody() = default;

RigidBody::~RigidBody() {
  if (proxy_) {
    if (PhysicsWorld* world = object().engine().FindService<PhysicsWorld>())
      world->impl().RemoveBody(*this, false);
  }
}

void RigidBody::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mass", mass);
  v.Field("linearDamping", linearDamping);
  v.Field("angularDamping", angularDamping);
  v.Field("useGravity", useGravity);
  v.Field("isKinematic", isKinematic);
  v.Field("freezeRotationX", freezeRotationX);
  v.Field("freezeRotationY", freezeRotationY);
  v.Field("freezeRotationZ", freezeRotationZ);
  v.Field("freezePositionX", freezePositionX);
  v.Field("freezePositionY", freezePositionY);
  v.Field("freezePositionZ", freezePositionZ);
  v.Field("maxAngularSpeed", maxAngularSpeed);
  v.Field("centerOfMass", centerOfMass);
  v.Field("interpolate", interpolate);
  v.Field("continuousCollision", continuousCollision);
  v.Field("ccdRadius", ccdRadius);
}

glm::vec3 RigidBody::velocity() const {
  return proxy_ ? ToGlm(proxy_->rigid->getLinearVelocity()) : glm::vec3(0);
}

glm::vec3 RigidBody::angularVelocity() const {
  return proxy_ ? ToGlm(proxy_->rigid->getAngularVelocity()) : glm::vec3(0);
}

void RigidBody::SetVelocity(glm::vec3 v) {
  QM_FAIL_IF(!proxy_, "physics", "SetVelocity on {}: the body is not in the world",
             object().Path());
  if (isKinematic) return;
  proxy_->rigid->activate(true);
  proxy_->rigid->setLinearVelocity(ToBt(v) * proxy_->rigid->getLinearFactor());
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
  QM_FAIL_IF(!proxy_, "physics", "SetAngularVelocity on {}: the body is not in the world",
             object().Path());
  if (isKinematic) return;
  proxy_->rigid->activate(true);
  proxy_->rigid->setAngularVelocity(ToBt(w) * proxy_->rigid->getAngularFactor());
}

glm::vec3 RigidBody::VelocityAtPoint(glm::vec3 worldPoint) const {
  if (!proxy_) return glm::vec3(0);
  const btRigidBody& rigid = *proxy_->rigid;
  return ToGlm(rigid.getVelocityInLocalPoint(ToBt(worldPoint) - rigid.getCenterOfMassPosition()));
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  if (proxy_) return ToGlm(proxy_->rigid->getCenterOfMassPosition());
  return transform().PointToWorld(centerOfMass);
}

void RigidBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (proxy_) proxy_->world->ApplyBodySettings(*proxy_, false);
}

void RigidBody::SetMass(float kg) {
  mass = kg;
  if (proxy_) proxy_->world->ApplyBodySettings(*proxy_, false);
}

void RigidBody::AddForce(glm::vec3 force, ForceKind kind) {
  QM_FAIL_IF(!proxy_, "physics", "AddForce on {}: the body is not in the world", object().Path());
  if (isKinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 f = ToBt(force);
  switch (kind) {
    case ForceKind::Force:
      rigid.applyCentralForce(f);
      break;
    case ForceKind::Acceleration:
      rigid.applyCentralForce(f * mass);
      break;
    case ForceKind::Impulse:
      rigid.applyCentralImpulse(f);
      break;
    case ForceKind::VelocityChange:
      rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor());
      break;
  }
}

void RigidBody::AddRelativeForce(glm::vec3 localForce, ForceKind kind) {
  AddForce(transform().DirectionToWorld(localForce), kind);
}

void RigidBody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceKind kind) {
  QM_FAIL_IF(!proxy_, "physics", "AddForceAtPosition on {}: the body is not in the world",
             object().Path());
  if (isKinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 f = ToBt(force);
  const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
  switch (kind) {
    case ForceKind::Force:
      rigid.applyForce(f, arm);
      break;
    case ForceKind::Acceleration:
      rigid.applyForce(f * mass, arm);
      break;
    case ForceKind::Impulse:
      rigid.applyImpulse(f, arm);
      break;
    case ForceKind::VelocityChange:
      rigid.applyImpulse(f * mass, arm);
      break;
  }
}

void RigidBody::AddTorque(glm::vec3 torque, ForceKind kind) {
  QM_FAIL_IF(!proxy_, "physics", "AddTorque on {}: the body is not in the world", object().Path());
  if (isKinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 t = ToBt(torque);
  switch (kind) {
    case ForceKind::Force:
      rigid.applyTorque(t);
      break;
    case ForceKind::Acceleration:
      proxy_->pendingAngularAcceleration += torque;
      break;
    case ForceKind::Impulse:
      rigid.applyTorqueImpulse(t);
      break;
    case ForceKind::VelocityChange:
      rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
      break;
  }
}

void RigidBody::AddRelativeTorque(glm::vec3 localTorque, ForceKind kind) {
  AddTorque(transform().DirectionToWorld(localTorque), kind);
}

void RigidBody::AddExplosionImpulse(float strength, glm::vec3 explosionCenter, float radius,
                                    float lift, ForceKind kind) {
  const glm::vec3 com = worldCenterOfMass();
  const float distance = glm::length(com - explosionCenter);
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  glm::vec3 direction = com - (explosionCenter - glm::vec3(0, lift, 0));
  const float length = glm::length(direction);
  direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
  AddForce(direction * (strength * falloff), kind);
}

void RigidBody::MovePosition(glm::vec3 position) {
  pendingPosition = position;
  if (!isKinematic || !proxy_) {
    transform().SetPosition(position);
    pendingPosition.reset();
  }
}

void RigidBody::MoveRotation(glm::quat rotation) {
  pendingRotation = rotation;
  if (!isKinematic || !proxy_) {
    transform().SetRotation(rotation);
    pendingRotation.reset();
  }
}

void RigidBody::Sleep() {
  if (!proxy_ || isKinematic) return;
  proxy_->rigid->setLinearVelocity(btVector3(0, 0, 0));
  proxy_->rigid->setAngularVelocity(btVector3(0, 0, 0));
  proxy_->rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
  if (proxy_ && !isKinematic) proxy_->rigid->activate(true);
}

bool RigidBody::IsSleeping() const {
  return proxy_ && proxy_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::OnEnabled() {
  engine().Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisabled() {
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveBody(*this);
}

void RigidBody::OnDestroyed() {
  if (!proxy_) return;
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveBody(*this);
}

void RigidBody::OnLayerChanged() {
  if (!proxy_) return;
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RefilterBody(*this);
}

void RigidBody::OnParentChanged() {
  // The pose is pushed at the next sync; the body keeps its own colliders.
}

}  // namespace qm::engine
