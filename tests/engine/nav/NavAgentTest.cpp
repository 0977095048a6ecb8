#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "NavFixture.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"

namespace qm::engine::testing {
namespace {

// A 20 m square floor with a wall across the middle (x = 0) from z = -10 to z = 6, so the
// way from the west half to the east half goes round the wall's north end.
class NavAgentTest : public NavTest {
 protected:
  NavAgentTest() : level(MakeLevel("Level")) { AddBox(level, {0, 1, -2}, {0.5f, 2, 16}); }
  NavSurface& surface() { return *level.Get<NavSurface>(); }
  SceneObject& level;
};

TEST_F(NavAgentTest, RoutesAroundAWallAndArrives) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  const glm::vec3 goal{5, 0, 0};
  ASSERT_TRUE(agent.MoveTo(goal));
  bool sawRoute = false;
  float previous = std::numeric_limits<float>::infinity();
  float first = 0;
  int rises = 0;
  const int frames = StepUntil(
      [&] {
        const glm::vec3 p = agent.transform().position();
        // Never through the wall (its half thickness plus the agent's radius).
        if (p.z < 5.5f) {
          EXPECT_GT(std::abs(p.x), 0.6f) << "at z " << p.z;
        }
        EXPECT_NEAR(p.y, 0, 0.06f);  // on the mesh's detail height
        if (agent.hasRoute()) {
          if (!sawRoute) first = agent.distanceLeft();
          sawRoute = true;
          if (agent.distanceLeft() > previous + 0.05f) ++rises;
          previous = agent.distanceLeft();
        }
        return agent.arrived();
      },
      60 * 15);
  ASSERT_GE(frames, 0) << "never arrived";
  EXPECT_TRUE(sawRoute);
  EXPECT_GT(first, 15.0f);  // round the wall, not the straight 10 m
  EXPECT_EQ(rises, 0);
  EXPECT_EQ(agent.distanceLeft(), 0.0f);
  EXPECT_FALSE(agent.hasRoute());
  EXPECT_LE(Distance2D(agent.transform().position(), goal), agent.arriveDistance);
  // About 16 m at 3.5 m/s.
  EXPECT_GT(frames, 60 * 4);
  // It stays put once arrived.
  const glm::vec3 rest = agent.transform().position();
  engine.StepFrames(30);
  EXPECT_LT(Distance2D(agent.transform().position(), rest), 0.01f);
}

TEST_F(NavAgentTest, DistanceLeftIsInfiniteWhilePlanning) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.StepFrame();
  ASSERT_TRUE(agent.onMesh());
  EXPECT_EQ(agent.distanceLeft(), 0.0f);  // no destination yet
  agent.MoveTo({5, 0, 0});
  EXPECT_TRUE(agent.planning());
  EXPECT_TRUE(std::isinf(agent.distanceLeft()));
  EXPECT_FALSE(agent.hasRoute());
  engine.StepFrames(30);
  ASSERT_TRUE(agent.hasRoute());
  ASSERT_FALSE(std::isinf(agent.distanceLeft()));
  // A new destination mid-walk: planning again, never a stale short distance.
  agent.MoveTo({-5, 0, 3});
  EXPECT_TRUE(agent.planning());
  EXPECT_TRUE(std::isinf(agent.distanceLeft()));
  for (int frame = 0; frame < 120; ++frame) {
    engine.StepFrame();
    if (agent.planning()) {
      EXPECT_TRUE(std::isinf(agent.distanceLeft()));
    }
  }
}

TEST_F(NavAgentTest, StopKeepsTheDestinationAndResumeWalksOn) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  const glm::vec3 goal{-5, 0, 8};
  agent.MoveTo(goal);
  engine.StepFrames(30);
  agent.Stop();
  EXPECT_TRUE(agent.stopped());
  engine.StepFrame();
  const glm::vec3 held = agent.transform().position();
  const float left = agent.distanceLeft();
  engine.StepFrames(60);
  EXPECT_LT(Distance2D(agent.transform().position(), held), 0.02f);
  EXPECT_EQ(agent.destination(), goal);
  EXPECT_TRUE(agent.hasRoute());
  EXPECT_NEAR(agent.distanceLeft(), left, 0.02f);
  EXPECT_EQ(agent.velocity(), glm::vec3(0));
  agent.Resume();
  EXPECT_FALSE(agent.stopped());
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 5), 0);
  EXPECT_LE(Distance2D(agent.transform().position(), goal), agent.arriveDistance);
}

