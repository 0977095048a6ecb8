// The held weapon's sway, free-aim pivot, roll and shading on the game's weapon rig, hung under
// a look and a camera rig as in the gameplay scenes.
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/math/MathUtil.h"
#include "player/CameraControl.h"
#include "player/SmoothLook.h"
#include "player/WeaponControl.h"
#include "player/WeaponPivot.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

// Checks where the sway, free-aim pivot, roll and shading code has brought the held weapon after a
// known number of frames or seconds. A test loads the rig through LoadSway, takes weapon 6 in
// hand, sets state on the motor, player, sights or pivot, steps and reads the result. Look deltas
// enter through the input record; in free aim the pivot takes them up until its box is full, and
// from there they turn the view. Yaw is read as a signed angle, so that a stored 350 degrees
// compares as -10.
float SignedYaw(const Transform& t) {
  return engine::DeltaAngle(0, t.localEulerAngles().y);
}

class WeaponSwayTest : public WeaponRigTest {
 protected:
  void LoadSway() {
    Load({0, 1, 3, 6, 10, 11, 12}, "sway_rig.json");
    pivot = engine.FindFirst<WeaponPivot>();
    sway = engine.FindFirst<WeaponControl>();
    look = engine.FindFirst<SmoothLook>();
    ASSERT_TRUE(pivot && sway && look);
  }
  // Free aim, the look deltas held at (x, y) for a frame.
  void LookFrame(float x, float y) {
    input->lookX = x;
    input->lookY = y;
    engine.StepFrame();
    // The deltas stay in the record until they are overwritten, so they are cleared here to keep
    // later frames from turning again.
    input->lookX = input->lookY = 0;
  }

  WeaponPivot* pivot = nullptr;
  WeaponControl* sway = nullptr;
  SmoothLook* look = nullptr;
};

TEST_F(WeaponSwayTest, OutOfFreeAimAnOffsetShrinksByAboutAFifthEachFrameAndSettlesAtNeutral) {
  LoadSway();
  Hold(6);
  pivot->transform().SetLocalEulerAngles({0, 20, 0});
  engine.StepFrame();
  // The baseline is taken after one frame, so the loop compares neighbouring frames and not the 20
  // degrees set by hand.
  float previous = SignedYaw(pivot->transform());
  for (int frame = 0; frame < 8; ++frame) {
    engine.StepFrame();
    const float now = SignedYaw(pivot->transform());
    // From 10 degrees the next frame has to land between 7.5 and 9. At about 0.8 a frame, eight
    // frames leave some 17 percent of the baseline.
    EXPECT_LT(now, previous * 0.9f) << "frame " << frame;
    EXPECT_GT(now, previous * 0.75f) << "frame " << frame;
    previous = now;
  }
  engine.StepSeconds(2);
  EXPECT_NEAR(SignedYaw(pivot->transform()), 0, 0.05f);
}

TEST_F(WeaponSwayTest, FreeAimMovesTheWeaponInsideItsBoxAndTurnsTheViewOnlyAtTheEdge) {
  LoadSway();
  WeaponBehaviour* rifle = Hold(6);
  // The sums below are worked out for this box width.
  ASSERT_FLOAT_EQ(rifle->horizontalDZ, 48);
  pivot->deadzoneLooking = true;
  engine.StepFrame();  // free aim's one-frame set-up
  const float viewBefore = look->rotationX;
  for (int i = 0; i < 4; ++i)
    LookFrame(10, 0);
  // Four frames of 10 add up to 40, still short of 48.
  EXPECT_FLOAT_EQ(pivot->sumX, 40);
  EXPECT_FLOAT_EQ(look->rotationX, viewBefore) << "inside the box the view holds still";
  // 40 + 10 would be 50 and is cut to 48. The next frame starts at the limit, so none of its delta
  // fits and it goes to the view.
  LookFrame(10, 0);
  EXPECT_FLOAT_EQ(pivot->sumX, 48);
  LookFrame(10, 0);
  EXPECT_FLOAT_EQ(pivot->sumX, 48);
  EXPECT_GT(look->rotationX, viewBefore) << "at the edge the look delta turns the view";
  // Pitch: 31 degrees up, 12 down.
  for (int i = 0; i < 5; ++i)
    LookFrame(0, 10);
  // Looking up counts as negative here: five frames of 10 would reach -50 and stop at -31.
  EXPECT_FLOAT_EQ(pivot->sumY, -31);
  for (int i = 0; i < 6; ++i)
    LookFrame(0, -10);
  // Six frames back from -31 would reach 29 and stop at 12.
  EXPECT_FLOAT_EQ(pivot->sumY, 12);
}

TEST_F(WeaponSwayTest, AimedFreeAimNeedsAScopeWiderThanFifteenDegrees) {
  LoadSway();
  WeaponBehaviour* rifle = Hold(6);
  pivot->ToggleDeadzoneZooming();
  // The call is a toggle, so its result depends on the state before it; the cases below need it
  // on.
  ASSERT_TRUE(pivot->deadzoneZooming);
  EXPECT_FLOAT_EQ(player->reticleColor.a, 0) << "the weapon shows where it points";
  player->zoomed = true;
  struct Case {
    float zoomFOV;
    bool freeAim;
  };
  // Exactly 15 still gives no free aim, so the limit itself is excluded. All three flags have to
  // agree after the same frame.
  for (Case c : {Case{15, false}, Case{55, true}}) {
    rifle->zoomFOV = c.zoomFOV;
    engine.StepFrame();
    EXPECT_EQ(pivot->deadzoneLooking, c.freeAim) << c.zoomFOV;
    EXPECT_EQ(sights->dzAiming, c.freeAim) << c.zoomFOV;
    EXPECT_EQ(player->dzAiming, c.freeAim) << c.zoomFOV;
  }
}

