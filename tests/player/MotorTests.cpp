// The motor on the test level: speeds and their factors, sprint and stamina, jumps and the
// re-jump lock, falls, crouching under a ceiling, steps and ledges.
#include <cmath>
#include <string>

#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

using MotorTest = MotorRig;

constexpr glm::vec3 OPEN_GROUND{0, 0, 10};  // clear floor in every direction

TEST_F(MotorTest, WalkingForwardForTwoSecondsReachesWalkSpeed) {
  Place(OPEN_GROUND);
  Move(0, 1);
  engine.StepSeconds(2);
  EXPECT_NEAR(HorizontalSpeed(), 4.0f, 0.1f);
  EXPECT_TRUE(motor->grounded);
  EXPECT_GT(Feet().z, OPEN_GROUND.z + 5);
}

struct SpeedCase {
  std::string name;
  float moveX, moveY;
  bool crouch, aim;
  float speed;  // expected horizontal speed, m/s
};

TEST_F(MotorTest, SpeedFactorsScaleTheWalk) {
  const SpeedCase cases[] = {
      {"backward", 0, -1, false, false, 4 * 0.6f},
      {"crouched", 0, 1, true, false, 4 * 0.55f},
      {"aimed", 0, 1, false, true, 4 * 0.6f},
      {"strafe", 1, 0, false, false, 4 * 0.8f},
      // Each axis is cut to 0.7071, so a full diagonal is as fast as a straight walk.
      {"diagonal", 1, 1, false, false, 4},
      {"half diagonal", 0.7f, 0.7f, false, false, 0.7f * 4},
      // The touch stick doubles its axes; a full push still asks for no more than full speed.
      {"full stick forward", 0, 2, false, false, 4},
      {"full stick backward", 0, -2, false, false, 4 * 0.6f},
      {"full stick diagonal", 1.414f, 1.414f, false, false, 4},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    Place(OPEN_GROUND);
    if (c.crouch) {
      input->crouchHold = true;
      engine.StepFrame();
      input->crouchHold = false;
      engine.StepSeconds(0.5);
      ASSERT_TRUE(motor->crouched);
    }
    character->zoomed = c.aim;  // the aim state sets the motor's aimed walk with it
    Move(c.moveX, c.moveY);
    engine.StepSeconds(2.5);
    EXPECT_NEAR(HorizontalSpeed(), c.speed, 0.1f);
    // Back to a standing, unaimed player for the next case.
    Move(0, 0);
    character->zoomed = false;
    if (motor->crouched) {
      engine.StepSeconds(0.6);
      input->crouchHold = true;
      engine.StepFrame();
      input->crouchHold = false;
    }
    engine.StepSeconds(1.5);
  }
}

TEST_F(MotorTest, SprintRunsAtNineUntilStaminaEmptiesAfterFiveSecondsThenRefills) {
  Place(OPEN_GROUND, 0);
  Move(0, 1.9f, true);
  engine.StepSeconds(2);
  EXPECT_TRUE(motor->canRun);
  EXPECT_NEAR(HorizontalSpeed(), 9.0f, 0.1f);
  EXPECT_FALSE(motor->staminaDepleted);
  engine.StepSeconds(2.8);  // 4.8 s of running
  EXPECT_TRUE(motor->canRun);
  engine.StepSeconds(0.4);  // past 5 s
  EXPECT_TRUE(motor->staminaDepleted);
  EXPECT_FALSE(motor->sprintActive);
  engine.StepSeconds(1.5);
  // Back to walking, at the walk speed: the stick's 1.9 asks for no more than full speed.
  EXPECT_FALSE(motor->canRun);
  EXPECT_NEAR(HorizontalSpeed(), 4.0f, 0.1f);
  // With the regeneration wait the whole stamina comes back 3 s after the run stopped.
  const double stopped = motor->sprintStopTime;
  Move(0, 0);
  while (motor->staminaDepleted && Now() < stopped + 5)
    engine.StepFrame();
  EXPECT_NEAR(Now() - stopped, 3.0, 0.05);
  EXPECT_FLOAT_EQ(motor->staminaForSprintAmt, motor->staminaForSprint);
}

TEST_F(MotorTest, JumpTakesOffAtTheSpeedOfItsHeight) {
  Place(OPEN_GROUND);
  input->jumpPress = true;
  engine.StepFrame();
  input->jumpPress = false;
  ASSERT_TRUE(motor->jumping);
  // jumpSpeed 4 rescaled to the 2-unit capsule: 4 / (1 + 0.24 / 2).
  const float jumpSpeed = 4 / (1 + 0.24f / 2);
  EXPECT_NEAR(body->velocity().y, std::sqrt(2 * jumpSpeed * 9.81f), 0.05f);
  float peak = Feet().y;
  for (int i = 0; i < 120; ++i) {
    engine.StepFrame();
    peak = std::max(peak, Feet().y);
  }
  // Engine gravity plus the motor's own extra pull: twice g on the way up.
  EXPECT_NEAR(peak, jumpSpeed / 2, 0.15f);
  EXPECT_FALSE(motor->jumping);
}

