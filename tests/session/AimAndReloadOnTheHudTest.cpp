// The aim and reload buttons of the HUD on campaign level 1, played as a player would: the aim
// button aims (narrower view, slower look, the aimed walk), and a reload tap while sprinting
// reloads when the clip needs it and leaves the sprint alone when it does not.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/controls/InputInjection.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "player/CameraControl.h"
#include "player/IronSights.h"
#include "player/PlayerMotor.h"
#include "player/PlayerWeapons.h"
#include "player/SmoothLook.h"
#include "player/WeaponBehaviour.h"
#include "tests/session/ControlsFixture.h"

namespace qm::game::testing {
namespace {

class AimAndReloadOnTheHudTest : public ControlsTest {
 protected:
  void SetUp() override {
    PlayLevel(1);
    player = gc->_fpsPlayer.get();
    motor = player->Get<PlayerMotor>();
    weapon = gc->playerWeapons->CurrentWeaponBehaviorComponent.get();
    ASSERT_TRUE(player && motor && weapon);
    engine.StepSeconds(1);  // the starting weapon is ready
  }
  float HorizontalSpeed() {
    glm::vec3 v = player->Get<engine::RigidBody>()->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  void Stick(glm::vec2 value) { engine::InputInjection::PushJoystick(engine, "Joystick", value); }
  // Full forward on the stick runs.
  void Sprint() {
    Stick({0, 1});
    engine.StepSeconds(1);
    ASSERT_TRUE(motor->canRun);
  }

  PlayerCharacter* player = nullptr;
  PlayerMotor* motor = nullptr;
  WeaponBehaviour* weapon = nullptr;
};

// The camera rig comes after the player in the gameplay scene; the player finds it all the same.
TEST_F(AimAndReloadOnTheHudTest, ThePlayerKnowsTheCameraRigAndTheWeaponsOfTheScene) {
  engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(player->CameraControlComponent.get(), camera->object().Get<CameraControl>());
  EXPECT_EQ(player->MouseLookComponent.get(), engine.FindFirst<SmoothLook>());
  EXPECT_EQ(player->PlayerWeaponsComponent.get(), gc->playerWeapons.get());
}

TEST_F(AimAndReloadOnTheHudTest, TheAimButtonAimsNarrowsTheViewSlowsTheLookAndTheWalk) {
  engine::Camera* camera = engine::Camera::Main(engine);
  SmoothLook* look = engine.FindFirst<SmoothLook>();
  ASSERT_TRUE(camera && look);
  ASSERT_NEAR(camera->fieldOfView, 75, 0.01f);
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  engine.StepSeconds(1);
  EXPECT_TRUE(player->zoomed);
  EXPECT_NEAR(camera->fieldOfView, weapon->zoomFOV, 0.01f);
  EXPECT_LT(weapon->zoomFOV, 75);
  EXPECT_NEAR(look->sensitivityAmt, look->sensitivity * weapon->zoomSensitivity, 1e-5f);
  // Half a push of the stick asks for the full walk: aimed, that is 0.6 of 4 m/s.
  Stick({0, 0.5f});
  engine.StepSeconds(2.5);
  EXPECT_NEAR(HorizontalSpeed(), 2.4f, 0.1f);
  EXPECT_TRUE(player->zoomed);
  // A second tap ends the aim: the view widens and the walk is back to 4 m/s.
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  engine.StepSeconds(1.5);
  EXPECT_FALSE(player->zoomed);
  EXPECT_NEAR(camera->fieldOfView, 75, 0.01f);
  EXPECT_FLOAT_EQ(look->sensitivityAmt, look->sensitivity);
  EXPECT_NEAR(HorizontalSpeed(), 4, 0.1f);
}

TEST_F(AimAndReloadOnTheHudTest, AimedTheJumpButtonJumpsOnlyWithAWeaponThatJumpsAimed) {
  ASSERT_TRUE(Tap(Control("ZoomButton")));
  engine.StepSeconds(0.5);
  ASSERT_TRUE(player->zoomed);
  for (bool canJumpZoom : {false, true}) {
    weapon->canJumpZoom = canJumpZoom;
    ASSERT_TRUE(Press(Control("JumpButton")));
    ASSERT_TRUE(Release(Control("JumpButton")));
    EXPECT_EQ(motor->jumping, canJumpZoom) << "canJumpZoom " << canJumpZoom;
    engine.StepSeconds(1.5);  // down again, past the re-jump lock
  }
}

TEST_F(AimAndReloadOnTheHudTest, AReloadTapWithAFullClipKeepsTheSprint) {
  ASSERT_EQ(weapon->bulletsLeft, weapon->bulletsPerClip);
  Sprint();
  ASSERT_TRUE(Tap(Control("ReloadButton")));
  engine.StepSeconds(0.5);
  EXPECT_TRUE(motor->sprintActive);
  EXPECT_TRUE(motor->canRun);
  EXPECT_FALSE(player->Get<IronSights>()->reloading);
}

TEST_F(AimAndReloadOnTheHudTest, OneReloadTapWhileSprintingReloads) {
  ASSERT_TRUE(Press(Control("ShootButton")));
  engine.StepSeconds(0.3);
  ASSERT_TRUE(Release(Control("ShootButton")));
  const int spent = weapon->bulletsPerClip - weapon->bulletsLeft;
  ASSERT_GT(spent, 0);
  const int reserve = weapon->ammo;
  Sprint();
  ASSERT_TRUE(Tap(Control("ReloadButton")));
  engine.StepFrames(3);
  EXPECT_FALSE(motor->sprintActive) << "the reload stops the sprint";
  EXPECT_TRUE(player->Get<IronSights>()->reloading);
  engine.StepSeconds(weapon->reloadTime);
  EXPECT_EQ(weapon->bulletsLeft, weapon->bulletsPerClip);
  EXPECT_EQ(weapon->ammo, reserve - spent);
}

// However the reload control is routed, a tap that sets the request and lets go within one
// frame still lasts long enough for the motor's physics steps to stop the sprint.
TEST_F(AimAndReloadOnTheHudTest, AReloadRequestOfOneFrameWhileSprintingStillReloads) {
  ASSERT_TRUE(Press(Control("ShootButton")));
  engine.StepSeconds(0.3);
  ASSERT_TRUE(Release(Control("ShootButton")));
  ASSERT_LT(weapon->bulletsLeft, weapon->bulletsPerClip);
  Sprint();
  input->Reload(true);
  input->Reload(false);
  engine.StepFrames(3);
  EXPECT_FALSE(motor->sprintActive) << "the reload stops the sprint";
  engine.StepSeconds(weapon->reloadTime);
  EXPECT_EQ(weapon->bulletsLeft, weapon->bulletsPerClip);
}

}  // namespace
}  // namespace qm::game::testing
