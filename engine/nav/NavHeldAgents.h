#pragma once
// Private to engine/nav: agents held out of a crowd step. A stopped soldier still costs Detour
// its corners, its walls, its neighbours and a move along the mesh every frame (about 5,000
// instructions), all worked out again from inputs that have not changed. An agent that may not
// move, whose last step changed nothing about it, and that no other agent is near enough to
// touch or see, is held out of the step: the step would work out the very same values again.
// Its two clocks are advanced as the step advances them.
#include <recastnavigation/DetourCrowd.h>

#include <cstdint>
#include <vector>

#include "engine/nav/NavCrowdAgents.h"

namespace qm::engine::nav_detail {

class HeldAgents {
 public:
  // Before the step: notes what each agent that may not move holds, and takes out of the step
  // those that qualify.
  void Hold(const CrowdAgents& agents, float dt);
  // After the step: puts the held agents back and notes what every noted agent holds now.
  void Release(const CrowdAgents& agents, float dt);
  int heldLastStep() const { return static_cast<int>(held_.size()); }

  // Longest corridor (polygons) an agent may have to be held; longer ones are not noted.
  static constexpr int MAX_PATH = 32;

  // Everything of an agent its step reads or writes, but for its two clocks, copied so that two
  // notes compare byte for byte.
  struct Note {
    unsigned char state, targetState;
    bool partial, targetReplan;
    int nneis, ncorners, pathCount, segmentCount;
    dtPolyRef targetRef;
    dtPathQueueRef targetPathqRef;
    float desiredSpeed;
    float npos[3], disp[3], dvel[3], nvel[3], vel[3], targetPos[3];
    float corridorPos[3], corridorTarget[3], boundaryCenter[3];
    float cornerVerts[DT_CROWDAGENT_MAX_CORNERS * 3];
    unsigned char cornerFlags[DT_CROWDAGENT_MAX_CORNERS];
    dtPolyRef cornerPolys[DT_CROWDAGENT_MAX_CORNERS];
    dtCrowdAgentParams params;
    dtPolyRef path[MAX_PATH];
  };

 private:
  std::vector<Note> before_, after_;  // by crowd slot
  std::vector<std::uint64_t> afterStep_;
  std::vector<char> steady_;        // the slot's last step ended on what it began with
  std::vector<std::size_t> noted_;  // the slots noted before this step
  std::vector<std::size_t> held_;
  std::uint64_t step_ = 0;
};

}  // namespace qm::engine::nav_detail
