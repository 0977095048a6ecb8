// Step sounds on the test level: the clip follows the ground's tag or the terrain's strongest
// layer; standing still and the moment after a landing are silent; the motor paces the steps.
#include <string>
#include <vector>

#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

using FootstepTest = MotorRig;

struct SurfaceCase {
  std::string where;
  glm::vec3 feet;
  std::vector<std::string> clips;  // any of these
  float volume;
};

TEST_F(FootstepTest, TheStepFollowsTheGroundTagOrTheTerrainLayer) {
  const SurfaceCase cases[] = {
      {"untagged floor", {0, 0, 10}, {"step1", "step2"}, 1},
      {"wood", {-10, 0.02f, 40}, {"wood1"}, 0.7f},
      {"metal", {-20, 0.02f, 40}, {"metal1"}, 1},
      // The gravel list is empty: the last step is played again.
      {"gravel", {-30, 0.02f, 40}, {"metal1"}, 1},
      {"terrain dirt", {65, 0.02f, 25}, {"dirt1", "dirt2"}, 1},
      {"terrain stone", {75, 0.02f, 25}, {"stone1"}, 1},
      {"terrain grass", {65, 0.02f, 35}, {"grass1"}, 0.6f},
      // Equal weights: the lower layer (stone) wins.
      {"terrain tie", {75, 0.02f, 35}, {"stone1"}, 1},
  };
  for (const SurfaceCase& c : cases) {
    SCOPED_TRACE(c.where);
    Place(c.feet, 0, 0.5);
    Move(0, 0.01f);  // a touch of stick below the dead zone: asking, not walking
    engine.StepFrame();
    const int before = footsteps->stepsPlayed;
    footsteps->FootstepSfx();
    EXPECT_EQ(footsteps->stepsPlayed, before + 1);
    EXPECT_NE(std::find(c.clips.begin(), c.clips.end(), footsteps->footStepClip), c.clips.end())
        << footsteps->footStepClip;
    EXPECT_FLOAT_EQ(footsteps->volumeAmt, c.volume);
    Move(0, 0);
  }
}

TEST_F(FootstepTest, StandingStillOrJustLandedIsSilent) {
  Place({0, 0, 10});
  const int before = footsteps->stepsPlayed;
  footsteps->FootstepSfx();  // both axes 0
  EXPECT_EQ(footsteps->stepsPlayed, before);

  Place({0, 0.5f, 10}, 0, 0);
  Move(0, 0.01f);
  while (!motor->grounded || Now() - motor->landStartTime > 0.2)
    engine.StepFrame();
  footsteps->FootstepSfx();  // within 0.3 s of the landing
  EXPECT_EQ(footsteps->stepsPlayed, before);
  engine.StepSeconds(0.4);
  footsteps->FootstepSfx();
  EXPECT_EQ(footsteps->stepsPlayed, before + 1);
}

TEST_F(FootstepTest, WadingStepsAreWaterSounds) {
  Place({-50, 0, 16}, 0, 0.3);  // the shallow pool
  ASSERT_TRUE(motor->inWater);
  Move(0, 0.01f);
  engine.StepFrame();
  footsteps->FootstepSfx();
  EXPECT_EQ(footsteps->footStepClip, "wade1");
  EXPECT_FLOAT_EQ(footsteps->volumeAmt, 0.8f);
}

TEST_F(FootstepTest, TheMotorPlaysOneStepPerStrideWalked) {
  Place({0, 0, 0});
  const int before = footsteps->stepsPlayed;
  engine.StepSeconds(2);
  EXPECT_EQ(footsteps->stepsPlayed, before);  // standing: none
  Move(0, 1);
  engine.StepSeconds(0.5);
  const float from = Feet().z;
  const int startSteps = footsteps->stepsPlayed;
  engine.StepSeconds(3);
  const float walked = Feet().z - from;
  const int steps = footsteps->stepsPlayed - startSteps;
  EXPECT_NEAR(steps, walked / motor->footstepStride, 1.0f);
  EXPECT_GE(steps, 5);
}

}  // namespace
}  // namespace qm::game::testing
