/*
 * Flies a camera round a closed loop of points held in one static list. FlyCameraWaypoints fills
 * the list from its own subtree when created, replacing the points of an earlier holder.
 * WaypointFlyCamera reads it each frame, turns gradually toward the current point and moves along
 * its own forward direction, so its path can curve.
 */
#include "menus/WaypointFlyCamera.h"

#include <glm/geometric.hpp>

#include "engine/math/Rotation.h"

namespace qm::game {

namespace {
void Collect(Transform& t, std::vector<Ref<SceneObject>>& out) {
  // A parent goes in before its children, so the holder object itself is waypoint 0.
  out.emplace_back(&t.object());
  for (Transform* child : t.children())
    Collect(*child, out);
}
}  // namespace

void FlyCameraWaypoints::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("WaypointsColor", WaypointsColor);
  v.Field("draw", draw);
}

void FlyCameraWaypoints::OnCreate() {
  waypoints.clear();
  Collect(transform(), waypoints);
}

void WaypointFlyCamera::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("currentWaypoint", currentWaypoint);
  v.Field("rotateSpeed", rotateSpeed);
  v.Field("moveSpeed", moveSpeed);
  v.Field("magnitudeMax", magnitudeMax);
}

void WaypointFlyCamera::OnFrame() {
  auto& loop = FlyCameraWaypoints::waypoints;
  std::erase_if(loop, [](const Ref<SceneObject>& w) { return !w; });  // unloaded with their scene
  if (loop.empty()) return;
  const int count = static_cast<int>(loop.size());
  // Erasing entries can leave the index past the end, and the field can be loaded out of range;
  // both cases restart at 0.
  if (currentWaypoint < 0 || currentWaypoint >= count) currentWaypoint = 0;
  Transform& self = transform();
  const glm::vec3 target = loop[currentWaypoint]->transform().position();
  // Taken before the move, so arrival is judged from where the camera stood when the frame began.
  const glm::vec3 local = self.PointToLocal(target);
  const float dt = engine().clock().frameTime();
  const glm::vec3 toward = target - self.position();
  // A zero vector has no direction to normalize, so a camera exactly on the point keeps its
  // rotation.
  if (glm::length(toward) > 0)
    self.SetRotation(engine::Slerp(self.rotation(), engine::RotationFacing(glm::normalize(toward)),
                                   dt * rotateSpeed));
  // Forward is read after the turn. At moveSpeed 5 a 0.02 s frame moves the camera 0.1 units.
  self.SetPosition(self.position() + self.forward() * moveSpeed * dt);
  // With 4 points, index 3 leads to (3 + 1) % 4 = 0, which closes the loop.
  if (glm::length(local) < magnitudeMax) currentWaypoint = (currentWaypoint + 1) % count;
}

QM_REGISTER_COMPONENT(FlyCameraWaypoints)
QM_REGISTER_COMPONENT(WaypointFlyCamera)

}  // namespace qm::game
