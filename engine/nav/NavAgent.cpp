/*
 * Walks one object over a navigation mesh as an agent of a Detour crowd, translating between world
 * space and mesh space, which differ by the surface's worldOffset. BeforeCrowdUpdate joins or
 * leaves the crowd, passes on changed settings and picks up moves made by other code;
 * AfterCrowdUpdate then tests for arrival and writes the crowd's result to the transform. Requests
 * may come before there is a mesh: the destination is kept as a world point and Join snaps it
 * later. A crowdIndex_ of -1 means no slot in a crowd, and most methods check for that first.
 * Changes to the agent or its path raise version_, which tells distanceLeft that its cached length
 * is stale.
 */
#include "engine/nav/NavAgent.h"

#include <recastnavigation/DetourCommon.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/nav/NavSurface.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/nav/Navigation.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(NavAgent)

namespace {

constexpr float INFINITE_METRES = std::numeric_limits<float>::infinity();
// Straight-path corners read for distanceLeft; a longer corridor adds its tail as a line.
constexpr int MAX_DISTANCE_CORNERS = 256;
// How far (metres, across) a re-seat may slide the agent along the mesh before it is taken
// for a jump and the agent is placed afresh.
constexpr float RESEAT_SLIDE_LIMIT = 0.5f;
// A driven object moved by more than this (metres) since the agent wrote it was moved by code.
constexpr float MOVED_BY_CODE = 1e-3f;
// Below this speed (m/s) the agent keeps its facing.
constexpr float TURN_MIN_SPEED = 0.05f;

// Ignores height: (0, 0, 0) and (3, 9, 4) are 5 apart.
float Distance2D(glm::vec3 a, glm::vec3 b) {
  return glm::length(glm::vec2(a.x - b.x, a.z - b.z));
}

}  // namespace

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;

void NavAgent::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  // Detour takes these as they are: a radius of 1e6 m makes its nearest-polygon search run for
  // minutes, so each is held to what a walking character can be.
  v.Field("speed", speed, {0, 100});
  v.Field("acceleration", acceleration, {0, 1000});
  v.Field("turnSpeed", turnSpeed, {0, 100000});
  v.Field("arriveDistance", arriveDistance, {0, 100});
  v.Field("radius", radius, {0, 25});
  v.Field("height", height, {0, 50});
  v.Field("drivesPosition", drivesPosition);
  v.Field("drivesRotation", drivesRotation);
}

void NavAgent::DescribeMethods(MethodTable& m) {
  m.Method("Stop", &NavAgent::Stop);
  m.Method("Resume", &NavAgent::Resume);
  m.Method("ClearPath", &NavAgent::ClearPath);
}

void NavAgent::OnEnabled() {
  // Forgetting the earlier positions keeps a move made while the agent was disabled from being
  // read as speed or as a jump by code.
  hasLastObjectPosition_ = false;
  wrote_ = false;
  engine().Service<Navigation>().AddAgent(*this);
}

void NavAgent::OnDisabled() {
  // The destination is not cleared here, so an agent enabled again snaps it and resumes the walk
  // when it next joins a surface.
  LeaveCrowd();
  velocity_ = wantedVelocity_ = glm::vec3(0);
  if (auto* navigation = engine().FindService<Navigation>()) navigation->RemoveAgent(*this);
}

// ------------------------------------------------------------------ requests

bool NavAgent::SnapDestination(NavSurface& surface, bool logFailure) {
  if (!surface.EnsureBuilt()) return false;
  // The search runs in mesh space: with a worldOffset of (100, 0, 0), a destination of (103, 0, 2)
  // is looked up at (3, 0, 2). snapped_ stays in mesh space, and snappedDestination adds the
  // offset back.
  const auto snapped = surface.impl()->Snap(destination_ - surface.worldOffset, surface.searchBox);
  if (!snapped) {
    if (logFailure)
      Log::Debug("nav", "NavAgent on '{}': destination ({}, {}, {}) is off the navigation mesh",
                 object().Path(), destination_.x, destination_.y, destination_.z);
    return false;
  }
  snapped_ = snapped->point;
  snappedRef_ = snapped->ref;
  return true;
}

