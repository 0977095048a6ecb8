/*
 * Takes a snapshot of a crowd's agents for one step and answers from it whether an agent has
 * company; Gather must run before Alone, which reads only the active list.
 */
#include "engine/nav/NavCrowdAgents.h"

#include <algorithm>

namespace qm::engine::nav_detail {

namespace {

// Kept clear beyond the longer of two agents' query ranges.
constexpr float NEIGHBOUR_CLEARANCE = 0.25f;

}  // namespace

void CrowdAgents::Gather(dtCrowd& crowd) {
  const auto count = static_cast<std::size_t>(crowd.getAgentCount());
  if (slotsOf_ != &crowd || slots.size() != count) {
    slots.resize(count);
    for (std::size_t i = 0; i < count; ++i)
      slots[i] = crowd.getEditableAgent(static_cast<int>(i));
    slotsOf_ = &crowd;
  }
  active.clear();
  activeIndices.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (!slots[i]->active) continue;
    active.push_back(slots[i]);
    activeIndices.push_back(i);
  }
}

bool CrowdAgents::Alone(const dtCrowdAgent& agent) const {
  for (const dtCrowdAgent* other : active) {
    if (other == &agent) continue;
    // The longer range gives both agents of a pair the same answer: ranges 2 and 3 make 3.25, so
    // agents 3.2 apart are not alone.
    const float clear =
        std::max(agent.params.collisionQueryRange, other->params.collisionQueryRange) +
        NEIGHBOUR_CLEARANCE;
    if (Distance2DSquared(agent.npos, other->npos) <= clear * clear) return false;
  }
  return true;
}

}  // namespace qm::engine::nav_detail
