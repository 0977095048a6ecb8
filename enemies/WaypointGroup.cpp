#include "enemies/WaypointGroup.h"

namespace qm::game {

void WaypointGroup::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("drawWaypoints", drawWaypoints);
}

void WaypointGroup::CollectWaypoints() {
  myTransform = &object();
  wayPoints.clear();
  for (engine::Transform* child : transform().children())
    wayPoints.emplace_back(&child->object());
}

void WaypointGroup::OnCreate() {
  CollectWaypoints();
}

void WaypointGroup::OnStart() {
  CollectWaypoints();
}

QM_REGISTER_COMPONENT(WaypointGroup)

}  // namespace qm::game
