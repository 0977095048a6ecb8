// World recentring on the test level: past 700 units the world moves so that the player
// stands at the origin, bodies and the navigation offset with it; the fade layer stays; a
// walking guard keeps its route; nothing moves while paused.
#include <cmath>

#include "engine/nav/NavAgent.h"
#include "engine/nav/NavSurface.h"
#include "player/WorldRecenter.h"
#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

using RecentringTest = MotorRig;

// The player's centre is 1 above its feet: this x puts the centre at `distance` from the origin.
float XAt(float distance) {
  return std::sqrt(distance * distance - 1);
}

TEST_F(RecentringTest, AtSevenHundredNothingMovesAndJustBeyondTheWorldShifts) {
  auto* recenter = player->Get<WorldRecenter>();
  SceneObject* crate = engine.FindByName("Crate");
  SceneObject* fade = engine.FindByName("Fade");
  auto* surface = engine.FindByName("NavYard")->Get<engine::NavSurface>();
  const glm::vec3 crateAt = crate->transform().position();

  player->transform().SetPosition({XAt(699.999f), 1, 0});
  engine.StepFrame();
  EXPECT_EQ(recenter->shifts, 0);
  EXPECT_NEAR(glm::length(crate->transform().position() - crateAt), 0, 1e-3f);

  const glm::vec3 far{XAt(700.1f), 1, 0};
  player->transform().SetPosition(far);
  body->SetVelocity(glm::vec3(0));
  engine.StepFrame();
  ASSERT_EQ(recenter->shifts, 1);
  EXPECT_NEAR(glm::length(player->transform().position()), 0, 1e-3f);
  // The shift is minus where the player stood at the end of the frame (it fell a little).
  const glm::vec3 shift = surface->worldOffset;
  EXPECT_NEAR(glm::length(shift + far), 0, 0.05f);
  EXPECT_NEAR(glm::length(crate->transform().position() - (crateAt + shift)), 0, 1e-3f);
  EXPECT_EQ(fade->transform().position(), glm::vec3(3, 3, 3));
  // The crate's body was moved with its object: it stays there under physics.
  engine.StepFrames(10);
  EXPECT_NEAR(crate->transform().position().x, crateAt.x - far.x, 0.01f);
}

TEST_F(RecentringTest, AGuardWalkingTheYardKeepsItsRouteThroughAShift) {
  auto* guard = engine.FindByName("Guard")->Get<engine::NavAgent>();
  ASSERT_TRUE(guard->MoveTo({6, 0, -80}));
  engine.StepSeconds(1.5);
  ASSERT_GT(guard->distanceLeft(), 2);
  const glm::vec3 far{XAt(750), 1, 0};
  player->transform().SetPosition(far);
  engine.StepFrame();
  ASSERT_EQ(player->Get<WorldRecenter>()->shifts, 1);
  engine.StepSeconds(8);
  const glm::vec3 goal = glm::vec3(6, 0, -80) - far;
  const glm::vec3 at = guard->transform().position();
  EXPECT_NEAR(at.x, goal.x, 0.3f);
  EXPECT_NEAR(at.z, goal.z, 0.3f);
  EXPECT_FALSE(guard->hasRoute());
}

TEST_F(RecentringTest, PausedNothingShiftsButTheTimeIsNoted) {
  auto* recenter = player->Get<WorldRecenter>();
  const glm::vec3 far{XAt(800), 1, 0};
  player->transform().SetPosition(far);
  engine.clock().SetTimeScale(0);
  engine.StepFrame();
  EXPECT_EQ(recenter->shifts, 0);
  EXPECT_EQ(recenter->worldRecenterTime, Now());
  EXPECT_EQ(player->transform().position(), far);
  engine.clock().SetTimeScale(1);
}

}  // namespace
}  // namespace qm::game::testing
