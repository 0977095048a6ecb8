#pragma once
// The motor's test level (tests/data/player/motor_level.json), stepped headless: a floor, a
// gentle and a 45° ramp, a 0.5 step and a 1.0 ledge, a ceiling 1.5 above the floor, a deep and
// a shallow pool, a ladder with its top, a lift crush volume, a moving platform, a lift, a
// small terrain, a draggable crate, a navigation yard with a walking guard, and the player rig.
//
// The rig's capsule: radius 0.4, height 2 standing (1.25 crouched); the player object's
// position is the capsule's centre, so the feet are 1 below it.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "player/CameraControl.h"
#include "player/FootstepSounds.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "player/PlayerMotor.h"
#include "player/SmoothLook.h"
#include "session/Globals.h"

namespace qm::game::testing {

inline constexpr float RIG_CAPSULE_RADIUS = 0.4f;
inline constexpr float RIG_STANDING_HEIGHT = 2.0f;

// Holds the movement axes after the input record has polled its (absent) gamepad, so that the
// motor's next physics step reads what the test asks for.
class TestStick : public engine::Component {
  QM_COMPONENT(TestStick, engine::Component)
 public:
  static constexpr int FRAME_PRIORITY = 90;
  float moveX = 0;
  float moveY = 0;
  bool sprint = false;

 protected:
  void OnLateFrame() override {
    if (InputControl* input = Get<InputControl>()) {
      input->moveX = moveX;
      input->moveY = moveY;
      input->sprintHold = sprint;
    }
  }
};

class MotorRig : public ::testing::Test {
 protected:
  MotorRig() { Globals::Reset(); }
  ~MotorRig() override { Globals::Reset(); }

  void SetUp() override {
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/player/motor_level.json"));
    engine.StepFrame();
    player = engine.FindByName("Player");
    ASSERT_NE(player, nullptr);
    motor = player->Get<PlayerMotor>();
    input = player->Get<InputControl>();
    character = player->Get<PlayerCharacter>();
    body = player->Get<engine::RigidBody>();
    rig = engine.FindByName("CameraRig");
    camera = engine.FindFirst<CameraControl>();
    look = rig->Get<SmoothLook>();
    footsteps = rig->Get<FootstepSounds>();
    stick = &player->Add<TestStick>();
    ASSERT_TRUE(motor && input && character && body && camera && look && footsteps);
    ASSERT_FLOAT_EQ(motor->capsule->radius, RIG_CAPSULE_RADIUS);
    // The stance heights settle 0.5 s after the load.
    engine.StepSeconds(0.6);
  }

  // Puts the player's feet at `feet`, facing yaw degrees, at rest, and lets it settle.
  void Place(glm::vec3 feet, float yaw = 0, double settleSeconds = 0.5) {
    rig->transform().SetRotation(engine::RotationAbout(yaw, {0, 1, 0}));
    player->transform().SetPose(feet + glm::vec3(0, motor->CapsuleHeight() * 0.5f, 0),
                                engine::RotationAbout(yaw, {0, 1, 0}));
    body->SetVelocity(glm::vec3(0));
    camera->movingTime = engine.clock().time();
    if (settleSeconds > 0) engine.StepSeconds(settleSeconds);
  }

  void Move(float x, float y, bool sprint = false) {
    stick->moveX = x;
    stick->moveY = y;
    stick->sprint = sprint;
  }

  float HorizontalSpeed() const {
    glm::vec3 v = body->velocity();
    return std::sqrt(v.x * v.x + v.z * v.z);
  }
  glm::vec3 Feet() const { return motor->Feet(); }
  double Now() { return engine.clock().time(); }

  engine::Engine engine;
  SceneObject* player = nullptr;
  SceneObject* rig = nullptr;
  PlayerMotor* motor = nullptr;
  InputControl* input = nullptr;
  PlayerCharacter* character = nullptr;
  engine::RigidBody* body = nullptr;
  CameraControl* camera = nullptr;
  SmoothLook* look = nullptr;
  FootstepSounds* footsteps = nullptr;
  TestStick* stick = nullptr;
};

}  // namespace qm::game::testing
