// The crowd step that spares resting agents the avoidance sampling, and holds out of the step
// agents whose step would change nothing, leaves every agent as Detour's own step does, bit for
// bit, frame after frame: two crowds on twin meshes, one stepped each way, through resting,
// stopping, arriving and walking past.
#include <gtest/gtest.h>

#include <recastnavigation/DetourCommon.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/nav/NavCrowdStep.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavSurfaceImpl.h"
#include "engine/nav/NavTypes.h"

namespace qm::engine::testing {
namespace {

using nav_detail::CrowdStep;
using nav_detail::SurfaceImpl;

constexpr float RADIUS = 0.4f;
constexpr float DT = 1.0f / 60;
constexpr float EXTENTS[3] = {2, 2, 2};

// A 20 m floor with a 4 m wall across the middle.
std::vector<unsigned char> Tile() {
  NavGeometry geometry;
  geometry.AddBox(glm::mat4(1), {0, -0.5f, 0}, {20, 1, 20});
  geometry.AddBox(glm::mat4(1), {0, 1, 0}, {4, 2, 0.5f});
  std::vector<unsigned char> tile;
  std::string error;
  EXPECT_TRUE(NavMeshBuilder::Build(geometry, NavBuildSettings{}, tile, error)) << error;
  return tile;
}

// The parameters the game's agents walk with.
dtCrowdAgentParams AgentParams(float maxSpeed) {
  dtCrowdAgentParams params{};
  params.radius = RADIUS;
  params.height = 1.8f;
  params.maxAcceleration = 8;
  params.maxSpeed = maxSpeed;
  params.collisionQueryRange = RADIUS * 8;
  params.pathOptimizationRange = RADIUS * 30;
  params.separationWeight = 2;
  params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE |
                       DT_CROWD_SEPARATION | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
  return params;
}

// One crowd and what drives it; the twin gets the same calls.
struct Side {
  SurfaceImpl surface;
  dtCrowd* crowd = nullptr;

