#pragma once
// A simulated body: the colliders on its object and on children without a body of their own
// make up its shape. Dynamic bodies are moved by the world and write their pose back to the
// object after every physics step; kinematic bodies follow their object (or SetTargetPose) and push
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

// Axes along which (move) and about which (turn) the world does not move the body, in world
// axes. A player capsule locks every turn so that only its own code turns it.
struct LockedAxes {
  bool moveX = false, moveY = false, moveZ = false;
  bool turnX = false, turnY = false, turnZ = false;
  void VisitFields(FieldVisitor& v);
  bool operator==(const LockedAxes&) const = default;
};

class RigidBody : public Component {
  QM_COMPONENT(RigidBody, Component)
 public:
  float mass = 1.0f;             // kg
  float linearDamping = 0.0f;    // 1/s
  float angularDamping = 0.05f;  // 1/s
  float gravityScale = 1.0f;     // times the world's gravity: 1 normal, 0 none
  bool kinematic = false;
  LockedAxes lockedAxes;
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
  void SetKinematic(bool on);
  void SetMass(float kg);

  // Pushes and twists. A call on a sleeping body wakes it first; a kinematic body ignores them.
  // dt is the physics step, m the mass (torques: the inertia in place of the mass):
  //   ApplyForce      Δv = F / m · dt     (newtons, spread over the next step)
  //   Accelerate      Δv = a · dt         (m/s², mass ignored)
  //   ApplyImpulse    Δv = J / m          (newton-seconds, at once)
  //   ChangeVelocity  Δv = dv             (m/s, mass ignored, at once)
  void ApplyForce(glm::vec3 force);
  void Accelerate(glm::vec3 acceleration);
  void ApplyImpulse(glm::vec3 impulse);
  void ChangeVelocity(glm::vec3 velocityChange);
  // At a world point: the push also turns the body about its centre of mass.
  void ApplyForceAt(glm::vec3 force, glm::vec3 worldPoint);
  void ApplyImpulseAt(glm::vec3 impulse, glm::vec3 worldPoint);
  // Given in the object's local frame.
  void ApplyLocalForce(glm::vec3 localForce);
  void ApplyLocalImpulse(glm::vec3 localImpulse);
  // Torques: newton-metres over the next step, newton-metre-seconds at once, rad/s² over the
  // next step (inertia ignored), rad/s at once (inertia ignored).
  void ApplyTorque(glm::vec3 torque);
  void ApplyAngularImpulse(glm::vec3 angularImpulse);
  void ApplyAngularAcceleration(glm::vec3 angularAcceleration);
  void ChangeAngularVelocity(glm::vec3 angularVelocityChange);
  void ApplyLocalTorque(glm::vec3 localTorque);
  void ApplyLocalAngularImpulse(glm::vec3 localAngularImpulse);
  // A blast at centre: the body gets an impulse (newton-seconds) along the line from
  // (centre - up * lift) to its centre of mass of strength * (1 - d / radius), d being the
  // distance from the blast centre to the centre of mass (no falloff when radius is 0; nothing
  // beyond radius).
  void ApplyBlast(float strength, glm::vec3 centre, float radius, float lift = 0.0f);

  // Kinematic bodies: the pose to reach at the next physics step, with the velocity that
  // implies (what pushes and carries others). On a dynamic body: a teleport.
  void SetTargetPose(glm::vec3 position, glm::quat rotation);
  void SetTargetPosition(glm::vec3 position);
  void SetTargetRotation(glm::quat rotation);

  void PutToSleep();
  void Wake();
  bool IsAsleep() const;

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
  enum class PushKind { Force, Acceleration, Impulse, VelocityChange };
  void Push(glm::vec3 amount, PushKind kind, const char* call);
  void PushAt(glm::vec3 amount, glm::vec3 worldPoint, PushKind kind, const char* call);
  void Twist(glm::vec3 amount, PushKind kind, const char* call);

  physics_detail::BodyProxy* proxy_ = nullptr;
};

}  // namespace qm::engine
