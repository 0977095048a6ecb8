#pragma once
// A simulated body: the colliders on its object and on children without a body of their own
// make up its shape. Dynamic bodies are moved by the world and write their pose back to the
// object after every physics step; kinematic bodies follow their object (or MoveTo) and push
// dynamic ones out of the way, carrying those that rest on them.
//
// Damping follows v <- v / (1 + damping * dt) once per physics step (dt in scaled seconds).
// Anti-tunnelling, one rule for every fast mover (shots, grenades, casings): a body with
// continuousCollision set sweeps a sphere of ccdRadius (0: the inner radius of its smallest
// collider) along the motion of each step that would carry it farther than that radius. If
// the sweep meets a solid collider it may touch, the body ends the step on that surface with
// its velocity kept, and the next step's contact (and OnContactBegin) answers it. It costs one
// sphere sweep per fast step.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <optional>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace qm::engine {

namespace physics_detail {
struct BodyProxy;
}

class RigidBody : public Component {
  QM_COMPONENT(RigidBody, Component)
 public:
  float mass = 1.0f;             // kg
  float linearDamping = 0.0f;    // 1/s
  float angularDamping = 0.05f;  // 1/s
  bool useGravity = true;
  bool isKinematic = false;
  bool freezeRotationX = false;
  bool freezeRotationY = false;
  bool freezeRotationZ = false;
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezePositionZ = false;
  float maxAngularSpeed = 7.0f;     // radians per second
  glm::vec3 centerOfMass{0, 0, 0};  // in the object's local frame
  bool interpolate = false;         // smoothing for the window's frames; no effect headless
  bool continuousCollision = false;
  float ccdRadius = 0.0f;  // metres; 0 picks one from the colliders

  RigidBody();
  ~RigidBody() override;

  void VisitFields(FieldVisitor& v) override;

  // Velocity of the centre of mass (m/s) and angular velocity (radians/s), world frame.
  glm::vec3 velocity() const;
  glm::vec3 angularVelocity() const;
  void SetVelocity(glm::vec3 v);
  void SetAngularVelocity(glm::vec3 w);
  // Velocity of the body at a world point, m/s.
  glm::vec3 VelocityAtPoint(glm::vec3 worldPoint) const;
  glm::vec3 worldCenterOfMass() const;

  // Switching keeps the pose; back to dynamic restores mass and inertia, at rest.
  void SetKinematic(bool kinematic);
  void SetMass(float kg);

  // Forces and torques (kinds in PhysicsTypes.h). A call on a sleeping body wakes it first.
  void AddForce(glm::vec3 force, ForceKind kind = ForceKind::Force);
  void AddRelativeForce(glm::vec3 localForce, ForceKind kind = ForceKind::Force);
  void AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceKind kind = ForceKind::Force);
  void AddTorque(glm::vec3 torque, ForceKind kind = ForceKind::Force);
  void AddRelativeTorque(glm::vec3 localTorque, ForceKind kind = ForceKind::Force);
  // An explosion at centre: the body is pushed along the line from (centre - up * lift) to its
  // centre of mass with strength * (1 - d / radius), d being the distance from the explosion
  // centre to the centre of mass (no falloff when radius is 0; nothing beyond radius). The
  // kind says how strength is read (Impulse by default: newton-seconds).
  void AddExplosionImpulse(float strength, glm::vec3 explosionCenter, float radius,
                           float lift = 0.0f, ForceKind kind = ForceKind::Impulse);

  // Kinematic bodies: the pose to reach at the next physics step, with the velocity that
  // implies (what pushes and carries others). On a dynamic body: a teleport.
  void MovePosition(glm::vec3 position);
  void MoveRotation(glm::quat rotation);

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  // The physics world's bookkeeping; not for game code.
  physics_detail::BodyProxy* proxy() const { return proxy_; }
  void SetProxy(physics_detail::BodyProxy* proxy) { proxy_ = proxy; }
  std::optional<glm::vec3> pendingPosition;
  std::optional<glm::quat> pendingRotation;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 public:
  void OnLayerChanged() override;
  void OnParentChanged() override;

 private:
  physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace qm::engine
