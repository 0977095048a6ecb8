#include "engine/nav/NavHeldAgents.h"

#include <algorithm>
#include <cstring>

namespace qm::engine::nav_detail {

namespace {

// Detour looks for a shorter corridor every half second of an agent's walking; the agent takes
// that step itself.
constexpr float TOPOLOGY_PERIOD = 0.5f;

void Copy3(float* to, const float* from) {
  std::memcpy(to, from, 3 * sizeof(float));
}

// An agent that may not move this step: a stopped one has no top speed, one with no target
// keeps the speed it last had. Only these are noted.
bool Notable(const dtCrowdAgent& agent) {
  if (!agent.active || agent.state != DT_CROWDAGENT_STATE_WALKING) return false;
  if (agent.corridor.getPathCount() > HeldAgents::MAX_PATH) return false;
  switch (agent.targetState) {
    case DT_CROWDAGENT_TARGET_VALID:
      return agent.params.maxSpeed == 0;
    case DT_CROWDAGENT_TARGET_NONE:
      return agent.desiredSpeed == 0;
    default:
      return false;
  }
}

void Take(const dtCrowdAgent& agent, HeldAgents::Note& note) {
  std::memset(&note, 0, sizeof note);  // padding too: notes compare as bytes
  note.state = agent.state;
  note.targetState = agent.targetState;
  note.partial = agent.partial;
  note.targetReplan = agent.targetReplan;
  note.nneis = agent.nneis;
  note.ncorners = agent.ncorners;
  note.pathCount = agent.corridor.getPathCount();
  note.segmentCount = agent.boundary.getSegmentCount();
  note.targetRef = agent.targetRef;
  note.targetPathqRef = agent.targetPathqRef;
  note.desiredSpeed = agent.desiredSpeed;
  Copy3(note.npos, agent.npos);
  Copy3(note.disp, agent.disp);
  Copy3(note.dvel, agent.dvel);
  Copy3(note.nvel, agent.nvel);
  Copy3(note.vel, agent.vel);
  Copy3(note.targetPos, agent.targetPos);
  Copy3(note.corridorPos, agent.corridor.getPos());
  Copy3(note.corridorTarget, agent.corridor.getTarget());
  Copy3(note.boundaryCenter, agent.boundary.getCenter());
  std::memcpy(note.cornerVerts, agent.cornerVerts, sizeof note.cornerVerts);
  std::memcpy(note.cornerFlags, agent.cornerFlags, sizeof note.cornerFlags);
  std::memcpy(note.cornerPolys, agent.cornerPolys, sizeof note.cornerPolys);
  note.params = agent.params;
  std::copy_n(agent.corridor.getPath(), note.pathCount, note.path);
}

bool Same(const HeldAgents::Note& a, const HeldAgents::Note& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

bool FindsShorterCorridor(const dtCrowdAgent& agent) {
  return agent.targetState == DT_CROWDAGENT_TARGET_VALID &&
         (agent.params.updateFlags & DT_CROWD_OPTIMIZE_TOPO);
}

// Nothing the step does on its own timers, walls or target would change the agent this time.
bool Quiet(const dtCrowdAgent& agent, float dt) {
  if (agent.nneis != 0) return false;
  if (agent.targetState == DT_CROWDAGENT_TARGET_VALID) {
    // A corridor that stops short of the target is planned again after a while.
    if (agent.targetReplan || agent.corridor.getLastPoly() != agent.targetRef) return false;
  }
  if (FindsShorterCorridor(agent) && !(agent.topologyOptTime + dt < TOPOLOGY_PERIOD)) return false;
  return WallsStayNear(agent);
}

}  // namespace

void HeldAgents::Hold(const CrowdAgents& agents, float dt) {
  ++step_;
  held_.clear();
  const std::size_t slots = agents.slots.size();
  if (before_.size() != slots) {
    before_.assign(slots, Note{});
    after_.assign(slots, Note{});
    afterStep_.assign(slots, 0);
    steady_.assign(slots, 0);
  }
  noted_.clear();
  for (std::size_t i : agents.activeIndices) {
    const dtCrowdAgent& agent = *agents.slots[i];
    if (!Notable(agent)) continue;
    noted_.push_back(i);
    Take(agent, before_[i]);
    // Held only when the last step began and ended on what the agent holds now: the step
    // then works out from the same inputs what it worked out then.
    const bool unchanged = afterStep_[i] == step_ - 1 && steady_[i] && Same(before_[i], after_[i]);
    if (unchanged && Quiet(agent, dt) && agents.Alone(agent)) held_.push_back(i);
  }
  // The step passes over agents that are not walking; it still lists them for others' searches,
  // which find none of them (they are alone).
  for (std::size_t i : held_)
    agents.slots[i]->state = DT_CROWDAGENT_STATE_INVALID;
}

void HeldAgents::Release(const CrowdAgents& agents, float dt) {
  for (std::size_t i : held_) {
    dtCrowdAgent& agent = *agents.slots[i];
    agent.state = DT_CROWDAGENT_STATE_WALKING;
    agent.targetReplanTime += dt;
    if (FindsShorterCorridor(agent)) agent.topologyOptTime += dt;
    // The step did not touch it: it ends on what it began with, which is what its last note
    // after a step holds already (it was held for being the same).
    afterStep_[i] = step_;
    steady_[i] = 1;
  }
  for (std::size_t i : noted_) {
    if (afterStep_[i] == step_) continue;
    const dtCrowdAgent& agent = *agents.slots[i];
    if (!agent.active || !Notable(agent)) continue;
    Take(agent, after_[i]);
    afterStep_[i] = step_;
    steady_[i] = Same(before_[i], after_[i]) ? 1 : 0;
  }
}

}  // namespace qm::engine::nav_detail
