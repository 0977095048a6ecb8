#pragma once
// An NPC patrol route: the group object's children, in child order, are its waypoints. NPC
// brains read them by position (their firstWaypoint counts from 1, a spawner's from 0).
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

class WaypointGroup : public Component {
  QM_COMPONENT(WaypointGroup, Component)
 public:
  bool drawWaypoints = true;  // editor drawing only
  std::vector<Ref<SceneObject>> wayPoints;
  Ref<SceneObject> myTransform;

  void VisitFields(FieldVisitor& v) override;
  void CollectWaypoints();

 protected:
  // Filled at creation too, so a spawner that runs before the group starts finds the route.
  void OnCreate() override;
  void OnStart() override;
};

}  // namespace qm::game