TEST_F(NavAgentTest, DestinationReadsExactlyTheRequestedPoint) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  engine.StepFrame();
  const glm::vec3 points[] = {{-3.1234567f, 0.0f, 1.7654321f},  // on the floor, odd decimals
                              {-2, 0.8f, -4},                   // above the floor
                              {-9.9f, 0, 9.9f},                 // inside the edge margin
                              {0, 0.3f, -3}};                   // inside the wall
  for (glm::vec3 point : points) {
    ASSERT_TRUE(agent.MoveTo(point));
    engine.StepFrame();
    EXPECT_EQ(agent.destination(), point);
    const glm::vec3 snapped = agent.snappedDestination();
    EXPECT_NEAR(snapped.y, 0, 0.06f);
    EXPECT_LT(Distance2D(snapped, point), 1.0f);
  }
}

TEST_F(NavAgentTest, ADestinationOffTheMeshIsSnappedOrKeepsThePreviousTarget) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  const glm::vec3 goal{-5, 0, 6};
  ASSERT_TRUE(agent.MoveTo(goal));
  engine.StepFrames(10);
  // Beyond the floor's edge but within the search box: snapped to the edge.
  ASSERT_TRUE(agent.MoveTo({-5, 0, 11}));
  EXPECT_NEAR(agent.snappedDestination().z, 9.6f, 0.25f);
  ASSERT_TRUE(agent.MoveTo(goal));
  // Nowhere near the mesh: the previous target stays, with one debug line.
  engine.log().Clear();
  EXPECT_FALSE(agent.MoveTo({-5, 0, 40}));
  EXPECT_EQ(engine.log().Count("off the navigation mesh"), 1);
  EXPECT_EQ(agent.destination(), goal);
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 5), 0);
  EXPECT_LE(Distance2D(agent.transform().position(), goal), agent.arriveDistance);
}

TEST_F(NavAgentTest, TeleportPlacesTheAgentAndPlansFromThere) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  agent.MoveTo({5, 0, 0});
  engine.StepFrames(20);
  ASSERT_TRUE(agent.Teleport({5, 0.4f, -6}));
  EXPECT_NEAR(Distance2D(agent.transform().position(), {5, 0, -6}), 0, 0.01f);
  EXPECT_NEAR(agent.transform().position().y, 0, 0.06f);
  engine.StepFrames(5);
  EXPECT_TRUE(agent.onMesh());
  EXPECT_NEAR(agent.distanceLeft(), Distance2D(agent.transform().position(), {5, 0, 0}), 0.2f);
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 3), 0);
  EXPECT_FALSE(agent.Teleport({50, 0, 0}));
}

// An agent stands on the mesh from its first crowd update; one made this frame can take its place
// at once, so a routine started in the same frame finds it there.
TEST_F(NavAgentTest, AnAgentMadeThisFrameJoinsTheMeshAtOnceWhenAsked) {
  engine.StepFrame();  // the surface baked and active
  NavAgent& agent = MakeAgent({-5, 0, 0});
  EXPECT_FALSE(agent.onMesh());
  EXPECT_TRUE(agent.JoinNow());
  EXPECT_TRUE(agent.onMesh());
  ASSERT_TRUE(agent.MoveTo({5, 0, 0}));
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 8), 0);
  NavAgent& stray = MakeAgent({60, 0, 60}, "Stray");  // far off the floor
  EXPECT_FALSE(stray.JoinNow());
}

TEST_F(NavAgentTest, ADisabledAgentNoLongerMovesItsObject) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  agent.MoveTo({-5, 0, 8});
  engine.StepFrames(20);
  agent.SetEnabled(false);
  const glm::vec3 held = agent.transform().position();
  engine.StepFrames(60);
  EXPECT_EQ(agent.transform().position(), held);
  EXPECT_EQ(navigation().agentCount(), 0);
  agent.SetEnabled(true);  // back in the crowd, on its way again
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 5), 0);
}

