// The first-person camera on the test level: it follows the motor's eye with the animated bob
// and the landing dip, stands still while paused (the dip still runs), and snaps to the player
// for 0.75 s after a scripted move.
#include <algorithm>

#include "player/CameraWeaponAnims.h"
#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

using CameraTest = MotorRig;

// The camera's height above the player's centre over a number of frames: lowest and highest.
struct Spread {
  float low = 1e9f, high = -1e9f;
  void Add(float v) {
    low = std::min(low, v);
    high = std::max(high, v);
  }
  float size() const { return high - low; }
};

TEST_F(CameraTest, TheEyeFollowsTheMotorWithTheHeadBob) {
  Place({0, 0, 10});
  Spread still;
  for (int i = 0; i < 60; ++i) {
    engine.StepFrame();
    still.Add(camera->transform().position().y - player->transform().position().y);
  }
  EXPECT_LT(still.size(), 0.005f);
  EXPECT_NEAR(still.low, motor->standingCamHeight, 0.02f);

  Move(0, 1);
  engine.StepSeconds(0.5);
  Spread walking;
  float sideways = 0;
  for (int i = 0; i < 90; ++i) {
    engine.StepFrame();
    walking.Add(camera->transform().position().y - player->transform().position().y);
    const glm::vec3 d = camera->transform().position() - player->transform().position();
    sideways = std::max(sideways, std::abs(d.x));
  }
  // The walk's key curves bob the eye by a few centimetres, in step with the stride.
  EXPECT_GT(walking.size(), 0.02f);
  EXPECT_GT(sideways, 0.005f);
  EXPECT_LT(sideways, 0.3f);
  EXPECT_NE(rig->Get<SmoothLook>(), nullptr);
  const auto* anims = camera->Get<CameraWeaponAnims>();
  ASSERT_NE(anims, nullptr);
}

TEST_F(CameraTest, ALandingDipsTheViewAndComesBack) {
  Place({0, 0, 10});
  input->jumpPress = true;
  engine.StepFrame();
  input->jumpPress = false;
  float lowest = 0;
  for (int i = 0; i < 120; ++i) {
    engine.StepFrame();
    lowest = std::min(lowest, camera->landValue);
  }
  // Half of 0.35 s of falling by the frame time, then back up.
  EXPECT_LT(lowest, -0.1f);
  EXPECT_FLOAT_EQ(camera->landValue, 0);
  EXPECT_FLOAT_EQ(camera->gunDown, 0);
}

TEST_F(CameraTest, PausedTheCameraStaysButTheDipStillUpdates) {
  Place({0, 0, 10});
  Move(0, 1);
  engine.StepSeconds(0.5);
  engine.clock().SetTimeScale(0);
  const glm::vec3 at = camera->transform().position();
  const glm::quat turned = camera->transform().rotation();
  camera->landValue = -0.2f;  // a dip whose time is over
  camera->landStartTime = -10;
  engine.StepFrames(10);
  EXPECT_EQ(camera->transform().position(), at);
  EXPECT_EQ(camera->transform().rotation(), turned);
  EXPECT_FLOAT_EQ(camera->landValue, 0);
  engine.clock().SetTimeScale(1);
}

TEST_F(CameraTest, AfterAScriptedMoveTheEyeSitsOnThePlayerForThreeQuarterSeconds) {
  Place({0, 0, 10}, 0, 1.0);
  // A scripted move: the camera is told, then the player jumps 6 m.
  camera->movingTime = Now();
  player->transform().SetPosition(player->transform().position() + glm::vec3(6, 0, 0));
  while (Now() < camera->movingTime + 0.7) {
    engine.StepFrame();
    const glm::vec3 d = camera->transform().position() - player->transform().position();
    EXPECT_NEAR(d.x, 0, 1e-4f);
    EXPECT_NEAR(d.z, 0, 1e-4f);
  }
  // Later moves are smoothed: the eye trails a teleport.
  engine.StepSeconds(0.3);
  player->transform().SetPosition(player->transform().position() + glm::vec3(6, 0, 0));
  engine.StepFrame();
  EXPECT_GT(player->transform().position().x - camera->transform().position().x, 1.0f);
}

}  // namespace
}  // namespace qm::game::testing
