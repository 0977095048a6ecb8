/*
 * Passes a body component's game-facing calls on to the Bullet rigid body behind proxy_, which is
 * null while the body is not in the world. Enabling hands the component to PhysicsWorld; disabling
 * or destroying it takes it out again. The public force and torque calls funnel into Push, PushAt
 * and Twist, which fail without a proxy, ignore kinematic bodies and wake the body before acting.
 * Pose targets for a kinematic body in the world wait in the pending fields instead of moving the
 * transform at once.
 */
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

// A proxy still set here means the world still holds this body. FindService, unlike Service, does
// not make a world just to leave it.
RigidBody::~RigidBody() {
  if (proxy_) {
    if (PhysicsWorld* world = object().engine().FindService<PhysicsWorld>())
      world->impl().RemoveBody(*this, false);
  }
}

void LockedAxes::VisitFields(FieldVisitor& v) {
  v.Field("moveX", moveX);
  v.Field("moveY", moveY);
  v.Field("moveZ", moveZ);
  v.Field("turnX", turnX);
  v.Field("turnY", turnY);
  v.Field("turnZ", turnZ);
}

// Only settings are visited; the proxy and the pending targets are run-time state and stay out.
void RigidBody::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("mass", mass);
  v.Field("linearDamping", linearDamping);
  v.Field("angularDamping", angularDamping);
  v.Field("gravityScale", gravityScale);
  v.Field("kinematic", kinematic);
  v.Field("lockedAxes", lockedAxes);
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
  if (kinematic) return;
  proxy_->rigid->activate(true);
  // Bullet does not apply the linear factor in setLinearVelocity, so it is multiplied in here.
  // With a factor of (1, 0, 1), a request for (3, 4, 0) sets (3, 0, 0).
  proxy_->rigid->setLinearVelocity(ToBt(v) * proxy_->rigid->getLinearFactor());
}

void RigidBody::SetAngularVelocity(glm::vec3 w) {
  QM_FAIL_IF(!proxy_, "physics", "SetAngularVelocity on {}: the body is not in the world",
             object().Path());
  if (kinematic) return;
  proxy_->rigid->activate(true);
  proxy_->rigid->setAngularVelocity(ToBt(w) * proxy_->rigid->getAngularFactor());
}

glm::vec3 RigidBody::VelocityAtPoint(glm::vec3 worldPoint) const {
  if (!proxy_) return glm::vec3(0);
  const btRigidBody& rigid = *proxy_->rigid;
  // Despite its name, Bullet's call wants the offset from the centre of mass in world axes, and
  // returns v + w x offset. Spinning at (0, 2, 0), a point offset by (3, 0, 0) gains (0, 0, -6).
  return ToGlm(rigid.getVelocityInLocalPoint(ToBt(worldPoint) - rigid.getCenterOfMassPosition()));
}

glm::vec3 RigidBody::worldCenterOfMass() const {
  if (proxy_) return ToGlm(proxy_->rigid->getCenterOfMassPosition());
  return transform().PointToWorld(centerOfMass);
}

// Without a proxy only the field changes.
void RigidBody::SetKinematic(bool on) {
  kinematic = on;
  if (proxy_) proxy_->world->ApplyBodySettings(*proxy_, false);
}

void RigidBody::SetMass(float kg) {
  mass = kg;
  if (proxy_) proxy_->world->ApplyBodySettings(*proxy_, false);
}

