// Rigid bodies: pushes and blasts against their formulas, kinematic switching, the
// physics step, damping, sleeping, platforms, spring links and fast movers.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "PhysicsTestScene.h"
#include "engine/physics/SpringLink.h"

namespace qm::engine::testing {
namespace {

class PhysicsBodyTest : public ::testing::Test {
 protected:
  PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }
  // A 2 kg box floating with no gravity, at rest.
  RigidBody& FloatingBox(glm::vec3 at = {0, 5, 0}) {
    SceneObject& box = MakeBoxBody(engine, "Box", at, {1, 1, 1}, 2);
    RigidBody& body = *box.Get<RigidBody>();
    body.gravityScale = 0;
    body.angularDamping = 0;
    return body;
  }
  float dt() { return engine.clock().physicsStep(); }
  Engine engine;
};

TEST_F(PhysicsBodyTest, EachPushChangesVelocityByItsFormulaInOneStep) {
  struct Case {
    const char* name;
    void (RigidBody::*push)(glm::vec3);
    glm::vec3 value;
    float expectedSpeedX;  // for a 2 kg body over one 0.02 s step
  };
  const Case cases[] = {
      {"ApplyForce", &RigidBody::ApplyForce, {10, 0, 0}, 10.0f / 2 * 0.02f},
      {"Accelerate", &RigidBody::Accelerate, {10, 0, 0}, 10.0f * 0.02f},
      {"ApplyImpulse", &RigidBody::ApplyImpulse, {10, 0, 0}, 10.0f / 2},
      {"ChangeVelocity", &RigidBody::ChangeVelocity, {10, 0, 0}, 10.0f},
  };
  for (const Case& c : cases) {
    Engine local;
    SceneObject& box = MakeBoxBody(local, "Box", {0, 5, 0}, {1, 1, 1}, 2);
    RigidBody& body = *box.Get<RigidBody>();
    body.gravityScale = 0;
    local.StepFrame();  // settle into the world (one physics step at most)
    const int steps = local.Service<PhysicsWorld>().stepCount();
    (body.*c.push)(c.value);
    while (local.Service<PhysicsWorld>().stepCount() == steps)
      local.StepFrame();
    EXPECT_NEAR(body.velocity().x, c.expectedSpeedX, 1e-4) << c.name;
    EXPECT_NEAR(body.velocity().y, 0, 1e-5);
  }
}

TEST_F(PhysicsBodyTest, TorqueKindsSpinTheBodyByTheirFormulas) {
  RigidBody& body = FloatingBox();
  engine.StepFrame();
  body.ChangeAngularVelocity({0, 3, 0});
  EXPECT_NEAR(body.angularVelocity().y, 3, 1e-5);
  body.SetAngularVelocity({0, 0, 0});
  body.ApplyAngularAcceleration({0, 50, 0});
  const int steps = world().stepCount();
  while (world().stepCount() == steps)
    engine.StepFrame();
  EXPECT_NEAR(body.angularVelocity().y, 50 * dt(), 1e-4);
  // Frozen rotation ignores every torque.
  body.SetAngularVelocity({0, 0, 0});
  body.lockedAxes.turnY = true;
  engine.StepFrame();
  body.ApplyAngularImpulse({0, 5, 0});
  engine.StepFrames(3);
  EXPECT_NEAR(body.angularVelocity().y, 0, 1e-6);
}

TEST_F(PhysicsBodyTest, BlastFallsOffWithDistanceAndLifts) {
  struct Case {
    glm::vec3 centre;
    float radius;
    float lift;
    glm::vec3 expectedVelocity;  // strength 20 on a 2 kg body at (0, 5, 0)
  };
  const Case cases[] = {
      // 2 m away, radius 4: half strength along +X: 20 * 0.5 / 2 = 5 m/s.
      {{-2, 5, 0}, 4, 0, {5, 0, 0}},
      // No falloff with radius 0.
      {{-2, 5, 0}, 0, 0, {10, 0, 0}},
      // Beyond the radius: nothing.
      {{-5, 5, 0}, 4, 0, {0, 0, 0}},
      // Lift 2 moves the apparent centre to (-2, 3, 0): direction (2, 2, 0) / |..|.
      {{-2, 5, 0}, 4, 2, {5 / std::sqrt(2.0f), 5 / std::sqrt(2.0f), 0}},
  };
  for (const Case& c : cases) {
    Engine local;
    SceneObject& box = MakeBoxBody(local, "Box", {0, 5, 0}, {1, 1, 1}, 2);
    RigidBody& body = *box.Get<RigidBody>();
    body.gravityScale = 0;
    local.StepFrame();
    body.ApplyBlast(20, c.centre, c.radius, c.lift);
    const glm::vec3 v = body.velocity();
    EXPECT_NEAR(v.x, c.expectedVelocity.x, 1e-4) << "radius " << c.radius << " lift " << c.lift;
    EXPECT_NEAR(v.y, c.expectedVelocity.y, 1e-4) << "radius " << c.radius << " lift " << c.lift;
    EXPECT_NEAR(v.z, 0, 1e-5);
  }
}

TEST_F(PhysicsBodyTest, AForceOnASleepingBodyWakesIt) {
  MakeFloor(engine);
  SceneObject& box = MakeBoxBody(engine, "Box", {0, 0.5f, 0});
  RigidBody& body = *box.Get<RigidBody>();
  engine.StepSeconds(0.2);
  body.PutToSleep();
  EXPECT_TRUE(body.IsAsleep());
  engine.StepSeconds(0.2);
  EXPECT_TRUE(body.IsAsleep());
  body.ChangeVelocity({0, 0, 3});
  EXPECT_FALSE(body.IsAsleep());
  engine.StepSeconds(0.2);
  EXPECT_GT(box.transform().position().z, 0.2f);
}

TEST_F(PhysicsBodyTest, SwitchingKinematicBothWaysKeepsThePoseAndRestoresTheMass) {
  SceneObject& box = MakeBoxBody(engine, "Box", {0, 10, 0}, {1, 1, 1}, 3);
  RigidBody& body = *box.Get<RigidBody>();
  engine.StepSeconds(0.5);
  const float fallen = box.transform().position().y;
  EXPECT_LT(fallen, 9);
  body.SetKinematic(true);
  EXPECT_EQ(body.velocity(), glm::vec3(0));
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(box.transform().position().y, fallen);
  // Kinematic bodies ignore forces.
  body.ApplyImpulse({0, 100, 0});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(box.transform().position().y, fallen);
  body.SetKinematic(false);
  EXPECT_FLOAT_EQ(body.mass, 3);
  EXPECT_FLOAT_EQ(box.transform().position().y, fallen);
  // Falls again from rest, and a 3 N·s impulse gives 1 m/s again: the mass is back.
  const int steps = world().stepCount();
  while (world().stepCount() == steps)
    engine.StepFrame();
  EXPECT_NEAR(body.velocity().y, -9.81f * dt(), 1e-4);
  body.SetVelocity({0, 0, 0});
  body.ApplyImpulse({3, 0, 0});
  EXPECT_NEAR(body.velocity().x, 1, 1e-5);
  // The field alone switches it too, at the next step.
  body.kinematic = true;
  engine.StepFrame();
  const float held = box.transform().position().y;
  engine.StepSeconds(0.2);
  EXPECT_FLOAT_EQ(box.transform().position().y, held);
}

TEST_F(PhysicsBodyTest, ThePhysicsStepChangedAtRunTimeIsTheStepTheWorldTakes) {
  RigidBody& body = FloatingBox();
  body.gravityScale = 1;
  engine.StepFrame();
  body.SetVelocity({0, 0, 0});
  world().SetGravity({0, -10, 0});
  for (float step : {0.02f, 0.005f}) {
    engine.clock().SetPhysicsStep(step);
    body.SetVelocity({0, 0, 0});
    const int before = world().stepCount();
    engine.StepFrames(6);
    const int taken = world().stepCount() - before;
    EXPECT_GE(taken, static_cast<int>(std::lround(0.1f / step))) << "step " << step;
    EXPECT_NEAR(body.velocity().y, -10 * step * taken, 1e-3) << "step " << step;
  }
}

TEST_F(PhysicsBodyTest, DampingDividesVelocityOncePerStep) {
  RigidBody& body = FloatingBox();
  body.linearDamping = 2;
  engine.StepFrame();
  body.SetVelocity({4, 0, 0});
  const int before = world().stepCount();
  engine.StepFrames(30);
  const int steps = world().stepCount() - before;
  EXPECT_NEAR(body.velocity().x, 4 / std::pow(1 + 2 * dt(), float(steps)), 1e-3);
}

TEST_F(PhysicsBodyTest, ABoxRidesAKinematicPlatformMovedEveryStep) {
  SceneObject& platform = engine.CreateObject("Platform");
  platform.transform().SetPosition({0, 0, 0});
  AddBox(platform, {4, 0.5f, 4});
  RigidBody& lift = platform.Add<RigidBody>();
  lift.SetKinematic(true);
  SceneObject& crate = MakeBoxBody(engine, "Crate", {0, 0.75f, 0}, {0.5f, 0.5f, 0.5f});
  engine.StepSeconds(0.5);
  // The platform slides along +X at 1 m/s for 2 s.
  StepMover& mover = platform.Add<StepMover>();
  mover.velocity = {1, 0, 0};
  engine.StepSeconds(2);
  mover.velocity = {0, 0, 0};
  EXPECT_NEAR(platform.transform().position().x, 2, 0.03f);
  EXPECT_NEAR(crate.transform().position().x, platform.transform().position().x, 0.1f);
  EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.03f);
}

