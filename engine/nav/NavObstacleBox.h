#pragma once
// A solid box of static level geometry for the navigation bake, for objects that have no
// collider (or for shapes the physics world should not see). Its top is walkable floor when
// flat enough, its sides are walls. The surface above it reads it when it bakes.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace qm::engine {

class NavObstacleBox : public Component {
  QM_COMPONENT(NavObstacleBox, Component)
 public:
  glm::vec3 center{0, 0, 0};  // local offset of the box's centre, metres
  glm::vec3 size{1, 1, 1};    // full edge lengths in the object's local frame, metres

  void VisitFields(FieldVisitor& v) override;
};

}  // namespace qm::engine