void RigidBody::ApplyForce(glm::vec3 force) {
  Push(force, PushKind::Force, "ApplyForce");
}
void RigidBody::Accelerate(glm::vec3 acceleration) {
  Push(acceleration, PushKind::Acceleration, "Accelerate");
}
void RigidBody::ApplyImpulse(glm::vec3 impulse) {
  Push(impulse, PushKind::Impulse, "ApplyImpulse");
}
void RigidBody::ChangeVelocity(glm::vec3 velocityChange) {
  Push(velocityChange, PushKind::VelocityChange, "ChangeVelocity");
}
void RigidBody::ApplyForceAt(glm::vec3 force, glm::vec3 worldPoint) {
  PushAt(force, worldPoint, PushKind::Force, "ApplyForceAt");
}
void RigidBody::ApplyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint) {
  PushAt(impulse, worldPoint, PushKind::Impulse, "ApplyImpulseAt");
}
// Push works in world axes, so local vectors are turned first.
void RigidBody::ApplyLocalForce(glm::vec3 localForce) {
  Push(transform().DirectionToWorld(localForce), PushKind::Force, "ApplyLocalForce");
}
void RigidBody::ApplyLocalImpulse(glm::vec3 localImpulse) {
  Push(transform().DirectionToWorld(localImpulse), PushKind::Impulse, "ApplyLocalImpulse");
}
void RigidBody::ApplyTorque(glm::vec3 torque) {
  Twist(torque, PushKind::Force, "ApplyTorque");
}
void RigidBody::ApplyAngularImpulse(glm::vec3 angularImpulse) {
  Twist(angularImpulse, PushKind::Impulse, "ApplyAngularImpulse");
}
void RigidBody::ApplyAngularAcceleration(glm::vec3 angularAcceleration) {
  Twist(angularAcceleration, PushKind::Acceleration, "ApplyAngularAcceleration");
}
void RigidBody::ChangeAngularVelocity(glm::vec3 angularVelocityChange) {
  Twist(angularVelocityChange, PushKind::VelocityChange, "ChangeAngularVelocity");
}
void RigidBody::ApplyLocalTorque(glm::vec3 localTorque) {
  Twist(transform().DirectionToWorld(localTorque), PushKind::Force, "ApplyLocalTorque");
}
void RigidBody::ApplyLocalAngularImpulse(glm::vec3 localAngularImpulse) {
  Twist(transform().DirectionToWorld(localAngularImpulse), PushKind::Impulse,
        "ApplyLocalAngularImpulse");
}