// A kinematic body's velocity comes from its last two poses; a body standing still keeps the
// answer it had, so each move and each stop after one must still be seen.
TEST_F(PhysicsBodyTest, AKinematicBodysVelocityFollowsEachMoveAndEachStop) {
  SceneObject& object = engine.CreateObject("Lift");
  AddBox(object, {1, 1, 1});
  RigidBody& lift = object.Add<RigidBody>();
  lift.SetKinematic(true);
  auto step = [&] {
    const int steps = world().stepCount();
    while (world().stepCount() == steps)
      engine.StepFrame();
  };
  step();
  step();
  EXPECT_EQ(lift.velocity(), glm::vec3(0)) << "never moved";
  struct Move {
    const char* name;
    glm::vec3 by;       // metres, in one step
    float turnDegrees;  // about Y, in one step
  };
  const Move moves[] = {{"along X", {0.1f, 0, 0}, 0},
                        {"on again", {0.1f, 0, 0}, 0},
                        {"back and up", {-0.2f, 0.05f, 0}, 0},
                        {"a turn", {0, 0, 0}, 3}};
  for (const Move& move : moves) {
    lift.SetTargetPose(object.transform().position() + move.by,
                       object.transform().rotation() *
                           glm::angleAxis(glm::radians(move.turnDegrees), glm::vec3(0, 1, 0)));
    step();
    EXPECT_NEAR(glm::length(lift.velocity() - move.by / dt()), 0, 1e-3f) << move.name;
    EXPECT_NEAR(lift.angularVelocity().y, glm::radians(move.turnDegrees) / dt(), 1e-3f)
        << move.name;
    for (int still = 0; still < 3; ++still) {
      step();
      EXPECT_NEAR(glm::length(lift.velocity()), 0, 1e-4f) << move.name << ", then still";
      EXPECT_NEAR(glm::length(lift.angularVelocity()), 0, 0.05f) << move.name << ", then still";
    }
  }
}