// Returns false only when a built mesh has no polygon near the point, and then the earlier
// destination stays in force. With no mesh it returns true, since the point is merely remembered;
// Join may still drop it later if it proves to be off the mesh.
bool NavAgent::MoveTo(glm::vec3 point) {
  ++version_;
  NavSurface* target = surface_.get();
  if (!target) {
    if (auto* navigation = engine().FindService<Navigation>()) target = navigation->activeSurface();
  }
  if (!target || !target->EnsureBuilt()) {
    // No mesh yet: remembered, snapped when the agent joins a surface.
    destination_ = point;
    hasDestination_ = true;
    snapNeeded_ = true;
    arrived_ = false;
    return true;
  }
  const auto snapped = target->impl()->Snap(point - target->worldOffset, target->searchBox);
  if (!snapped) {
    Log::Debug("nav",
               "NavAgent on '{}': destination ({}, {}, {}) is off the navigation mesh; keeping "
               "the previous target",
               object().Path(), point.x, point.y, point.z);
    return false;
  }
  destination_ = point;
  hasDestination_ = true;
  snapNeeded_ = false;
  arrived_ = false;
  // A polygon reference belongs to the mesh it was found on, so the result is stored only when the
  // agent is already on that surface.
  if (target == surface_.get()) {
    snapped_ = snapped->point;
    snappedRef_ = snapped->ref;
    RequestTarget();
  } else {
    snapNeeded_ = true;  // joins that surface at the next frame and snaps there
  }
  return true;
}

// Only queues the request: Detour finds the path in later crowd updates, and planning() is true
// meanwhile. Does nothing without a crowd slot, so callers need not check; Join calls it again
// once there is one.
void NavAgent::RequestTarget() {
  NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0 || !hasDestination_ || arrived_) return;
  surface->impl()->crowd()->requestMoveTarget(crowdIndex_, snappedRef_, &snapped_.x);
  ++version_;
}

void NavAgent::Stop() {
  if (stopped_) return;
  stopped_ = true;
  ++version_;
  // stopped_ is one of the compared parameters, so flipping it is enough to get the new maximum
  // speed sent without forcing.
  ApplyParams(false);
  if (NavSurface* surface = surface_.get(); surface && crowdIndex_ >= 0) {
    dtCrowdAgent* agent = surface->impl()->crowd()->getEditableAgent(crowdIndex_);
    // A maximum speed of 0 alone would let the agent brake at its acceleration: from 5 m/s at 10
    // m/s² that takes half a second. Clearing the velocities halts it at once.
    agent->vel[0] = agent->vel[1] = agent->vel[2] = 0;
    agent->dvel[0] = agent->dvel[1] = agent->dvel[2] = 0;
    agent->nvel[0] = agent->nvel[1] = agent->nvel[2] = 0;
  }
  velocity_ = wantedVelocity_ = glm::vec3(0);
}

void NavAgent::Resume() {
  if (!stopped_) return;
  stopped_ = false;
  ++version_;
  ApplyParams(false);
}

// Unlike Stop, this forgets the target; the agent keeps its slot, so others still avoid it.
void NavAgent::ClearPath() {
  ++version_;
  hasDestination_ = false;
  snapNeeded_ = false;
  arrived_ = false;
  if (NavSurface* surface = surface_.get(); surface && crowdIndex_ >= 0)
    surface->impl()->crowd()->resetMoveTarget(crowdIndex_);
  wantedVelocity_ = glm::vec3(0);
}

bool NavAgent::Teleport(glm::vec3 point) {
  ++version_;
  NavSurface* target = surface_.get();
  if (!target) {
    if (auto* navigation = engine().FindService<Navigation>()) target = navigation->activeSurface();
  }
  if (!target || !target->EnsureBuilt()) {
    // Without a mesh the object still moves to the raw point, yet the result is false because the
    // point was never snapped.
    if (drivesPosition) transform().SetPosition(point);
    return false;
  }
  const auto snapped = target->impl()->Snap(point - target->worldOffset, target->searchBox);
  if (!snapped) {
    Log::Debug("nav", "NavAgent on '{}': teleport point ({}, {}, {}) is off the navigation mesh",
               object().Path(), point.x, point.y, point.z);
    return false;
  }
  const glm::vec3 world = snapped->point + target->worldOffset;
  if (drivesPosition) {
    transform().SetPosition(world);
    lastWritten_ = world;
    wrote_ = true;
  }
  // The next frame must not divide the length of the jump by the frame time and report it as
  // velocity.
  hasLastObjectPosition_ = false;
  velocity_ = wantedVelocity_ = glm::vec3(0);
  if (target == surface_.get() && crowdIndex_ >= 0) {
    // Join reads the transform, so the new position has to be written before this. Joining anew
    // also snaps a pending destination again and requests a path from the new place.
    LeaveCrowd();
    Join(*target);
    if (!drivesPosition) Reseat(snapped->point);
  }
  return true;
}