TEST_F(NavAgentTest, ACrowdTakesNoMoreAgentsThanItsCapacityAndALeaverMakesRoom) {
  surface().maxAgents = 3;
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 5; ++i)
    agents.push_back(&MakeAgent({-8.0f + 1.5f * static_cast<float>(i), 0, -8}));
  engine.StepFrame();
  const auto onMesh = [&] {
    return std::count_if(agents.begin(), agents.end(), [](NavAgent* a) { return a->onMesh(); });
  };
  EXPECT_EQ(onMesh(), 3);
  EXPECT_FALSE(agents[3]->onMesh());
  EXPECT_FALSE(agents[4]->onMesh());
  // One leaves: the next waiting agent takes its place at the next frame, and only that one.
  agents[1]->SetEnabled(false);
  engine.StepFrame();
  EXPECT_EQ(onMesh(), 3);
  EXPECT_TRUE(agents[3]->onMesh());
  EXPECT_FALSE(agents[4]->onMesh());
  // Agents leaving and joining again, turn by turn, never find more places than three, nor
  // fewer (the waiting ones join in the order they were enabled).
  for (int round = 0; round < 10; ++round) {
    agents[static_cast<std::size_t>(round % 5)]->SetEnabled(false);
    agents[static_cast<std::size_t>(round % 5)]->SetEnabled(true);
    engine.StepFrame();
    EXPECT_EQ(onMesh(), 3) << "round " << round;
  }
}

TEST_F(NavAgentTest, AnAgentThatDoesNotDriveFollowsItsObjectAndReportsWantedVelocity) {
  NavAgent& agent = MakeAgent({-5, 0, -5});
  agent.drivesPosition = false;
  agent.drivesRotation = false;
  const glm::vec3 goal{-5, 0, 5};
  agent.MoveTo(goal);
  engine.StepFrames(3);
  // The "motor": it moves the object along the wanted velocity at its own pace (half speed).
  float previousLeft = agent.distanceLeft();
  for (int frame = 0; frame < 120; ++frame) {
    const glm::vec3 wanted = agent.wantedVelocity();
    if (frame > 20) {
      ASSERT_GT(glm::length(wanted), 0.5f * agent.speed);
      EXPECT_GT(glm::dot(glm::normalize(wanted), glm::vec3(0, 0, 1)), 0.95f);
    }
    const glm::vec3 next = agent.transform().position() + wanted * 0.5f / 60.0f;
    agent.transform().SetPosition(next);
    engine.StepFrame();
    EXPECT_EQ(agent.transform().position(), next);  // the agent never moves it
    EXPECT_LE(agent.distanceLeft(), previousLeft + 1e-3f);
    previousLeft = agent.distanceLeft();
  }
  EXPECT_NEAR(agent.distanceLeft(), Distance2D(agent.transform().position(), goal), 0.05f);
  EXPECT_GT(agent.velocity().z, 0.5f);  // measured from the object's own motion
  // Moved far by its motor (a respawn): the agent goes with it.
  agent.transform().SetPosition({6, 0, 6});
  engine.StepFrame();
  EXPECT_TRUE(agent.onMesh());
  EXPECT_GT(agent.distanceLeft(), 15.0f);  // from the east side, round the wall
}

TEST_F(NavAgentTest, AgentsDoNotMoveAtTimeScaleZero) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  agent.MoveTo({-5, 0, 8});
  engine.StepFrames(10);
  engine.clock().SetTimeScale(0);
  const glm::vec3 held = agent.transform().position();
  engine.StepFrames(30);
  EXPECT_EQ(agent.transform().position(), held);
  engine.clock().SetTimeScale(1);
  engine.StepFrames(5);
  EXPECT_GT(Distance2D(agent.transform().position(), held), 0.1f);
}

TEST_F(NavAgentTest, ADrivenAgentTurnsTowardsItsVelocityAtTurnSpeed) {
  NavAgent& agent = MakeAgent({-5, 0, -5});
  agent.turnSpeed = 90;
  agent.MoveTo({-5, 0, 5});  // due north (+Z); the object starts facing +Z already
  agent.transform().SetRotation(RotationFacing({0, 0, -1}));  // facing away
  engine.StepFrames(30);
  const float turned = AngleBetween(agent.transform().rotation(), RotationFacing({0, 0, -1}));
  EXPECT_LE(turned, 90.0f * 30 / 60 + 1);  // no faster than turnSpeed
  EXPECT_GT(turned, 20.0f);
  engine.StepFrames(150);
  EXPECT_GT(glm::dot(agent.transform().forward(), glm::vec3(0, 0, 1)), 0.98f);
}

