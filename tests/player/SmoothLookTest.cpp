// The first-person look: the stored sensitivity, the pitch and yaw limits, and when the view
// turns at all (only while the look pad is dragged, never while paused or for a resting finger).
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/prefs/Preferences.h"
#include "player/TouchLookPad.h"
#include "tests/player/PlayerRig.h"

namespace qm::game::testing {
namespace {

// Keeps one finger's position between calls, so a test can speak in deltas: Press at (1000, 500)
// and Drag by (40, 0) move finger 1 to (1040, 500). Press must come first, and both step one frame
// so that the look sees the change.
class SmoothLookTest : public PlayerRigTest {
 protected:
  // A finger down on free screen (the look pad) and held.
  void Press(glm::vec2 at) {
    finger_ = at;
    fingers().FingerDown(1, at);
    engine.StepFrame();
  }
  void Drag(glm::vec2 by) {
    finger_ += by;
    fingers().FingerMove(1, finger_);
    engine.StepFrame();
  }
  glm::quat ViewRotation() { return look->transform().rotation(); }

  glm::vec2 finger_{0, 0};
};

TEST_F(SmoothLookTest, StoredSensitivityIsInForceFromTheStart) {
  struct Case {
    bool stored;
    float value, sensitivity;
  };
  // Stored 0 and 1 give the ends 0.5 and 3; without a stored value the look starts at 1.75,
  // halfway between. The preference is set before the rig is loaded, since it is read during
  // loading.
  const Case cases[] = {{true, 0, 0.5f}, {true, 1, 3}, {false, 0, 1.75f}};
  for (const Case& c : cases) {
    Engine fresh;
    if (c.stored) fresh.prefs().SetFloat("Sensitivity", c.value);
    ASSERT_TRUE(fresh.scenes().LoadFile(PLAYER_RIG));
    auto* freshLook = fresh.FindFirst<SmoothLook>();
    EXPECT_FLOAT_EQ(freshLook->sensitivity, c.sensitivity);
    EXPECT_FLOAT_EQ(freshLook->sensitivityAmt, c.sensitivity);
  }
}

TEST(SmoothLookAngles, AnglesWrapModuloThreeSixtyKeepingTheirSignThenClamp) {
  struct Case {
    float angle, min, max, expected;
  };
  // 370 becomes 370 - 360 = 10, and -370 becomes -10, not 350. 445 wraps to 85 first and so just
  // meets the limit, while 100 does not wrap and is cut to 85.
  const Case cases[] = {{370, -360, 360, 10}, {-370, -360, 360, -10}, {100, -85, 85, 85},
                        {-100, -85, 85, -85}, {445, -85, 85, 85},     {30, -85, 85, 30}};
  for (const Case& c : cases)
    EXPECT_FLOAT_EQ(SmoothLook::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST_F(SmoothLookTest, DraggingThePadTurnsTheViewByItsDeltaTimesSensitivity) {
  Load();
  Press({1000, 500});
  Drag({40, 0});
  EXPECT_FLOAT_EQ(look->rotationX, 4 * 1.75f);  // 40 px ÷ 10 × 1.75
  EXPECT_NEAR(look->horizontalDelta, 7, 1e-4f);
  EXPECT_GT(engine::AngleBetween(ViewRotation(), glm::quat(1, 0, 0, 0)), 0.1f);
}

TEST_F(SmoothLookTest, PitchStopsAtEightyFiveMinusThePendingRecoil) {
  Load();
  look->recoilY = 5;
  Press({1000, 300});
  // Thirty drags ask for 30 × 3.5 = 105 degrees, well past the limit. With 5 of recoil pending,
  // rotationY stops at 85 - 5 = 80 and inputY, which includes the recoil, at 85.
  for (int i = 0; i < 30; ++i)
    Drag({0, 20});  // 3.5 degrees up per frame
  EXPECT_FLOAT_EQ(look->rotationY, 80);
  EXPECT_FLOAT_EQ(look->inputY, 85);
}

TEST_F(SmoothLookTest, YawWrapsPastAFullTurn) {
  Load();
  look->rotationX = 355;
  Press({1000, 500});
  Drag({100, 0});  // +17.5 degrees
  // 355 + 17.5 = 372.5, and 372.5 - 360 = 12.5.
  EXPECT_NEAR(look->rotationX, 12.5f, 1e-3f);
}

TEST_F(SmoothLookTest, ViewHoldsStillWhilePaused) {
  Load();
  Press({1000, 500});
  // Paused after the press, so the finger already holds the pad and the time scale is what stops
  // the turn.
  engine.clock().SetTimeScale(0);
  glm::quat before = ViewRotation();
  Drag({80, 40});
  Drag({80, 40});
  EXPECT_EQ(look->rotationX, 0);
  EXPECT_EQ(ViewRotation(), before);
}

TEST_F(SmoothLookTest, LookDeltasWithoutAPadDragTurnNothing) {
  Load();
  input->lookX = 5;
  input->lookY = 5;
  glm::quat before = ViewRotation();
  engine.StepFrames(5);
  EXPECT_EQ(look->rotationX, 0);
  EXPECT_EQ(ViewRotation(), before);
}

TEST_F(SmoothLookTest, RestingFingerNeverKeepsTurningTheView) {
  Load();
  Press({1000, 500});
  Drag({40, 0});
  float turned = look->rotationX;
  engine.StepFrames(20);  // the finger rests on the pad
  EXPECT_FLOAT_EQ(look->rotationX, turned);
  EXPECT_EQ(engine.FindFirst<TouchLookPad>()->deltaOfPointer, glm::vec2(0, 0));
  EXPECT_EQ(input->lookX, 0);
  fingers().FingerUp(1);
  engine.StepFrame();
  EXPECT_FALSE(look->canMouseLook);
}

TEST_F(SmoothLookTest, ThirdPersonFollowsTheInputWithoutTurningTheObject) {
  Load();
  look->thirdPerson = true;
  glm::quat before = ViewRotation();
  Press({1000, 500});
  Drag({40, 20});
  EXPECT_GT(look->rotationX, 0);
  EXPECT_GT(look->rotationY, 0);
  EXPECT_EQ(ViewRotation(), before);
}

TEST_F(SmoothLookTest, ViewSnapsToTheTargetRightAfterATeleport) {
  Load();
  look->playerMovedTime = engine.clock().time();
  Press({1000, 500});
  Drag({200, 0});
  // The order of the product matters, as quaternion products do not commute. The check comes one
  // frame after a 200 px drag, when a smoothed view would still be on its way.
  glm::quat target = look->originalRotation * look->xQuaternion * look->yQuaternion;
  EXPECT_LT(engine::AngleBetween(ViewRotation(), target), 1e-3f);
}

}  // namespace
}  // namespace qm::game::testing
