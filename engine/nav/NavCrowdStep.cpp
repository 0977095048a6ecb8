#include "engine/nav/NavCrowdStep.h"

#include <recastnavigation/DetourCommon.h>

namespace qm::engine::nav_detail {

namespace {

// Detour treats an agent within 1 cm of a wall segment as touching it, and then samples a
// velocity away from the wall. Ten times that keeps well clear of the test.
constexpr float WALL_CLEARANCE = 0.1f;

constexpr auto AVOIDS = static_cast<unsigned char>(DT_CROWD_OBSTACLE_AVOIDANCE);

bool Walking(const dtCrowdAgent& agent) {
  return agent.active && agent.state == DT_CROWDAGENT_STATE_WALKING;
}

bool IsZero(const float* v) {
  return v[0] == 0 && v[1] == 0 && v[2] == 0;
}

// The speed the step samples velocities within: kept from the last step with no target, the
// wanted velocity's length with a velocity target, the agent's top speed otherwise.
bool NoSpeedThisStep(const dtCrowdAgent& agent) {
  switch (agent.targetState) {
    case DT_CROWDAGENT_TARGET_NONE:
      return agent.desiredSpeed == 0;
    case DT_CROWDAGENT_TARGET_VELOCITY:
      return IsZero(agent.targetPos);
    default:
      return agent.params.maxSpeed == 0;
  }
}

// Whether the step keeps the agent's wall segments, and none of them is near enough to count
// as touched.
bool ClearOfWalls(dtCrowdAgent& agent, dtNavMeshQuery& query, const dtQueryFilter& filter) {
  dtLocalBoundary& boundary = agent.boundary;
  if (!WallsStayNear(agent)) return false;
  if (!boundary.isValid(&query, &filter)) return false;
  for (int i = 0; i < boundary.getSegmentCount(); ++i) {
    const float* segment = boundary.getSegment(i);
    float along;
    if (dtDistancePtSegSqr2D(agent.npos, segment, segment + 3, along) <
        WALL_CLEARANCE * WALL_CLEARANCE)
      return false;
  }
  return true;
}

// Whether no walking agent is off a valid polygon: the step moves such an agent before anyone's
// neighbours and walls are found, so then they are not known in advance.
bool AllPlaced(dtCrowd& crowd, const CrowdAgents& agents, dtNavMeshQuery& query) {
  for (const dtCrowdAgent* walker : agents.active) {
    const dtCrowdAgent& agent = *walker;
    if (!Walking(agent)) continue;
    const dtQueryFilter& filter = *crowd.getFilter(agent.params.queryFilterType);
    if (!query.isValidPolyRef(agent.corridor.getFirstPoly(), &filter)) return false;
  }
  return true;
}

// A still agent with no target and nobody and no wall near: every velocity but zero costs it
// more (it strays from the wanted and the current velocity) and none avoids anything.
bool RestsAlone(dtCrowd& crowd, const CrowdAgents& agents, dtNavMeshQuery& query,
                dtCrowdAgent& agent) {
  if (agent.targetState != DT_CROWDAGENT_TARGET_NONE || !IsZero(agent.dvel) || !IsZero(agent.vel))
    return false;
  const dtQueryFilter& filter = *crowd.getFilter(agent.params.queryFilterType);
  return ClearOfWalls(agent, query, filter) && agents.Alone(agent);
}

}  // namespace

void CrowdStep::NotePlanning() {
  for (const dtCrowdAgent* agent : agents_.active) {
    switch (agent->targetState) {
      case DT_CROWDAGENT_TARGET_REQUESTING:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
      case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
        lastPlanningStep_ = step_;
        break;
      default:
        break;
    }
  }
}

void CrowdStep::ChooseResting(dtCrowd& crowd, dtNavMeshQuery& query) {
  resting_.clear();
  int placedKnown = -1;  // AllPlaced, asked once and only if needed
  for (std::size_t i : agents_.activeIndices) {
    dtCrowdAgent& agent = *agents_.slots[i];
    if (!Walking(agent) || !(agent.params.updateFlags & AVOIDS)) continue;
    // With no speed every sample is the same zero velocity, whatever is near.
    if (NoSpeedThisStep(agent)) {
      resting_.push_back(i);
      continue;
    }
    if (placedKnown < 0) placedKnown = AllPlaced(crowd, agents_, query) ? 1 : 0;
    if (placedKnown == 1 && RestsAlone(crowd, agents_, query, agent)) resting_.push_back(i);
  }
}

void CrowdStep::Run(dtCrowd& crowd, dtNavMeshQuery& query, float dt) {
  agents_.Gather(crowd);
  ++step_;
  NotePlanning();
  const bool planning = step_ - lastPlanningStep_ <= PLANNING_SETTLES;
  held_.Hold(agents_, dt);
  // With every agent held, the step has nothing left to do but work on path searches, and
  // none has been asked for in a long while.
  if (!planning && held_.heldLastStep() == static_cast<int>(agents_.active.size())) {
    resting_.clear();
    held_.Release(agents_, dt);
    ++stepsPassedOver_;
    return;
  }
  ChooseResting(crowd, query);
  for (std::size_t i : resting_)
    agents_.slots[i]->params.updateFlags &= static_cast<unsigned char>(~AVOIDS);
  crowd.update(dt, nullptr);
  for (std::size_t i : resting_) {
    dtCrowdAgent& agent = *agents_.slots[i];
    agent.params.updateFlags |= AVOIDS;
    // The sampling's answer. An agent the step took off the mesh was not sampled at all. (An
    // agent can also leave and rejoin the walking state within a step over an off-mesh link;
    // the meshes here have none.)
    if (agent.state == DT_CROWDAGENT_STATE_WALKING) dtVset(agent.nvel, 0, 0, 0);
  }
  held_.Release(agents_, dt);
  // An agent that leaves or drops its target while waiting for a path leaves its search with
  // the crowd, which finishes it over the next steps: looked for at the end of the step too.
  NotePlanning();
}

}  // namespace qm::engine::nav_detail