TEST_F(NavAgentTest, AWorldShiftKeepsAgentsWalking) {
  NavAgent& agent = MakeAgent({-5, 0, 0});
  const glm::vec3 goal{5, 0, 0};
  agent.MoveTo(goal);
  engine.StepFrames(120);
  ASSERT_TRUE(agent.hasRoute());
  const float left = agent.distanceLeft();
  // The world recentres: every root moves, the surface learns the offset.
  const glm::vec3 shift{-1000, 0, 400};
  level.transform().SetPosition(level.transform().position() + shift);
  agent.transform().SetPosition(agent.transform().position() + shift);
  surface().worldOffset += shift;
  engine.StepFrame();
  EXPECT_TRUE(agent.hasRoute());
  EXPECT_NEAR(agent.distanceLeft(), left - 3.5f / 60, 0.1f);
  EXPECT_GE(StepUntil([&] { return agent.arrived(); }, 60 * 10), 0);
  EXPECT_LE(Distance2D(agent.transform().position(), goal + shift), agent.arriveDistance);
  EXPECT_FALSE(surface().loadedFromCache());
}

TEST_F(NavAgentTest, TwoAgentsPassEachOtherInACorridor) {
  // The corridor scene replaces this fixture's level.
  ASSERT_TRUE(
      engine.scenes().LoadFile(std::filesystem::path(QM_TEST_DATA_DIR) / "nav" / "corridor.json"));
  engine.StepFrame();
  NavAgent* east = engine.FindByName("East")->Get<NavAgent>();
  NavAgent* west = engine.FindByName("West")->Get<NavAgent>();
  ASSERT_TRUE(east && west);
  const glm::vec3 eastStart = east->transform().position();
  const glm::vec3 westStart = west->transform().position();
  east->MoveTo(westStart);
  west->MoveTo(eastStart);
  float closest = 100;
  const int frames = StepUntil(
      [&] {
        closest = std::min(closest,
                           Distance2D(east->transform().position(), west->transform().position()));
        return east->arrived() && west->arrived();
      },
      60 * 20);
  EXPECT_GE(frames, 0) << "east " << east->distanceLeft() << " west " << west->distanceLeft();
  EXPECT_GT(closest, 0.5f);  // they side-step; never walk through each other
  for (NavAgent* agent : {east, west})
    EXPECT_LT(std::abs(agent->transform().position().z), 1.0f);  // stayed in the corridor
}

}  // namespace
}  // namespace qm::engine::testing

namespace qm::engine::testing {
namespace {

// Twelve agents crossing a room with pillars to seeded random points, twice: the same frames
// give the same positions, bit for bit.
std::vector<glm::vec3> CrowdRun(const std::filesystem::path& cacheDir) {
  Engine engine;
  engine.Service<Navigation>().SetCacheDirectory(cacheDir);
  SceneObject& level = engine.CreateObject("Room");
  level.Add<NavSurface>();
  const auto addBox = [&](glm::vec3 center, glm::vec3 size) {
    SceneObject& box = engine.CreateObject("Box", &level);
    box.transform().SetPosition(center);
    box.Add<NavObstacleBox>().size = size;
  };
  addBox({0, -0.5f, 0}, {30, 1, 30});
  for (int i = -1; i <= 1; ++i)
    addBox({i * 6.0f, 1, 0}, {2, 2, 2});
  Random random(7);
  std::vector<NavAgent*> agents;
  for (int i = 0; i < 12; ++i) {
    SceneObject& object = engine.CreateObject("Agent");
    object.transform().SetPosition({random.Range(-12.0f, 12.0f), 0, random.Range(-12.0f, -8.0f)});
    agents.push_back(&object.Add<NavAgent>());
  }
  std::vector<glm::vec3> positions;
  for (int frame = 0; frame < 600; ++frame) {
    if (frame % 120 == 0)
      for (NavAgent* agent : agents)
        agent->MoveTo({random.Range(-12.0f, 12.0f), 0, random.Range(-12.0f, 12.0f)});
    engine.StepFrame();
  }
  for (NavAgent* agent : agents)
    positions.push_back(agent->transform().position());
  return positions;
}

TEST(NavCrowdTest, TheSameRunGivesTheSamePositions) {
  const std::filesystem::path cacheDir = NavTestCacheDir();
  std::filesystem::remove_all(cacheDir);
  const std::vector<glm::vec3> first = CrowdRun(cacheDir);
  const std::vector<glm::vec3> second = CrowdRun(cacheDir);  // its mesh comes from the cache
  ASSERT_EQ(first.size(), second.size());
  for (std::size_t i = 0; i < first.size(); ++i)
    EXPECT_EQ(first[i], second[i]) << "agent " << i;
}

}  // namespace
}  // namespace qm::engine::testing