// The name in call only serves the failure message, so that it shows which public method was used.
void RigidBody::Push(glm::vec3 force, PushKind kind, const char* call) {
  QM_FAIL_IF(!proxy_, "physics", "{} on {}: the body is not in the world", call, object().Path());
  if (kinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 f = ToBt(force);
  switch (kind) {
    case PushKind::Force:
      // Bullet adds forces up until the step, so several calls before it combine.
      rigid.applyCentralForce(f);
      break;
    case PushKind::Acceleration:
      // Multiplying by mass cancels Bullet's division by it: 3 m/s² on 4 kg becomes 12 N, which
      // moves the body at 3 m/s² again.
      rigid.applyCentralForce(f * mass);
      break;
    case PushKind::Impulse:
      rigid.applyCentralImpulse(f);
      break;
    case PushKind::VelocityChange:
      // Bullet's force and impulse calls apply the linear factor themselves, but setting a
      // velocity does not; without it a push would move locked axes.
      rigid.setLinearVelocity(rigid.getLinearVelocity() + f * rigid.getLinearFactor());
      break;
  }
}

void RigidBody::PushAt(glm::vec3 force, glm::vec3 worldPoint, PushKind kind, const char* call) {
  QM_FAIL_IF(!proxy_, "physics", "{} on {}: the body is not in the world", call, object().Path());
  if (kinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 f = ToBt(force);
  // Bullet expects the lever arm from the centre of mass, not a world point. An arm of (2, 0, 0)
  // with a force of (0, 3, 0) gives a torque of (0, 0, 6); a zero arm gives no turn.
  const btVector3 arm = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
  switch (kind) {
    case PushKind::Force:
      rigid.applyForce(f, arm);
      break;
    case PushKind::Acceleration:
      rigid.applyForce(f * mass, arm);
      break;
    case PushKind::Impulse:
      rigid.applyImpulse(f, arm);
      break;
    case PushKind::VelocityChange:
      rigid.applyImpulse(f * mass, arm);
      break;
  }
}

void RigidBody::Twist(glm::vec3 torque, PushKind kind, const char* call) {
  QM_FAIL_IF(!proxy_, "physics", "{} on {}: the body is not in the world", call, object().Path());
  if (kinematic) return;
  btRigidBody& rigid = *proxy_->rigid;
  rigid.activate(true);
  const btVector3 t = ToBt(torque);
  switch (kind) {
    case PushKind::Force:
      rigid.applyTorque(t);
      break;
    case PushKind::Acceleration:
      // Kept on the proxy rather than given to Bullet as a torque, which would be scaled by the
      // inverse inertia. Repeated calls add up.
      proxy_->pendingAngularAcceleration += torque;
      break;
    case PushKind::Impulse:
      rigid.applyTorqueImpulse(t);
      break;
    case PushKind::VelocityChange:
      rigid.setAngularVelocity(rigid.getAngularVelocity() + t * rigid.getAngularFactor());
      break;
  }
}

// Distance is measured from the true centre, and only the direction uses the lowered one, so lift
// does not change the strength. With strength 10, radius 4 and distance 1, the falloff is 0.75 and
// the impulse 7.5.
void RigidBody::ApplyBlast(float strength, glm::vec3 explosionCenter, float radius, float lift) {
  const glm::vec3 com = worldCenterOfMass();
  const float distance = glm::length(com - explosionCenter);
  if (radius > 0 && distance > radius) return;
  const float falloff = radius > 0 ? 1.0f - distance / radius : 1.0f;
  // Lowering the origin tilts the push upwards: a body at (3, 0, 0) from the centre with lift 4 is
  // pushed along (0.6, 0.8, 0).
  glm::vec3 direction = com - (explosionCenter - glm::vec3(0, lift, 0));
  const float length = glm::length(direction);
  // A body right at the origin has no direction to normalise, so it goes straight up instead of
  // dividing by zero.
  direction = length > 1e-6f ? direction / length : glm::vec3(0, 1, 0);
  Push(direction * (strength * falloff), PushKind::Impulse, "ApplyBlast");
}

void RigidBody::SetTargetPose(glm::vec3 position, glm::quat rotation) {
  SetTargetPosition(position);
  SetTargetRotation(rotation);
}

void RigidBody::SetTargetPosition(glm::vec3 position) {
  pendingPosition = position;
  // A dynamic body, or one outside the world, is moved at once. The target is then cleared so that
  // it cannot be applied later.
  if (!kinematic || !proxy_) {
    transform().SetPosition(position);
    pendingPosition.reset();
  }
}

void RigidBody::SetTargetRotation(glm::quat rotation) {
  pendingRotation = rotation;
  if (!kinematic || !proxy_) {
    transform().SetRotation(rotation);
    pendingRotation.reset();
  }
}

void RigidBody::PutToSleep() {
  if (!proxy_ || kinematic) return;
  // Velocities are cleared first, otherwise the body would resume its old motion on waking.
  proxy_->rigid->setLinearVelocity(btVector3(0, 0, 0));
  proxy_->rigid->setAngularVelocity(btVector3(0, 0, 0));
  proxy_->rigid->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::Wake() {
  if (proxy_ && !kinematic) proxy_->rigid->activate(true);
}

bool RigidBody::IsAsleep() const {
  // Reads Bullet's own state, so bodies that Bullet let fall asleep count too.
  return proxy_ && proxy_->rigid->getActivationState() == ISLAND_SLEEPING;
}

void RigidBody::OnEnabled() {
  engine().Service<PhysicsWorld>().AddBody(*this);
}

void RigidBody::OnDisabled() {
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveBody(*this);
}

void RigidBody::OnDestroyed() {
  // Nothing is left to remove if the proxy is already gone.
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