// ------------------------------------------------------------------ crowd membership

bool NavAgent::JoinNow() {
  // An agent that already has a slot is not moved; the answer is just whether it stands on the
  // mesh.
  if (crowdIndex_ >= 0) return onMesh();
  if (!enabled() || !object().shownInScene()) return false;
  auto* navigation = engine().FindService<Navigation>();
  NavSurface* active = navigation ? navigation->activeSurface() : nullptr;
  return active && Join(*active) && onMesh();
}

bool NavAgent::Join(NavSurface& surface) {
  if (!surface.EnsureBuilt()) return false;
  dtCrowd* crowd = surface.impl()->Crowd(surface.maxAgents, std::max(surface.agentRadius, radius));
  if (!crowd) return false;
  const glm::vec3 meshPoint = transform().position() - surface.worldOffset;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  params.maxSpeed = stopped_ ? 0.0f : speed;
  const int index = crowd->addAgent(&meshPoint.x, &params);
  if (index < 0) {
    // BeforeCrowdUpdate tries again every frame while the agent has no slot, so a full crowd is
    // logged once until a join succeeds.
    if (!fullLogged_)
      Log::Debug("nav", "NavAgent on '{}': the crowd of '{}' is full ({} agents)", object().Path(),
                 surface.object().Path(), surface.maxAgents);
    fullLogged_ = true;
    return false;
  }
  fullLogged_ = false;
  surface_ = &surface;
  crowdIndex_ = index;
  // Forced because applied_ may still equal the wanted values from an earlier slot, while the new
  // slot was given only size, speed and acceleration.
  ApplyParams(true);
  if (hasDestination_ && !arrived_) {
    // Destinations are world points: snap again on every surface joined.
    if (SnapDestination(surface, snapNeeded_)) {
      RequestTarget();
    } else {
      hasDestination_ = false;
    }
    snapNeeded_ = false;
  }
  ++version_;
  return true;
}

void NavAgent::LeaveCrowd() {
  // The slot is freed before the index and surface are forgotten, as both are needed to find it.
  // Calling this without a slot is harmless.
  if (NavSurface* surface = surface_.get();
      surface && crowdIndex_ >= 0 && surface->impl() && surface->impl()->crowd())
    surface->impl()->crowd()->removeAgent(crowdIndex_);
  crowdIndex_ = -1;
  surface_.Reset();
  ++version_;
}

void NavAgent::ApplyParams(bool force) {
  // Compared first: every agent asks this every frame, and the fields seldom change.
  const Params wanted{speed, acceleration, radius, height, stopped_};
  if (!force && wanted == applied_) return;
  NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0) return;
  // Recorded only once a slot is known to exist; otherwise a change made outside a crowd would
  // count as already sent.
  applied_ = wanted;
  dtCrowdAgentParams params{};
  params.radius = radius;
  params.height = height;
  params.maxAcceleration = acceleration;
  // A stopped agent keeps its corridor and target; it just may not move.
  params.maxSpeed = stopped_ ? 0.0f : speed;
  // Both ranges grow with the agent: a radius of 0.5 sees neighbours within 4 m and optimises its
  // path over 15 m.
  params.collisionQueryRange = radius * 8.0f;  // neighbours seen within, metres
  params.pathOptimizationRange = radius * 30.0f;
  params.separationWeight = 2.0f;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  params.obstacleAvoidanceType = 0;
  params.queryFilterType = 0;
  surface->impl()->crowd()->updateAgentParameters(crowdIndex_, &params);
}

// Moves the agent to a point in mesh space, keeping its corridor and target when it can. Needs a
// surface and a crowd slot. On the fallback path the slot changes, or is lost if joining fails, so
// callers must read crowdIndex_ again.
void NavAgent::Reseat(glm::vec3 meshPoint) {
  NavSurface* surface = surface_.get();
  nav_detail::SurfaceImpl* impl = surface->impl();
  dtCrowdAgent* agent = impl->crowd()->getEditableAgent(crowdIndex_);
  if (agent->state == DT_CROWDAGENT_STATE_WALKING) {
    // The corridor slides along the mesh and stops at its edges. If the object was put 2 m beyond
    // a wall, the slide ends at the wall, 2 m short, which is over the limit, so the agent is
    // placed afresh.
    agent->corridor.movePosition(&meshPoint.x, impl->query, &impl->filter);
    const glm::vec3 moved = nav_detail::ToVec(agent->corridor.getPos());
    if (Distance2D(moved, meshPoint) <= RESEAT_SLIDE_LIMIT) {
      // The crowd steps from npos, so it must match the corridor's new start.
      dtVcopy(agent->npos, agent->corridor.getPos());
      ++version_;
      return;
    }
  }
  // Off the mesh or too far from where it was: placed afresh at the object.
  const Ref<NavSurface> keep = surface_;
  LeaveCrowd();
  Join(*keep);
}

