// Aiming down the sights: the aim state's toggle and hold, the field of view and the look speed.
#include "player/PlayerAim.h"
#include "player/SmoothLook.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using SightsTest = WeaponRigTest;

struct PressCase {
  float seconds;
  bool aimedAfterRelease;
};

TEST_F(SightsTest, ATapTogglesTheAimAndALongPressAimsOnlyWhileHeld) {
  Load();
  Hold(6);
  // The two presses lie on either side of the 0.4 s zoomDelay checked at the end: 0.3 s is a tap
  // and leaves the aim on, 0.5 s is a hold and ends it on release.
  const PressCase cases[] = {{0.3f, true}, {0.5f, false}};
  for (const PressCase& c : cases) {
    // The first case ends aimed, so the aim is cleared and two frames run before the next press;
    // otherwise that press would start from the aimed state.
    player->zoomed = false;
    engine.StepFrames(2);
    input->zoomHold = true;
    engine.StepSeconds(c.seconds);
    EXPECT_TRUE(player->zoomed) << c.seconds;
    input->zoomHold = false;
    engine.StepFrames(2);
    EXPECT_EQ(player->zoomed, c.aimedAfterRelease) << c.seconds << " s press";
  }
  EXPECT_FLOAT_EQ(player->aim.zoomDelay, 0.4f);
}

TEST(SightsAim, ZoomModesGiveTheirHoldDelays) {
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(0), 0);
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(1), 999);
  EXPECT_FLOAT_EQ(PlayerAim::ZoomDelayFor(2), 0.4f);
}

TEST_F(SightsTest, AimingNarrowsTheViewToTheWeaponsZoomAndBack) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_FLOAT_EQ(rifle->zoomFOV, 55);
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
  player->zoomed = true;
  engine.StepSeconds(0.05);
  EXPECT_LT(camera->fieldOfView, 75);
  EXPECT_GT(camera->fieldOfView, 55);
  engine.StepSeconds(1);
  EXPECT_NEAR(camera->fieldOfView, 55, 0.01f);
  player->zoomed = false;
  engine.StepSeconds(1.5);
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
}

TEST_F(SightsTest, AimingScalesTheLookSpeedByTheWeaponsZoomSensitivity) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  SmoothLook& look = camera->object().Add<SmoothLook>();
  look.sensitivity = 4;
  rifle->zoomSensitivity = 0.3f;
  player->zoomed = true;
  engine.StepFrames(2);
  // 4 × 0.3 = 1.2: sensitivityAmt is the scaled value in force, while sensitivity keeps the base
  // that it returns to.
  EXPECT_NEAR(look.sensitivityAmt, 1.2f, 1e-5f);
  player->zoomed = false;
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(look.sensitivityAmt, 4);
}

// The jump offset of the weapon for the motor's air state (the rig's motor is still, so its
// state is the test's).
TEST_F(SightsTest, TheWeaponRisesAsAJumpStartsThenDropsInTheAirAndALittleWhenAimed) {
  Load();
  Hold(6);
  struct Case {
    const char* what;
    bool jumping, aimed;
    double airSeconds;  // since leaving the ground
    float fall;         // metres fallen so far
    float offset;
  };
  const Case cases[] = {
      {"on the ground", false, false, 0, 0, 0},
      {"jump just started", true, false, 0.1, 0, 0.015f},
      {"jump in the air", true, false, 0.3, 0, -0.025f},
      {"jump aimed", true, true, 0.1, 0, -0.01f},
      {"falling far", false, false, 1, 1.5f, -0.025f},
      {"a short drop", false, false, 1, 1.0f, 0},
  };
  for (const Case& c : cases) {
    player->zoomed = c.aimed;
    motor->jumping = c.jumping;
    motor->fallingDistance = c.fall;
    // The motor keeps the moment of leaving the ground, so the case's duration is taken back from
    // now: at time 10 with 0.3 s in the air, airTime is 9.7.
    motor->airTime = engine.clock().time() - c.airSeconds;
    engine.StepFrame();
    EXPECT_FLOAT_EQ(sights->jumpmove, c.offset) << c.what;
  }
}

TEST_F(SightsTest, StrafingAndLeaningShiftTheWeaponSideways) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  // Idle sway would move nextPos.x by itself and blur the differences measured against the resting
  // value.
  rifle->idleSwayAmt = 0;
  engine.StepSeconds(0.5);  // the strafe amount has reached the weapon's
  const float rest = sights->nextPos.x;
  motor->inputX = 1;
  engine.StepFrame();
  EXPECT_NEAR(sights->nextPos.x - rest, rifle->strafeShift, 1e-6f) << "strafing right";
  motor->inputX = 0;
  motor->leanPos = 0.6f;
  engine.StepFrame();
  // The strafe input is back at 0, so what is left is the lean's own share, 0.6 / 60 = 0.01.
  EXPECT_NEAR(sights->nextPos.x - rest, 0.6f / 60, 1e-6f) << "leaning";
  motor->leanPos = 0;
  player->zoomed = true;
  engine.StepSeconds(1);
  // Aiming may change the resting position, so a new baseline is taken once the aim has had a
  // second to settle.
  const float aimedRest = sights->nextPos.x;
  motor->inputX = -1;
  engine.StepFrame();
  EXPECT_NEAR(sights->nextPos.x - aimedRest, -rifle->strafeShift, 1e-6f) << "aimed, strafing left";
}

TEST_F(SightsTest, NoAimWhileReloading) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 5;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  // Without a reload under way, the checks below would say nothing about reloading blocking the
  // aim.
  ASSERT_TRUE(sights->reloading);
  player->zoomed = true;
  engine.StepSeconds(0.5);
  EXPECT_FALSE(sights->Aimed());
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
}

TEST_F(SightsTest, AReloadLeavesTheAim) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  // Here the aim comes first and the reload second, the reverse of the test above; one frame is
  // enough for the reload to clear zoomed.
  player->zoomed = true;
  rifle->bulletsLeft = 5;
  input->reloadPress = true;
  engine.StepFrame();
  EXPECT_FALSE(player->zoomed);
}

}  // namespace
}  // namespace qm::game::testing
