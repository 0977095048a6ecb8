#pragma once
// A camera that flies a loop of waypoints: each frame it turns toward the current waypoint
// (spherical interpolation by frame time × rotateSpeed), moves forward at moveSpeed, and takes
// the next waypoint once the current one is nearer than magnitudeMax, wrapping after the last.
// FlyCameraWaypoints declares the loop: its own object, then its descendants depth first. The
// loop belongs to its scene: the waypoints go with it when it is unloaded.
//
// Speeds are per second of game time; distances in metres.
#include <vector>

#include "common/GameCommon.h"
#include "engine/math/Color.h"

namespace qm::game {

class FlyCameraWaypoints : public Component {
  QM_COMPONENT(FlyCameraWaypoints, Component)
 public:
  engine::Color WaypointsColor = engine::Color::White;
  bool draw = false;
  // The loop of the running scene (the last one created).
  static inline std::vector<Ref<SceneObject>> waypoints;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnCreate() override;
};

class WaypointFlyCamera : public Component {
  QM_COMPONENT(WaypointFlyCamera, Component)
 public:
  int currentWaypoint = 0;
  float rotateSpeed = 1;
  float moveSpeed = 10;     // metres per second
  float magnitudeMax = 10;  // metres

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game
