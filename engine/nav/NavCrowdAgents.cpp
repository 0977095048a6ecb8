#include "engine/nav/NavCrowdAgents.h"

#include <algorithm>

namespace qm::engine::nav_detail {

namespace {

// Kept clear beyond the longer of two agents' query ranges.
constexpr float NEIGHBOUR_CLEARANCE = 0.25f;

}  // namespace

void CrowdAgents::Gather(dtCrowd& crowd) {
  const int count = crowd.getAgentCount();
  slots.resize(static_cast<std::size_t>(count));
  active.clear();
  for (int i = 0; i < count; ++i) {
    slots[static_cast<std::size_t>(i)] = crowd.getEditableAgent(i);
    if (slots[static_cast<std::size_t>(i)]->active)
      active.push_back(slots[static_cast<std::size_t>(i)]);
  }
}

bool CrowdAgents::Alone(const dtCrowdAgent& agent) const {
  for (const dtCrowdAgent* other : active) {
    if (other == &agent) continue;
    const float clear =
        std::max(agent.params.collisionQueryRange, other->params.collisionQueryRange) +
        NEIGHBOUR_CLEARANCE;
    if (Distance2DSquared(agent.npos, other->npos) <= clear * clear) return false;
  }
  return true;
}

}  // namespace qm::engine::nav_detail
