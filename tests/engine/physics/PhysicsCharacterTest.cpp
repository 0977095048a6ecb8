// The player's kind of body: a dynamic capsule with rotation frozen, moved by a velocity
// change each physics step and lifted over steps by position. It must stay upright, hold
// still on flat ground, follow run-time friction changes, crouch on its feet and keep ground
// contact after a lift.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"

namespace qm::engine::testing {
namespace {

// A minimal motor: drives the horizontal velocity to `wish` each physics step and, when a
// low ray ahead is blocked and a knee-high one is not, lifts the body by a part of the step
// height.
class TestMotor : public Component {
  QM_COMPONENT(TestMotor, Component)
 public:
  glm::vec3 wish{0};  // m/s, horizontal
  bool drive = true;
  float liftPerStep = 0.12f;  // metres
  float radius = 0.4f;
  int lifts = 0;

 protected:
  void OnPhysicsStep() override {
    RigidBody* body = Get<RigidBody>();
    if (!body) return;
    const glm::vec3 v = body->velocity();
    if (drive) body->ChangeVelocity(glm::vec3(wish.x - v.x, 0, wish.z - v.z));
    if (glm::length(wish) < 1e-3f) return;
    PhysicsWorld& world = engine().Service<PhysicsWorld>();
    const glm::vec3 ahead = glm::normalize(wish);
    const glm::vec3 feet = transform().position();
    const float reach = radius + 0.15f;
    const bool low =
        world.Raycast(feet + glm::vec3(0, 0.05f, 0), ahead, reach, LayerBit(0)).has_value();
    const bool knee =
        world.Raycast(feet + glm::vec3(0, 0.45f, 0), ahead, reach, LayerBit(0)).has_value();
    if (low && !knee) {
      transform().SetPosition(feet + glm::vec3(0, liftPerStep, 0));
      ++lifts;
    }
  }
};
QM_REGISTER_COMPONENT(TestMotor)

class PhysicsCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MakeFloor(engine);
    player = &engine.CreateObject("Player");
    player->SetLayer(11);
    capsule = &AddStandingCapsule(*player, 0.4f, 1.8f);
    body = &player->Add<RigidBody>();
    body->mass = 70;
    body->lockedAxes.turnX = body->lockedAxes.turnY = body->lockedAxes.turnZ = true;
    log = &player->Add<PhysicsLog>();
    engine.StepSeconds(0.5);
  }
  float FeetY() const { return player->transform().position().y; }

  Engine engine;
  SceneObject* player = nullptr;
  Collider* capsule = nullptr;
  RigidBody* body = nullptr;
  PhysicsLog* log = nullptr;
};

TEST_F(PhysicsCharacterTest, TheCapsuleStaysUprightWhenShovedHigh) {
  EXPECT_NEAR(FeetY(), 0, 0.02f);
  body->ApplyImpulseAt({300, 0, 0}, player->transform().position() + glm::vec3(0, 1.7f, 0));
  engine.StepSeconds(2);
  const glm::vec3 up = player->transform().up();
  EXPECT_NEAR(up.y, 1, 1e-5);
  EXPECT_NEAR(body->angularVelocity().x, 0, 1e-6);
  EXPECT_NEAR(FeetY(), 0, 0.02f);
}

TEST_F(PhysicsCharacterTest, FrictionStopsTheCapsuleAndItThenHoldsStillOnFlatGround) {
  TestMotor& motor = player->Add<TestMotor>();
  motor.wish = {0, 0, 3};
  engine.StepSeconds(1);
  // Set each step, less the friction of one step (0.6 g dt = 0.12 m/s).
  EXPECT_NEAR(body->velocity().z, 3 - 0.6f * 9.81f * 0.02f, 0.01f);
  motor.drive = false;
  motor.wish = {0, 0, 0};
  engine.StepSeconds(1);  // 0.6 friction stops 3 m/s in about half a second
  const glm::vec3 stopped = player->transform().position();
  engine.StepSeconds(3);
  EXPECT_NEAR(glm::length(player->transform().position() - stopped), 0, 1e-3);
  EXPECT_NEAR(glm::length(body->velocity()), 0, 1e-2);
}

TEST_F(PhysicsCharacterTest, SwitchingTheFrictionCombineAtRunTimeTakesHoldWhileInContact) {
  PhysicsMaterial slippery;
  slippery.name = "PlayerSlide";
  slippery.friction = 0;
  slippery.frictionMix = SurfaceMix::Least;
  capsule->SetMaterial(slippery);
  body->ChangeVelocity({0, 0, 2});
  engine.StepSeconds(1);
  EXPECT_NEAR(body->velocity().z, 2, 0.01f);  // min(0, 0.6) = 0: it glides
  // The same material switched to Maximum: max(0, 0.6) grips at once.
  capsule->material.frictionMix = SurfaceMix::Greatest;
  engine.StepSeconds(1);
  EXPECT_NEAR(body->velocity().z, 0, 1e-2);
  EXPECT_EQ(capsule->material.name, "PlayerSlide");
  EXPECT_EQ(PhysicsMaterial::Mix(0.2f, SurfaceMix::Mean, 0.6f, SurfaceMix::Product), 0.2f * 0.6f);
}

TEST_F(PhysicsCharacterTest, CrouchingAndStandingResizeTheCapsuleAroundItsFeet) {
  struct Pose {
    float height;
    float top;
  };
  for (const Pose& pose : {Pose{1.0f, 1.0f}, Pose{1.8f, 1.8f}, Pose{0.9f, 0.9f}}) {
    capsule->SetHeight(pose.height);
    capsule->SetCenter({0, pose.height / 2, 0});
    float highest = FeetY();
    for (int i = 0; i < 30; ++i) {
      engine.StepFrame();
      highest = std::max(highest, FeetY());
    }
    EXPECT_NEAR(FeetY(), 0, 0.02f) << "height " << pose.height;
    EXPECT_LT(highest, 0.03f) << "height " << pose.height;  // no hop
    EXPECT_NEAR(capsule->bounds().max.y, pose.top, 0.03f) << "height " << pose.height;
    EXPECT_EQ(log->Folded().back(), "ContactOngoing Floor") << "height " << pose.height;
  }
}

TEST_F(PhysicsCharacterTest, AStepUpLiftCarriesTheCapsuleOntoTheStepWithoutABounce) {
  SceneObject& step = engine.CreateObject("Step");
  step.transform().SetPosition({0, 0.15f, 2.5f});  // 0.3 m high, from z = 1.5 to 3.5
  AddBox(step, {4, 0.3f, 2});
  TestMotor& motor = player->Add<TestMotor>();
  motor.wish = {0, 0, 1.5f};
  float highest = 0;
  for (int i = 0; i < 90; ++i) {
    engine.StepFrame();
    highest = std::max(highest, FeetY());
  }
  EXPECT_GE(motor.lifts, 1);
  EXPECT_GT(player->transform().position().z, 1.8f);
  EXPECT_NEAR(FeetY(), 0.3f, 0.03f);
  EXPECT_LT(highest, 0.3f + motor.liftPerStep + 0.05f);  // lifted, not thrown
  EXPECT_NEAR(body->velocity().y, 0, 0.05f);
  EXPECT_EQ(log->Folded().back(), "ContactOngoing Step");
}

}  // namespace
}  // namespace qm::engine::testing