// ------------------------------------------------------------------ per frame

void NavAgent::BeforeCrowdUpdate(NavSurface* active, float deltaSeconds) {
  // Also leaves when there is no active surface, or when a surface is remembered without a slot.
  if (surface_.get() != active || (surface_ && crowdIndex_ < 0)) LeaveCrowd();
  if (!active) return;
  if (crowdIndex_ < 0 && !Join(*active)) return;
  ApplyParams(false);

  const glm::vec3 objectPosition = transform().position();
  const glm::vec3 meshPoint = objectPosition - active->worldOffset;
  if (!drivesPosition) {
    // Something else moves the object, so its velocity is measured: 0.1 m in 0.02 s is 5 m/s. The
    // first frame has no earlier position and keeps the old value.
    if (hasLastObjectPosition_ && deltaSeconds > 0)
      velocity_ = (objectPosition - lastObjectPosition_) / deltaSeconds;
    Reseat(meshPoint);
    // Checked again because Reseat may have left the crowd and failed to rejoin.
    if (crowdIndex_ >= 0) {
      // Others avoid the agent as it really moves.
      dtCrowdAgent* agent = active->impl()->crowd()->getEditableAgent(crowdIndex_);
      dtVcopy(agent->vel, &velocity_.x);
    }
  } else if (wrote_ && objectPosition != lastWritten_ &&
             glm::distance(objectPosition, lastWritten_) > MOVED_BY_CODE) {
    Reseat(meshPoint);
  }
  lastObjectPosition_ = objectPosition;
  hasLastObjectPosition_ = true;
}

void NavAgent::AfterCrowdUpdate(float deltaSeconds) {
  NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0) return;
  ++version_;
  dtCrowdAgent* agent = surface->impl()->crowd()->getEditableAgent(crowdIndex_);
  // The straight distance across the floor can't exceed the route's, so it is a cheap first test.
  // The route decides: with an arriveDistance of 1, a target 0.5 m away behind a wall but 10 m on
  // foot is not reached.
  if (hasDestination_ && !arrived_ && !stopped_ &&
      agent->targetState == DT_CROWDAGENT_TARGET_VALID &&
      Distance2D(nav_detail::ToVec(agent->npos), nav_detail::ToVec(agent->corridor.getTarget())) <=
          arriveDistance &&
      ComputeDistanceLeft(true) <= arriveDistance) {
    Arrive();
  }
  // nvel is the velocity after obstacle avoidance but before the acceleration limit; vel, used
  // below, is the actual one.
  wantedVelocity_ = stopped_ ? glm::vec3(0) : nav_detail::ToVec(agent->nvel);
  // With no time passed, arrival is still noticed but the transform is left alone.
  if (deltaSeconds <= 0) return;
  Transform& t = transform();
  if (drivesPosition) {
    const glm::vec3 world = nav_detail::ToVec(agent->npos) + surface->worldOffset;
    t.SetPosition(world);
    lastWritten_ = world;
    wrote_ = true;
    lastObjectPosition_ = world;
    velocity_ = nav_detail::ToVec(agent->vel);
  }
  if (drivesRotation) {
    // Dropping the vertical part keeps the agent upright on slopes.
    const glm::vec3 flat(velocity_.x, 0, velocity_.z);
    if (glm::length(flat) > TURN_MIN_SPEED) {
      const glm::quat facing = RotationFacing(flat);
      // At a turnSpeed of 360 and a frame of 1/60 s, the agent turns at most 6 degrees.
      t.SetRotation(RotateTowards(t.rotation(), facing, turnSpeed * deltaSeconds));
    }
  }
}

