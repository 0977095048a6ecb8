#pragma once
// A character that walks the active NavSurface: one agent of that surface's crowd (obstacle
// avoidance and separation on), stepped by the Navigation service in its Frame hook.
//
// The rules gameplay code relies on:
// - MoveTo(point) sets the destination; `destination()` reads back exactly the point asked
//   for (code compares it with its own points). The point the crowd walks to, snapped onto
//   the mesh within the surface's searchBox, is kept apart (snappedDestination()). A point
//   with no mesh in that box keeps the previous target and logs one debug line.
// - While the path is being planned (the crowd answers path requests over later frames)
//   planning() is true and distanceLeft() reads infinite, so an "arrived within d" check
//   never fires on the frame after a new destination.
// - distanceLeft() is the length of the remaining straight path along the whole corridor,
//   metres; 0 once arrived (within arriveDistance, measured across the floor, heights
//   ignored) or with no destination. Arriving ends the route: hasRoute() turns false.
// - Stop() halts the agent where it is and keeps its destination and route; Resume() walks
//   on. A disabled agent leaves the crowd and no longer moves its object.
// - drivesPosition: the agent sets its object's position each frame (on the mesh's detail
//   height). drivesRotation: it turns the object towards its velocity at turnSpeed. With
//   drivesPosition cleared (the player, whom a motor moves), the agent is put back at its
//   object's position every frame and only reports wantedVelocity and distanceLeft. Moving
//   a driven agent's object by code is taken as a teleport.
#include <glm/vec3.hpp>

#include <cstdint>

#include "engine/core/Component.h"

namespace qm::engine {

class NavSurface;
class Navigation;

class NavAgent : public Component {
  QM_COMPONENT(NavAgent, Component)
 public:
  float speed = 3.5f;           // metres per second, top speed
  float acceleration = 8.0f;    // metres per second², how fast the speed changes
  float turnSpeed = 360.0f;     // degrees per second (drivesRotation)
  float arriveDistance = 0.1f;  // metres from the destination (across the floor) that count
  float radius = 0.4f;          // metres, kept from other agents
  float height = 1.8f;          // metres
  bool drivesPosition = true;
  bool drivesRotation = true;

  NavAgent();
  ~NavAgent() override;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // World point. False (previous target kept, one debug line) when no mesh is near it.
  bool MoveTo(glm::vec3 point);
  void Stop();
  void Resume();
  // Puts the agent (and its object, when drivesPosition) at the mesh point nearest `point`
  // and plans again to its destination. False when no mesh is near.
  bool Teleport(glm::vec3 point);
  // Takes the agent's place on the active surface now instead of at the next crowd update (for
  // an agent made this frame); whether it then stands on the mesh.
  bool JoinNow();
  // Drops the destination and the route; the agent stands.
  void ClearPath();

  glm::vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  glm::vec3 snappedDestination() const;  // world space
  bool stopped() const { return stopped_; }
  bool planning() const;
  bool hasRoute() const;
  bool onMesh() const;
  bool arrived() const { return arrived_; }
  float distanceLeft() const;
  glm::vec3 velocity() const { return velocity_; }              // m/s, world
  glm::vec3 wantedVelocity() const { return wantedVelocity_; }  // m/s, after avoidance
  NavSurface* surface() const { return surface_.get(); }

  // --- the Navigation service's per-frame steps
  void BeforeCrowdUpdate(NavSurface* active, float deltaSeconds);
  void AfterCrowdUpdate(float deltaSeconds);
  void LeaveCrowd();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  struct Params {
    float speed, acceleration, radius, height;
    bool stopped;
    bool operator==(const Params&) const = default;
  };

  bool Join(NavSurface& surface);
  bool SnapDestination(NavSurface& surface, bool logFailure);
  void RequestTarget();
  void ApplyParams(bool force);
  void Reseat(glm::vec3 meshPoint);
  // Metres along the corridor's straight path; acrossFloor ignores heights.
  float ComputeDistanceLeft(bool acrossFloor) const;
  void Arrive();

  Ref<NavSurface> surface_;
  int crowdIndex_ = -1;
  glm::vec3 destination_{0, 0, 0};
  glm::vec3 snapped_{0, 0, 0};  // mesh space of surface_
  std::uint32_t snappedRef_ = 0;
  bool hasDestination_ = false;
  bool snapNeeded_ = false;  // asked for before the agent had a surface
  bool stopped_ = false;
  bool arrived_ = false;
  bool wrote_ = false;
  bool fullLogged_ = false;
  glm::vec3 lastWritten_{0, 0, 0};
  glm::vec3 lastObjectPosition_{0, 0, 0};
  bool hasLastObjectPosition_ = false;
  glm::vec3 velocity_{0, 0, 0};
  glm::vec3 wantedVelocity_{0, 0, 0};
  Params applied_{};
  std::uint64_t version_ = 1;  // grows with every change of the agent's state
  mutable std::uint64_t distanceVersion_ = 0;
  mutable float distanceCache_ = 0;
};

}  // namespace qm::engine