  explicit Side(const std::vector<unsigned char>& tile) {
    std::string error;
    EXPECT_TRUE(surface.Load(tile, error)) << error;
    crowd = surface.Crowd(16, RADIUS);
  }
  int Add(glm::vec3 at, float maxSpeed) {
    const dtCrowdAgentParams params = AgentParams(maxSpeed);
    return crowd->addAgent(&at.x, &params);
  }
  void MoveTo(int agent, glm::vec3 target) {
    dtPolyRef ref = 0;
    float nearest[3];
    surface.query->findNearestPoly(&target.x, EXTENTS, crowd->getFilter(0), &ref, nearest);
    crowd->requestMoveTarget(agent, ref, nearest);
  }
  void SetMaxSpeed(int agent, float maxSpeed) {
    const dtCrowdAgentParams params = AgentParams(maxSpeed);
    crowd->updateAgentParameters(agent, &params);
  }
  // As an agent that follows its object is set where the object is: along the mesh, stopping
  // at its edge.
  void SlideTo(int agent, glm::vec3 point) {
    dtCrowdAgent* a = crowd->getEditableAgent(agent);
    a->corridor.movePosition(&point.x, surface.query, crowd->getFilter(0));
    dtVcopy(a->npos, a->corridor.getPos());
  }
  // As the game's agents arrive: the target dropped and the agent held still.
  void ArriveIfThere(int agent) {
    dtCrowdAgent* a = crowd->getEditableAgent(agent);
    if (a->targetState != DT_CROWDAGENT_TARGET_VALID) return;
    if (dtVdist2D(a->npos, a->corridor.getTarget()) > 0.05f) return;
    crowd->resetMoveTarget(agent);
    dtVset(a->vel, 0, 0, 0);
  }
};

std::string Difference(const dtCrowdAgent& a, const dtCrowdAgent& b) {
  const auto same = [](const auto& x, const auto& y, std::size_t bytes) {
    return std::memcmp(&x, &y, bytes) == 0;
  };
  if (!same(a.npos, b.npos, sizeof a.npos)) return "position";
  if (!same(a.vel, b.vel, sizeof a.vel)) return "velocity";
  if (!same(a.dvel, b.dvel, sizeof a.dvel)) return "desired velocity";
  if (!same(a.nvel, b.nvel, sizeof a.nvel)) return "avoiding velocity";
  if (!same(a.desiredSpeed, b.desiredSpeed, sizeof(float))) return "desired speed";
  if (!same(a.topologyOptTime, b.topologyOptTime, sizeof(float))) return "corridor clock";
  if (!same(a.targetReplanTime, b.targetReplanTime, sizeof(float))) return "replan clock";
  if (a.state != b.state || a.targetState != b.targetState) return "state";
  if (a.ncorners != b.ncorners || !same(a.cornerVerts, b.cornerVerts, sizeof a.cornerVerts))
    return "corners";
  if (a.nneis != b.nneis) return "neighbours";
  const dtPathCorridor& ca = a.corridor;
  const dtPathCorridor& cb = b.corridor;
  if (ca.getPathCount() != cb.getPathCount() ||
      !std::equal(ca.getPath(), ca.getPath() + ca.getPathCount(), cb.getPath()) ||
      !same(*ca.getPos(), *cb.getPos(), 3 * sizeof(float)))
    return "corridor";
  if (a.boundary.getSegmentCount() != b.boundary.getSegmentCount() ||
      !same(*a.boundary.getCenter(), *b.boundary.getCenter(), 3 * sizeof(float)))
    return "walls";
  return {};
}

TEST(NavCrowdStepTest, RestingAndHeldAgentsMoveExactlyAsWithDetoursOwnStep) {
  const std::vector<unsigned char> tile = Tile();
  ASSERT_FALSE(tile.empty());
  Side spared(tile), plain(tile);
  ASSERT_TRUE(spared.crowd && plain.crowd);
  CrowdStep step;

  struct Start {
    glm::vec3 at;
    float maxSpeed;
  };
  // 0: stands where it started; 1: walks a few metres and stands, and 5 then walks straight at
  // it; 2: walks to the wall's face, stands, and is then set 5 mm from the wall's edge (as an
  // agent that follows its object is); 3, 4: walk off and are stopped on the way, 7 walks past
  // 3, 4 is set aside by code while it is held and 3 walks on later; 6: never may move.
  const std::vector<Start> starts{{{-7, 0, -7}, 3.5f}, {{7, 0, 7}, 3.5f},  {{0, 0, -4}, 3.5f},
                                  {{-6, 0, 5}, 3.5f},  {{-6, 0, 8}, 3.5f}, {{9, 0, -7}, 3.5f},
                                  {{5, 0, 3}, 0},      {{9, 0, 9}, 3.5f}};
  std::vector<int> agents;
  for (const Start& start : starts) {
    const int a = spared.Add(start.at, start.maxSpeed);
    ASSERT_EQ(plain.Add(start.at, start.maxSpeed), a);
    agents.push_back(a);
  }
  const auto both = [&](auto&& call) {
    call(spared);
    call(plain);
  };

  int rested = 0;
  int held = 0;
  for (int frame = 0; frame < 900; ++frame) {
    if (frame == 10) {
      both([&](Side& s) { s.MoveTo(agents[1], {9, 0, 0}); });
      both([&](Side& s) { s.MoveTo(agents[2], {0, 0, -0.2f}); });
      both([&](Side& s) { s.MoveTo(agents[3], {6, 0, 5}); });
      both([&](Side& s) { s.MoveTo(agents[4], {-6, 0, -3}); });
    }
    if (frame == 120) {
      both([&](Side& s) { s.SetMaxSpeed(agents[3], 0); });
      both([&](Side& s) { s.SetMaxSpeed(agents[4], 0); });
    }
    if (frame == 200) both([&](Side& s) { s.MoveTo(agents[5], {9, 0, 8}); });
    if (frame == 300) both([&](Side& s) { s.SlideTo(agents[2], {0, 0, -0.805f}); });
    if (frame == 400) both([&](Side& s) { s.MoveTo(agents[7], {-8, 0, 5.5f}); });
    if (frame == 590) {
      const dtCrowdAgent& held = *plain.crowd->getAgent(agents[4]);
      const glm::vec3 aside{held.npos[0] + 0.3f, held.npos[1], held.npos[2]};
      both([&](Side& s) { s.SlideTo(agents[4], aside); });
    }
    if (frame == 600) both([&](Side& s) { s.SetMaxSpeed(agents[3], 3.5f); });
    both([&](Side& s) {
      for (int a : agents)
        s.ArriveIfThere(a);
    });
    step.Run(*spared.crowd, *spared.surface.query, DT);
    plain.crowd->update(DT, nullptr);
    rested += step.restedLastStep();
    held += step.heldLastStep();
    for (int a : agents) {
      const std::string differs = Difference(*spared.crowd->getAgent(a), *plain.crowd->getAgent(a));
      ASSERT_EQ(differs, "") << "agent " << a << " at frame " << frame;
    }
  }
  // Resting and holding were both taken, often.
  EXPECT_GT(rested, 600);
  EXPECT_GT(held, 900 * 2);
}

// Every agent held for long enough and Detour's step is left out altogether; a search left
// behind by an agent that stopped waiting for it keeps the step running until long after, and
// the first agent to walk again walks as it would have.
TEST(NavCrowdStepTest, AStepWithEveryAgentHeldIsLeftOutAsLongAsNoSearchIsUnderWay) {
  const std::vector<unsigned char> tile = Tile();
  ASSERT_FALSE(tile.empty());
  Side spared(tile), plain(tile);
  CrowdStep step;
  std::vector<int> agents;
  for (glm::vec3 at : {glm::vec3{-7, 0, -7}, glm::vec3{7, 0, 7}, glm::vec3{-7, 0, 7}}) {
    const int a = spared.Add(at, 3.5f);
    ASSERT_EQ(plain.Add(at, 3.5f), a);
    agents.push_back(a);
  }
  const auto both = [&](auto&& call) {
    call(spared);
    call(plain);
  };
  int passedOverBefore = -1;
  for (int frame = 0; frame < 2400; ++frame) {
    if (frame == 1) {
      both([&](Side& s) { s.MoveTo(agents[0], {-6, 0, -6}); });
      both([&](Side& s) { s.MoveTo(agents[1], {6, 0, 6}); });
    }
    if (frame == 60) {
      both([&](Side& s) { s.SetMaxSpeed(agents[0], 0); });
      both([&](Side& s) { s.SetMaxSpeed(agents[1], 0); });
      // The third asks for a long way round the wall and leaves before its path comes.
      both([&](Side& s) { s.MoveTo(agents[2], {7, 0, -7}); });
    }
    if (frame == 62) both([&](Side& s) { s.crowd->removeAgent(agents[2]); });
    if (frame == 1600) {
      passedOverBefore = step.stepsPassedOver();
      both([&](Side& s) { s.SetMaxSpeed(agents[0], 3.5f); });
      both([&](Side& s) { s.MoveTo(agents[0], {5, 0, -5}); });
    }
    step.Run(*spared.crowd, *spared.surface.query, DT);
    plain.crowd->update(DT, nullptr);
    for (int a : {agents[0], agents[1]}) {
      const std::string differs = Difference(*spared.crowd->getAgent(a), *plain.crowd->getAgent(a));
      ASSERT_EQ(differs, "") << "agent " << a << " at frame " << frame;
    }
  }
  // Left out from 600 steps after the last search was asked for, until one is again.
  EXPECT_GT(passedOverBefore, 800);
  EXPECT_LT(passedOverBefore, 1000);
  EXPECT_EQ(step.stepsPassedOver(), passedOverBefore);
}

}  // namespace
}  // namespace qm::engine::testing