TEST_F(WeaponSwayTest, TheSwayLimitFollowsRunningAimingAndReloading) {
  LoadSway();
  Hold(6);
  struct Case {
    const char* state;
    bool running, aimed, reloading;
    float swingAmt;
  };
  // Aiming gives 0.0125, and 0.0175 while reloading, half of the walking limit.
  const Case cases[] = {
      {"running", true, false, false, 0.02f},
      {"aimed", false, true, false, 0.5f * 0.025f},
      {"aimed while reloading", false, true, true, 0.5f * 0.035f},
      {"walking", false, false, false, 0.035f},
  };
  for (const Case& c : cases) {
    // The rig's motor is disabled, so canRun keeps what is set here. Every row writes all three
    // states, so nothing carries over from the row before.
    motor->canRun = c.running;
    player->zoomed = c.aimed;
    sights->reloading = c.reloading;
    engine.StepFrame();
    EXPECT_NEAR(sway->swingAmt, c.swingAmt, 1e-6f) << c.state;
  }
}

TEST_F(WeaponSwayTest, TheLagHoldsForAFifthOfASecondAfterTheViewIsMovedByATeleport) {
  LoadSway();
  Hold(6);
  engine.StepSeconds(0.5);
  const float side = sights->side;
  // The time stamp marks the jump in heading as a teleport, and it has to be set before the next
  // frame sees the new heading.
  look->playerMovedTime = engine.clock().time();
  look->SetHeading(90);
  engine.StepSeconds(0.15);
  EXPECT_FLOAT_EQ(sights->side, side) << "held";
  // A turn after the hold moves the weapon behind the view.
  engine.StepSeconds(0.1);
  // By now 0.25 s have passed since the stamp, so the hold of 0.2 s is over and a single frame has
  // to show the lag.
  look->rotationX += 30;
  engine.StepFrame();
  EXPECT_NE(sights->side, side);
}

TEST_F(WeaponSwayTest, TheJumpAnimationMovesThePivotOnlyWhenTheMotorAsksForIt) {
  LoadSway();
  Hold(6);
  motor->jumpingAnims = false;
  pivot->PlayJumpAnim();
  engine.StepSeconds(0.15);
  EXPECT_EQ(pivot->animOffsetTarg, glm::vec3(0));
  motor->jumpingAnims = true;
  // Without an animator and its controller the offset would stay at 0 for the wrong reason.
  ASSERT_NE(pivot->PivotAnimatorComponent.get(), nullptr);
  ASSERT_TRUE(pivot->PivotAnimatorComponent->hasController());
  pivot->PlayLandAnim();
  engine.StepSeconds(0.1);
  EXPECT_LT(pivot->animOffsetTarg.y, 0);
  EXPECT_NE(pivot->animOffsetTarg.z, 0) << "the weapon's roll reads it";
  engine.StepSeconds(0.6);
  EXPECT_NEAR(glm::length(pivot->animOffsetTarg), 0, 1e-4f) << "0 at rest";
}

TEST_F(WeaponSwayTest, TheRollIsLevelRightAfterAShotAndThirtyDegreesWhileBlocking) {
  LoadSway();
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;
  Transform* mesh = rifle->transform().FindChild("Model");
  ASSERT_NE(mesh, nullptr);
  rifle->zoomIsBlock = true;
  player->zoomed = true;
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(rifle->weapRollAmt, 30);
  // The roll is measured from the mesh's own starting angle, and DeltaAngle keeps the difference
  // right across 360 degrees.
  EXPECT_NEAR(engine::DeltaAngle(rifle->initialRollAngle, mesh->localEulerAngles().z), 30, 1.5f);
  // Pressed by hand because Tap steps two more frames, and the roll is to be read right after the
  // frame of the shot.
  input->fireHold = true;
  engine.StepFrame();
  input->fireHold = false;
  EXPECT_FLOAT_EQ(rifle->weapRollAmt, 0) << "within fireRate of the shot";
  engine.StepSeconds(rifle->fireRate + 0.05f);
  EXPECT_FLOAT_EQ(rifle->weapRollAmt, 30);
}

TEST_F(WeaponSwayTest, TheWeaponDarkensTowardTheShadeColourWhileTheSunIsHidden) {
  LoadSway();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_NE(rifle->sunLightObj.get(), nullptr) << "taken from the weapon list";
  rifle->shadeWeapon = true;
  engine.StepSeconds(1);
  EXPECT_FALSE(rifle->shaded);
  EXPECT_FLOAT_EQ(rifle->smoothedColor.r, 1);
  // A roof between the camera and the sun (which shines along +Z, so it stands behind).
  SceneObject& roof = engine.CreateObject("Roof");
  roof.transform().SetPosition({0, 1, -5});
  roof.Add<engine::Collider>().size = {10, 10, 1};
  // Being shaded is noticed soon, but the colour eases over, hence the longer wait before it is
  // compared.
  engine.StepSeconds(0.3);
  EXPECT_TRUE(rifle->shaded);
  engine.StepSeconds(2);
  EXPECT_NEAR(rifle->smoothedColor.r, rifle->shadeColor.r, 0.02f);
  roof.transform().SetPosition({0, 100, -5});
  engine.StepSeconds(2);
  EXPECT_FALSE(rifle->shaded);
  EXPECT_NEAR(rifle->smoothedColor.r, 1, 0.02f);
}

}  // namespace
}  // namespace qm::game::testing
