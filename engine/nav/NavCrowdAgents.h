#pragma once
// Private to engine/nav: a crowd's agents as one step sees them, gathered once for the step's
// checks (Detour hands out agents one call at a time, from its own library).
#include <recastnavigation/DetourCrowd.h>

#include <cstddef>
#include <vector>

namespace qm::engine::nav_detail {

inline float Distance2DSquared(const float* a, const float* b) {
  const float dx = b[0] - a[0];
  const float dz = b[2] - a[2];
  return dx * dx + dz * dz;
}

// Whether the coming step keeps the agent's wall segments by distance: Detour gathers them again
// once the agent is a quarter of its query range from where it last did (only agents well
// inside that count).
inline bool WallsStayNear(const dtCrowdAgent& agent) {
  const float keepWithin = agent.params.collisionQueryRange * (0.25f * 0.9f);
  return Distance2DSquared(agent.npos, agent.boundary.getCenter()) <= keepWithin * keepWithin;
}

struct CrowdAgents {
  std::vector<dtCrowdAgent*> slots;        // every slot, by index
  std::vector<dtCrowdAgent*> active;       // the slots in use
  std::vector<std::size_t> activeIndices;  // their indices, in the same order

  // The slots are the crowd's for its whole life: they are asked for once; which are in use is
  // looked at every step.
  void Gather(dtCrowd& crowd);
  // Whether no other agent is near enough that either of the two would count the other as a
  // neighbour (within the longer of their query ranges, and a margin).
  bool Alone(const dtCrowdAgent& agent) const;

 private:
  const dtCrowd* slotsOf_ = nullptr;
};

}  // namespace qm::engine::nav_detail
