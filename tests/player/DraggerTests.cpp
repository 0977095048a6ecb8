// The object dragger on the test level: a tap picks nothing, a hold carries the crate (on the
// draggable layer) and lowers the weapon, aiming or a snag beyond 1.4 × the reach drops it with
// its own drag back, and a hold that found nothing is spent until released.
#include "engine/math/Rotation.h"
#include "player/RigidbodyDragger.h"
#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

class DraggerTest : public MotorRig {
 protected:
  void SetUp() override {
    MotorRig::SetUp();
    dragger = player->Get<RigidbodyDragger>();
    crate = engine.FindByName("Crate")->Get<engine::RigidBody>();
    ASSERT_TRUE(dragger && crate);
  }
  // Stand 1 m short of the crate (at z = -12) and look down at it.
  void FaceTheCrate() {
    Place({0, 0, -11}, 180, 0.5);
    LookDown(58);
  }
  void LookDown(float degrees) {
    rig->transform().SetRotation(engine::EulerToQuat({degrees, 180, 0}));
    engine.StepFrame();
  }
  void Hold(double seconds) {
    input->useHold = true;
    engine.StepSeconds(seconds);
  }
  void Release() {
    input->useHold = false;
    engine.StepFrames(2);
  }

  RigidbodyDragger* dragger = nullptr;
  engine::RigidBody* crate = nullptr;
};

TEST_F(DraggerTest, ATapShorterThanThreeTenthsPicksNothing) {
  FaceTheCrate();
  Hold(0.2);
  Release();
  EXPECT_FALSE(dragger->dragState);
  EXPECT_FALSE(motor->holdingObject);
}

TEST_F(DraggerTest, HoldingCarriesTheCrateAndLowersTheWeapon) {
  FaceTheCrate();
  Hold(1);
  ASSERT_TRUE(dragger->dragState);
  EXPECT_TRUE(motor->holdingObject);
  EXPECT_TRUE(motor->hideWeapon);
  EXPECT_FLOAT_EQ(crate->linearDamping, dragger->drag);
  // Raising the view lifts the crate off the floor after the point in front of it (a 5 kg
  // crate sags 0.65 below it on the 75 N/m spring).
  const float lying = crate->transform().position().y;
  input->useHold = true;
  rig->transform().SetRotation(engine::EulerToQuat({20, 180, 0}));
  engine.StepSeconds(1);
  EXPECT_TRUE(dragger->dragState);
  EXPECT_GT(crate->transform().position().y, lying + 0.1f);
  Release();
  EXPECT_FALSE(dragger->dragState);
  EXPECT_FALSE(motor->holdingObject);
  EXPECT_FLOAT_EQ(crate->linearDamping, 0.1f);
}

TEST_F(DraggerTest, AimingDropsTheCrateWithItsDragRestored) {
  FaceTheCrate();
  Hold(1);
  ASSERT_TRUE(dragger->dragState);
  character->zoomed = true;
  engine.StepFrames(2);
  character->zoomed = false;
  EXPECT_FALSE(dragger->dragState);
  EXPECT_EQ(dragger->carried(), nullptr);
  EXPECT_FLOAT_EQ(crate->linearDamping, 0.1f);
  EXPECT_FLOAT_EQ(crate->angularDamping, 0.05f);
  EXPECT_FALSE(motor->holdingObject);
}

TEST_F(DraggerTest, ACrateSnaggedBeyondOnePointFourTimesTheReachIsDropped) {
  FaceTheCrate();
  Hold(1);
  ASSERT_TRUE(dragger->dragState);
  const float reach = dragger->reachDistanceAmt;
  crate->transform().SetPosition(player->transform().position() +
                                 glm::vec3(0, 0, -1.5f * reach - 1));
  crate->SetVelocity(glm::vec3(0));
  engine.StepFrames(2);
  EXPECT_FALSE(dragger->dragState);
  EXPECT_FLOAT_EQ(crate->linearDamping, 0.1f);
}

TEST_F(DraggerTest, AHoldThatFindsNothingIsSpentUntilReleased) {
  Place({0, 0, -11}, 180, 0.5);
  LookDown(-30);  // at the sky
  Hold(0.5);
  EXPECT_TRUE(dragger->pressButtonUpState);
  LookDown(58);
  engine.StepSeconds(0.5);
  EXPECT_FALSE(dragger->dragState);
  Release();
  engine.StepSeconds(0.4);
  Hold(0.5);
  EXPECT_TRUE(dragger->dragState);
}

TEST_F(DraggerTest, NothingOffTheDraggableLayersIsPicked) {
  dragger->layersToDrag = 0;
  FaceTheCrate();
  Hold(1);
  EXPECT_FALSE(dragger->dragState);
}

}  // namespace
}  // namespace qm::game::testing
