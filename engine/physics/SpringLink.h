#pragma once
// A spring between this object's RigidBody and a connected body (or a fixed world point when
// none is set), applied by the world as a force before every physics step. The anchors are in
// each body's local frame (connectedAnchor is a world point when there is no connected body).
// Between minDistance and maxDistance the joint is slack; beyond either it pulls (or pushes)
// with spring * stretch + damper * stretch speed, newtons, along the line between anchors.
// The object dragger carries things with it: a kinematic hand body, maxDistance as the slack.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace qm::engine {

class RigidBody;

class SpringLink : public Component {
  QM_COMPONENT(SpringLink, Component)
 public:
  Ref<RigidBody> connectedBody;
  glm::vec3 anchor{0, 0, 0};
  glm::vec3 connectedAnchor{0, 0, 0};
  float spring = 10.0f;      // N/m
  float damper = 0.2f;       // N·s/m
  float minDistance = 0.0f;  // metres
  float maxDistance = 0.0f;  // metres

  void VisitFields(FieldVisitor& v) override;

  // Distance between the two anchors now, metres.
  float CurrentDistance() const;
  // World positions of the two anchors.
  glm::vec3 WorldAnchor() const;
  glm::vec3 WorldConnectedAnchor() const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace qm::engine