void NavAgent::Arrive() {
  // hasDestination_ stays set; arrived_ is what makes distanceLeft read 0 and stops Join from
  // requesting the same target again.
  arrived_ = true;
  ++version_;
  NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0) return;
  dtCrowd* crowd = surface->impl()->crowd();
  crowd->resetMoveTarget(crowdIndex_);
  dtCrowdAgent* agent = crowd->getEditableAgent(crowdIndex_);
  // Without this the agent would coast past the target while braking.
  agent->vel[0] = agent->vel[1] = agent->vel[2] = 0;
}

// ------------------------------------------------------------------ state

glm::vec3 NavAgent::snappedDestination() const {
  const NavSurface* surface = surface_.get();
  return snapped_ + (surface ? surface->worldOffset : glm::vec3(0));
}

bool NavAgent::planning() const {
  if (!hasDestination_ || arrived_) return false;
  const NavSurface* surface = surface_.get();
  // Waiting for a surface, a slot or a snap counts as planning, so distanceLeft reads infinity
  // rather than 0.
  if (!surface || crowdIndex_ < 0 || snapNeeded_) return true;
  const dtCrowdAgent* agent = surface->impl()->crowd()->getAgent(crowdIndex_);
  switch (agent->targetState) {
    case DT_CROWDAGENT_TARGET_REQUESTING:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
    case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
      return true;
    // A failed request lands here too: it is no longer planning, and hasRoute is false as well.
    default:
      return false;
  }
}

bool NavAgent::hasRoute() const {
  // planning() being false here also proves that there is a surface and a slot, which the lines
  // below rely on.
  if (!hasDestination_ || arrived_ || planning()) return false;
  const NavSurface* surface = surface_.get();
  const dtCrowdAgent* agent = surface->impl()->crowd()->getAgent(crowdIndex_);
  return agent->targetState == DT_CROWDAGENT_TARGET_VALID && agent->corridor.getPathCount() > 0;
}

bool NavAgent::onMesh() const {
  const NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0) return false;
  const dtCrowdAgent* agent = surface->impl()->crowd()->getAgent(crowdIndex_);
  return agent->active && agent->state == DT_CROWDAGENT_STATE_WALKING;
}

float NavAgent::distanceLeft() const {
  if (!hasDestination_ || arrived_) return 0;
  if (planning()) return INFINITE_METRES;
  // The path is walked at most once per version, however often callers ask.
  if (distanceVersion_ != version_) {
    distanceCache_ = ComputeDistanceLeft(false);
    distanceVersion_ = version_;
  }
  return distanceCache_;
}

// Adds up the legs of the straightened path from the agent to the corridor's end. acrossFloor
// ignores height, as the arrival test needs: a leg from (0, 0, 0) to (3, 4, 0) counts 3 instead of
// 5. Infinity means there is no valid route to measure.
float NavAgent::ComputeDistanceLeft(bool acrossFloor) const {
  const NavSurface* surface = surface_.get();
  if (!surface || crowdIndex_ < 0) return INFINITE_METRES;
  const nav_detail::SurfaceImpl* impl = surface->impl();
  const dtCrowdAgent* agent = impl->crowd()->getAgent(crowdIndex_);
  if (agent->targetState != DT_CROWDAGENT_TARGET_VALID) return INFINITE_METRES;
  const dtPathCorridor& corridor = agent->corridor;
  if (corridor.getPathCount() == 0) return INFINITE_METRES;
  float corners[MAX_DISTANCE_CORNERS * 3];
  int count = 0;
  if (dtStatusFailed(impl->query->findStraightPath(
          agent->npos, corridor.getTarget(), corridor.getPath(), corridor.getPathCount(), corners,
          nullptr, nullptr, &count, MAX_DISTANCE_CORNERS)) ||
      count == 0)
    return Distance2D(nav_detail::ToVec(agent->npos), nav_detail::ToVec(corridor.getTarget()));
  const auto step = [acrossFloor](glm::vec3 a, glm::vec3 b) {
    return acrossFloor ? Distance2D(a, b) : glm::distance(a, b);
  };
  // Corners (0, 0, 0), (3, 0, 0) and (3, 0, 4) from an agent at the first give 0 + 3 + 4 = 7. The
  // tail then adds 0 when the last corner is the target.
  float length = 0;
  glm::vec3 previous = nav_detail::ToVec(agent->npos);
  for (int i = 0; i < count; ++i) {
    const glm::vec3 corner = nav_detail::ToVec(&corners[i * 3]);
    length += step(previous, corner);
    previous = corner;
  }
  // A corridor longer than the corners read: the rest as a straight line.
  length += step(previous, nav_detail::ToVec(corridor.getTarget()));
  return length;
}

}  // namespace qm::engine
