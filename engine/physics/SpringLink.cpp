/*
 * Adds an enabled spring to the physics world, takes it out when disabled, and works out its two
 * ends in world space. No force is computed here.
 */
#include "engine/physics/SpringLink.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(SpringLink)

void SpringLink::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("connectedBody", connectedBody);
  v.Field("anchor", anchor);
  v.Field("connectedAnchor", connectedAnchor);
  v.Field("spring", spring);
  v.Field("damper", damper);
  v.Field("minDistance", minDistance);
  v.Field("maxDistance", maxDistance);
}

glm::vec3 SpringLink::WorldAnchor() const {
  return transform().PointToWorld(anchor);
}

glm::vec3 SpringLink::WorldConnectedAnchor() const {
  // The body is looked up at each call, so clearing it turns the same numbers into world
  // coordinates: (0, 1, 0) is a point near an unrotated, unscaled body at (5, 0, 0), giving (5, 1,
  // 0), but plain (0, 1, 0) with no body.
  if (RigidBody* other = connectedBody.get())
    return other->transform().PointToWorld(connectedAnchor);
  return connectedAnchor;
}

float SpringLink::CurrentDistance() const {
  return glm::length(WorldConnectedAnchor() - WorldAnchor());
}

void SpringLink::OnEnabled() {
  engine().Service<PhysicsWorld>().AddJoint(*this);
}

void SpringLink::OnDisabled() {
  // Unlike enabling, disabling copes with a world that can't be found and then does nothing.
  if (PhysicsWorld* world = engine().FindService<PhysicsWorld>()) world->RemoveJoint(*this);
}

}  // namespace qm::engine