TEST_F(MotorTest, HeldJumpIsRefusedForThreeTenthsAfterLanding) {
  Place(OPEN_GROUND);
  input->jumpPress = true;
  engine.StepFrame();
  ASSERT_TRUE(motor->jumping);
  while (motor->jumping)
    engine.StepFrame();
  const double landed = motor->landStartTime;
  const double firstJump = motor->jumpTimer;
  while (motor->jumpTimer == firstJump && Now() < landed + 2)
    engine.StepFrame();
  input->jumpPress = false;
  EXPECT_GT(motor->jumpTimer - landed, 0.35);
  EXPECT_LT(motor->jumpTimer - landed, 0.45);
}

TEST_F(MotorTest, JumpWhileCrouchedStandsUpInstead) {
  Place(OPEN_GROUND);
  input->crouchHold = true;
  engine.StepFrame();
  input->crouchHold = false;
  engine.StepSeconds(0.5);
  ASSERT_TRUE(motor->crouched);
  input->jumpPress = true;
  engine.StepFrame();
  input->jumpPress = false;
  EXPECT_FALSE(motor->crouched);
  EXPECT_FALSE(motor->jumping);
  EXPECT_LT(body->velocity().y, 1.0f);
}

TEST_F(MotorTest, NoJumpFacingUphillOnTheSteepRamp) {
  struct Case {
    float yaw;
    bool jumps;
  } cases[] = {{0, false}, {180, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.yaw);
    // The 45° ramp rises toward +z; at its middle the surface is 1.354 high.
    Place({30, 1.354f + 0.2f, 8}, c.yaw, 0.3);
    ASSERT_TRUE(motor->grounded);
    input->jumpPress = true;
    engine.StepFrame();
    input->jumpPress = false;
    EXPECT_EQ(motor->jumping, c.jumps);
    EXPECT_EQ(motor->rayTooSteep, !c.jumps);
    engine.StepSeconds(1.5);
  }
}

struct FallCase {
  float height;  // metres from the feet to the floor
  float damage;
};

TEST_F(MotorTest, FallsHurtTwoPerUnitBeyondFiveAndAHalf) {
  const FallCase cases[] = {{5.5f, 0}, {5.6f, 11.2f}, {8, 16}};
  for (const FallCase& c : cases) {
    SCOPED_TRACE(c.height);
    character->hitPoints = 100;
    Place({0, c.height, 20}, 0, 0);
    engine.StepSeconds(2.5);
    EXPECT_TRUE(motor->grounded);
    EXPECT_NEAR(100 - character->hitPoints, c.damage, 1e-3f);
  }
}

TEST_F(MotorTest, AFallIntoWaterCostsNothing) {
  Place({-50, 9, 0}, 0, 0);
  engine.StepSeconds(2.5);
  EXPECT_TRUE(motor->inWater);
  EXPECT_FLOAT_EQ(character->hitPoints, 100);
}

TEST_F(MotorTest, CrouchShrinksTheCapsuleWithTheFeetOnTheFloor) {
  Place(OPEN_GROUND);
  input->crouchHold = true;
  engine.StepFrame();
  input->crouchHold = false;
  engine.StepSeconds(0.5);
  EXPECT_TRUE(motor->crouched);
  EXPECT_FLOAT_EQ(motor->CapsuleHeight(), motor->crouchingCapsuleHeight);
  EXPECT_NEAR(Feet().y, 0, 0.05f);
  EXPECT_FLOAT_EQ(motor->midPos, motor->crouchingCamHeight);
}

TEST_F(MotorTest, UnderTheCeilingTheNextPressKeepsTheCrouchAndALaterOneStands) {
  // The ceiling covers x 37..43 at 1.5 above the floor.
  Place({35, 0, 0}, 90);
  input->crouchHold = true;
  engine.StepFrame();
  input->crouchHold = false;
  engine.StepSeconds(0.8);
  ASSERT_TRUE(motor->crouched);
  Move(0, 1);
  while (Feet().x < 40 && Now() < 20)
    engine.StepFrame();
  Move(0, 0);
  engine.StepSeconds(0.8);
  input->crouchHold = true;
  engine.StepFrame();
  input->crouchHold = false;
  engine.StepSeconds(0.8);
  EXPECT_TRUE(motor->crouched);
  EXPECT_FALSE(motor->HeadRoomToStand());
  Move(0, -1);
  while (Feet().x > 35 && Now() < 40)
    engine.StepFrame();
  Move(0, 0);
  engine.StepSeconds(0.8);
  input->crouchHold = true;
  engine.StepFrame();
  input->crouchHold = false;
  engine.StepSeconds(0.8);
  EXPECT_FALSE(motor->crouched);
  EXPECT_FLOAT_EQ(motor->CapsuleHeight(), RIG_STANDING_HEIGHT);
}

TEST_F(MotorTest, AHalfUnitStepIsClimbedAndAOneUnitLedgeBlocks) {
  // The step (0.5 high) and the ledge (1.0 high) both start at z = 4.
  // The step spans z 4..8: walk onto its middle.
  Place({-20, 0, 1});
  Move(0, 1);
  while (Feet().z < 6 && Now() < 10)
    engine.StepFrame();
  EXPECT_GE(Feet().z, 6);
  EXPECT_NEAR(Feet().y, 0.5f, 0.05f);

  Move(0, 0);
  Place({-30, 0, 1});
  Move(0, 1);
  engine.StepSeconds(3);
  EXPECT_LT(Feet().z, 4);
  EXPECT_NEAR(Feet().y, 0, 0.08f);
}

}  // namespace
}  // namespace qm::game::testing
