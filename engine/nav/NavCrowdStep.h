#pragma once
// Private to engine/nav: one step of a surface's crowd. Detour samples an avoiding velocity for
// every walking agent each frame, about 5,000 instructions an agent, even where the answer is
// known before it starts: an agent that may not move this step (no speed), and one standing
// alone with nowhere to go, are both given a zero velocity. Such agents skip the sampling for
// the step and are given that velocity; everything else Detour does for them is left as it is.
// Agents whose step would change nothing are held out of it altogether (NavHeldAgents.h).
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavCrowdAgents.h"
#include "engine/nav/NavHeldAgents.h"

namespace qm::engine::nav_detail {

class CrowdStep {
 public:
  // Steps `crowd` by `dt` seconds. `query` is any query on the crowd's mesh (the checks only
  // ask whether polygons are still valid).
  void Run(dtCrowd& crowd, dtNavMeshQuery& query, float dt);
  // How many agents skipped the sampling in the last step.
  int restedLastStep() const { return static_cast<int>(resting_.size()); }
  // How many agents were held out of the last step.
  int heldLastStep() const { return held_.heldLastStep(); }
  // How many steps found every agent held and left Detour's step out.
  int stepsPassedOver() const { return stepsPassedOver_; }

 private:
  // Steps after the last request for a path within which the crowd's own step always runs: a
  // search left behind by an agent that stopped waiting is finished and let go well inside it.
  // Detour works 100 search steps a frame on a node pool of 4,096, for a queue of 8 requests:
  // 330 frames at the very most.
  static constexpr std::uint64_t PLANNING_SETTLES = 600;

  // The walking agents that skip the avoidance sampling this step, into resting_.
  void ChooseResting(dtCrowd& crowd, dtNavMeshQuery& query);
  // Notes this step as one in which an agent asks for a path or waits for one, if any does.
  void NotePlanning();

  CrowdAgents agents_;                // gathered afresh each step
  std::vector<std::size_t> resting_;  // kept to spare an allocation a frame
  HeldAgents held_;
  std::uint64_t step_ = 0;
  std::uint64_t lastPlanningStep_ = 0;
  int stepsPassedOver_ = 0;
};

}  // namespace qm::engine::nav_detail
