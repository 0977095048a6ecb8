// Voxels worked out from the agent keep to what Recast needs of them for that agent: a cell
// across between a third and a half of its radius, a cell up no taller than half a cell, at
// least 3 cells of headroom and a climb of at least one cell; and the surface bakes with them.
#include <gtest/gtest.h>

#include "NavFixture.h"

namespace qm::engine::testing {
namespace {

struct Agent {
  float radius, height, climb;
};

class NavAgentVoxelsTest : public ::testing::TestWithParam<Agent> {};

TEST_P(NavAgentVoxelsTest, KeepRecastsLimitsForTheAgent) {
  const Agent a = GetParam();
  NavBuildSettings agent;
  agent.agentRadius = a.radius;
  agent.agentHeight = a.height;
  agent.maxClimb = a.climb;
  const NavBuildSettings s = WithAgentVoxels(agent);
  EXPECT_GE(s.cellSize, 0.01f);
  EXPECT_GE(s.cellHeight, 0.01f);
  if (a.radius / 3 >= 0.01f) {
    EXPECT_GE(s.cellSize, a.radius / 3);
    EXPECT_LE(s.cellSize, a.radius / 2);
  }
  EXPECT_LE(s.cellHeight, std::max(s.cellSize / 2, 0.01f));
  if (a.height / 3 >= 0.01f) {
    EXPECT_GE(a.height / s.cellHeight, 3 - 1e-4f);
  }
  if (a.climb >= 0.01f) {
    EXPECT_GE(a.climb / s.cellHeight, 1 - 1e-4f);
  }
  EXPECT_EQ(s.agentRadius, a.radius);
  EXPECT_EQ(s.agentHeight, a.height);
}

INSTANTIATE_TEST_SUITE_P(Agents, NavAgentVoxelsTest,
                         ::testing::Values(Agent{0.4f, 1.8f, 0.4f}, Agent{0.6f, 2.0f, 0.9f},
                                           Agent{0.4f, 0.2f, 0.4f}, Agent{0.4f, 1.8f, 0.05f},
                                           Agent{3.0f, 4.0f, 0.0f}, Agent{0.0f, 1.0f, 0.3f}));

TEST_F(NavTest, ASurfaceBakesWithTheAgentsVoxels) {
  SceneObject& level = MakeLevel("Level");
  NavSurface& surface = *level.Get<NavSurface>();
  surface.UseAgentVoxels();
  const NavBuildSettings expected = WithAgentVoxels(surface.settings());
  EXPECT_EQ(surface.cellSize, expected.cellSize);
  EXPECT_EQ(surface.cellHeight, expected.cellHeight);
  EXPECT_TRUE(surface.Rebuild());
  EXPECT_EQ(surface.FindPath({-5, 0, 0}, {5, 0, 0}).status, NavStatus::Complete);
}

}  // namespace
}  // namespace qm::engine::testing