TEST_F(PhysicsBodyTest, ADynamicBodyParentedUnderAMovedObjectRidesAlong) {
  SceneObject& carrier = engine.CreateObject("Carrier");
  SceneObject& box = MakeBoxBody(engine, "Box", {0, 5, 0});
  box.transform().Reparent(&carrier.transform());
  box.Get<RigidBody>()->gravityScale = 0;
  engine.StepFrame();
  carrier.transform().SetPosition({10, 0, 0});
  engine.StepFrame();
  EXPECT_NEAR(box.transform().position().x, 10, 1e-4);
  EXPECT_NEAR(box.transform().position().y, 5, 1e-3);
  EXPECT_NEAR(box.Get<Collider>()->bounds().Center().x, 10, 1e-3);
}

// A step after a write-back that left everything where Bullet has it skips the look at every
// stamp: what moves between two such steps must still reach Bullet in that step, whether moved
// by code or by a pending pose on a body above another. A query right after the step sees what
// the step pushed.
TEST_F(PhysicsBodyTest, WhatMovesBetweenTwoQuietStepsIsWhereTheNextStepFindsIt) {
  auto step = [&] {
    const int steps = world().stepCount();
    while (world().stepCount() == steps)
      engine.StepFrame();
  };
  // A box resting on a floor, so that every step writes a pose back.
  SceneObject& floor = MakeFloor(engine);
  SceneObject& resting = MakeBoxBody(engine, "Resting", {0, 0.5f, 0});
  // A kinematic carrier, and above it a floating box with a body of its own, after it in the
  // world's list.
  SceneObject& carrier = engine.CreateObject("Carrier");
  carrier.transform().SetPosition({100, 5, 0});
  AddBox(carrier, {1, 1, 1});
  RigidBody& carrierBody = carrier.Add<RigidBody>();
  carrierBody.SetKinematic(true);
  SceneObject& carried = MakeBoxBody(engine, "Carried", {100, 7, 0});
  carried.transform().Reparent(&carrier.transform());
  carried.Get<RigidBody>()->gravityScale = 0;
  engine.StepSeconds(1);
  step();
  floor.transform().SetPosition({0, -5.5f, 0});  // by code, nothing else moving
  step();
  const auto down = world().Raycast({5, 10, 5}, {0, -1, 0}, 100);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object, &floor);
  EXPECT_NEAR(down->distance, 15, 1e-3);
  step();
  carrierBody.SetTargetPosition({110, 5, 0});  // a pending pose, nothing else moving
  step();
  const auto across = world().Raycast({105, 7, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(across);
  EXPECT_EQ(across->object, &carried);
  EXPECT_NEAR(across->distance, 4.5f, 1e-3);
  engine.StepSeconds(0.5f);
  EXPECT_LT(resting.transform().position().y, 0) << "the floor it rested on went away";
  EXPECT_NEAR(carried.transform().position().x, 110, 1e-3);
}

TEST_F(PhysicsBodyTest, ASpringLinkCarriesABodyAfterAMovingHand) {
  SceneObject& hand = engine.CreateObject("Hand");
  hand.transform().SetPosition({0, 2, 0});
  RigidBody& handBody = hand.Add<RigidBody>();
  handBody.SetKinematic(true);
  SceneObject& crate = MakeBoxBody(engine, "Crate", {0, 2, 0}, {0.5f, 0.5f, 0.5f}, 1);
  RigidBody& crateBody = *crate.Get<RigidBody>();
  crateBody.linearDamping = 1;
  SpringLink& joint = crate.Add<SpringLink>();
  joint.connectedBody = &handBody;
  joint.spring = 200;
  joint.damper = 5;
  joint.maxDistance = 0.1f;
  engine.StepSeconds(1);
  // Hanging: the sag is the slack plus m g / k.
  const float sag = 2 - crate.transform().position().y;
  EXPECT_NEAR(sag, 0.1f + 9.81f / 200, 0.02f);
  // The hand walks 3 m at 1.5 m/s; the crate follows and settles under it.
  StepMover& mover = hand.Add<StepMover>();
  mover.velocity = {1.5f, 0, 0};
  engine.StepSeconds(2);
  mover.velocity = {0, 0, 0};
  engine.StepSeconds(3);
  EXPECT_NEAR(crate.transform().position().x, hand.transform().position().x, 0.05f);
  EXPECT_GT(hand.transform().position().x, 2.9f);
  EXPECT_NEAR(joint.CurrentDistance(), 0.1f + 9.81f / 200, 0.02f);
  // Within the slack the spring does nothing: a body held inside it falls freely.
  joint.maxDistance = 5;
  crateBody.SetVelocity({0, 0, 0});
  const int steps = world().stepCount();
  while (world().stepCount() == steps)
    engine.StepFrame();
  EXPECT_NEAR(crateBody.velocity().y, -9.81f * dt(), 1e-4);
}

TEST_F(PhysicsBodyTest, AProjectileAt100MetresPerSecondStopsAtACapsuleAndAThinWall) {
  struct Target {
    const char* what;
    bool capsule;
  };
  for (const Target& target : {Target{"capsule", true}, Target{"thin wall", false}}) {
    Engine local;
    SceneObject& victim = local.CreateObject("Target");
    victim.transform().SetPosition({0, 0, 10});
    if (target.capsule) {
      Collider& c = victim.Add<Collider>();
      c.shape = ColliderShape::Capsule;
      c.radius = 0.25f;  // 0.5 m across
      c.SetHeight(1.8f);
    } else {
      AddBox(victim, {3, 3, 0.05f});
    }
    PhysicsLog& log = victim.Add<PhysicsLog>();
    SceneObject& shot = local.CreateObject("Shot");
    shot.transform().SetPosition({0, 0, 0.3f});  // no step ends inside the target
    AddSphere(shot, 0.02f);
    RigidBody& body = shot.Add<RigidBody>();
    body.mass = 0.01f;
    body.gravityScale = 0;
    body.continuousCollision = true;
    local.StepFrame();
    body.SetVelocity({0, 0, 100});  // 2 m per 0.02 s step, far more than either target's depth
    local.StepSeconds(0.5);
    EXPECT_LT(shot.transform().position().z, 10) << target.what;
    EXPECT_GE(log.CountOf("ContactBegin Shot"), 1) << target.what;
  }
  // Without the rule, the same shot passes the thin wall.
  Engine bare;
  SceneObject& wall = bare.CreateObject("Wall");
  wall.transform().SetPosition({0, 0, 10});
  AddBox(wall, {3, 3, 0.05f});
  SceneObject& shot = bare.CreateObject("Shot");
  shot.transform().SetPosition({0, 0, 0.3f});  // no step ends inside the wall
  AddSphere(shot, 0.02f);
  RigidBody& body = shot.Add<RigidBody>();
  body.gravityScale = 0;
  bare.StepFrame();
  body.SetVelocity({0, 0, 100});
  bare.StepSeconds(0.5);
  EXPECT_GT(shot.transform().position().z, 10);
}

}  // namespace
}  // namespace qm::engine::testing
