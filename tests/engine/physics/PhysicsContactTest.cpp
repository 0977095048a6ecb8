// Contact and trigger callbacks: their sequences, the layer matrix, ignored pairs and layers
// changed at run time.
#include <gtest/gtest.h>

#include "PhysicsTestScene.h"

namespace qm::engine::testing {
namespace {

using Lines = std::vector<std::string>;

class PhysicsContactTest : public ::testing::Test {
 protected:
  PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }
  Engine engine;
};

TEST_F(PhysicsContactTest, ABoxLandingOnTheFloorBeginsOnceThenStaysInContactOnBothSides) {
  SceneObject& floor = MakeFloor(engine);
  PhysicsLog& floorLog = floor.Add<PhysicsLog>();
  SceneObject& box = MakeBoxBody(engine, "Box", {0, 1.5f, 0});
  PhysicsLog& boxLog = box.Add<PhysicsLog>();
  engine.StepSeconds(2);
  EXPECT_EQ(boxLog.Folded(), (Lines{"ContactBegin Floor", "ContactOngoing Floor"}));
  EXPECT_EQ(floorLog.Folded(), (Lines{"ContactBegin Box", "ContactOngoing Box"}));
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  // The box's view: pushed up by the floor, hit at about sqrt(2 g h) = 4.4 m/s.
  const Contact& landing = boxLog.contacts.front();
  EXPECT_NEAR(landing.normal.y, 1, 1e-3);
  EXPECT_GT(-glm::dot(landing.relativeVelocity, landing.normal), 3.5f);
  EXPECT_FALSE(landing.points.empty());
  EXPECT_EQ(floorLog.contacts.front().normal.y < -0.99f, true);

  // Lifted away, the pair ends once.
  box.Get<RigidBody>()->SetKinematic(true);
  box.transform().SetPosition({0, 5, 0});
  engine.StepFrames(3);
  EXPECT_EQ(boxLog.CountOf("ContactEnd Floor"), 1);
  EXPECT_EQ(floorLog.Folded().back(), "ContactEnd Box");
}

TEST_F(PhysicsContactTest, TriggerSeesEnterStayAndLeaveAndADisabledColliderEndsAtOnce) {
  SceneObject& zone = engine.CreateObject("Zone");
  zone.transform().SetPosition({0, 0, 0});
  AddBox(zone, {2, 2, 2}, true);
  PhysicsLog& zoneLog = zone.Add<PhysicsLog>();
  SceneObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({-3, 0, 0});
  Collider& ballCollider = AddSphere(ball, 0.25f);
  RigidBody& body = ball.Add<RigidBody>();
  body.gravityScale = 0;
  PhysicsLog& ballLog = ball.Add<PhysicsLog>();
  engine.StepFrame();
  body.SetVelocity({5, 0, 0});  // crosses the zone in 0.4 s
  engine.StepSeconds(2);
  EXPECT_EQ(zoneLog.Folded(),
            (Lines{"TriggerBegin Ball", "TriggerOngoing Ball", "TriggerEnd Ball"}));
  EXPECT_EQ(ballLog.Folded(),
            (Lines{"TriggerBegin Zone", "TriggerOngoing Zone", "TriggerEnd Zone"}));
  EXPECT_GT(ball.transform().position().x, 5);  // passed through

  // Back inside, then its collider is switched off while it is in the zone.
  zoneLog.lines.clear();
  body.SetKinematic(true);
  ball.transform().SetPosition({0.5f, 0, 0});
  engine.StepFrames(3);
  ballCollider.SetEnabled(false);
  EXPECT_EQ(zoneLog.Folded().back(), "TriggerEnd Ball");  // inside the call
  const int ends = zoneLog.CountOf("TriggerEnd Ball");
  engine.StepFrames(3);
  EXPECT_EQ(zoneLog.CountOf("TriggerEnd Ball"), ends);
  ballCollider.SetEnabled(true);
  engine.StepFrames(2);
  EXPECT_EQ(zoneLog.Folded(), (Lines{"TriggerBegin Ball", "TriggerOngoing Ball", "TriggerEnd Ball",
                                     "TriggerBegin Ball", "TriggerOngoing Ball"}));
  // Destroying the ball ends the pair too.
  engine.Destroy(&ball);
  engine.StepFrame();
  EXPECT_EQ(zoneLog.Folded().back(), "TriggerEnd Ball");
}

// The world calls only the components whose class handles an event: a handler inherited from
// a base class counts, whatever the class adds of its own.
class InheritedLog : public PhysicsLog {
  QM_COMPONENT(InheritedLog, PhysicsLog)
};

TEST_F(PhysicsContactTest, HandlersInheritedFromABaseClassStillHearTheirEvents) {
  EXPECT_EQ(TypeOf<InheritedLog>().callbacks & (TRIGGER_BEGIN | CONTACT_END),
            TRIGGER_BEGIN | CONTACT_END);
  SceneObject& zone = engine.CreateObject("Zone");
  AddBox(zone, {2, 2, 2}, true);
  InheritedLog& zoneLog = zone.Add<InheritedLog>();
  SceneObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({-3, 0, 0});
  AddSphere(ball, 0.25f);
  RigidBody& body = ball.Add<RigidBody>();
  body.gravityScale = 0;
  InheritedLog& ballLog = ball.Add<InheritedLog>();
  engine.StepFrame();
  body.SetVelocity({5, 0, 0});
  engine.StepSeconds(2);
  EXPECT_EQ(zoneLog.Folded(),
            (Lines{"TriggerBegin Ball", "TriggerOngoing Ball", "TriggerEnd Ball"}));
  EXPECT_EQ(ballLog.Folded(),
            (Lines{"TriggerBegin Zone", "TriggerOngoing Zone", "TriggerEnd Zone"}));
}

TEST_F(PhysicsContactTest, ATriggerSeesStaticAndKinematicCollidersThatEnterIt) {
  SceneObject& zone = engine.CreateObject("Zone");
  AddBox(zone, {2, 2, 2}, true);
  PhysicsLog& log = zone.Add<PhysicsLog>();
  SceneObject& crate = engine.CreateObject("Crate");  // static: no body
  crate.transform().SetPosition({5, 0, 0});
  AddBox(crate, {1, 1, 1});
  SceneObject& lift = engine.CreateObject("Lift");
  lift.transform().SetPosition({-5, 0, 0});
  AddBox(lift, {1, 1, 1});
  lift.Add<RigidBody>().SetKinematic(true);
  engine.StepFrames(2);
  EXPECT_TRUE(log.lines.empty());
  crate.transform().SetPosition({0.5f, 0, 0});  // teleported in by game code
  lift.Get<RigidBody>()->SetTargetPosition({-0.5f, 0, 0});
  engine.StepFrames(2);
  EXPECT_GE(log.CountOf("TriggerBegin Crate"), 1);
  EXPECT_GE(log.CountOf("TriggerBegin Lift"), 1);
  // A moved trigger finds the static floor as well.
  SceneObject& floor = MakeFloor(engine);
  (void)floor;
  zone.transform().SetPosition({0, 0.5f, 0});
  engine.StepFrames(2);
  EXPECT_EQ(log.CountOf("TriggerBegin Floor"), 1);
}

// A trigger over static geometry that rests is not tested again each step: the moment either
// box moves, even by a sliver that keeps their bounds overlapping, the pair is tested afresh.
TEST_F(PhysicsContactTest, ATriggerRestingOnAStaticBoxSeesItLeaveByASliverAndComeBack) {
  SceneObject& zone = engine.CreateObject("Zone");
  AddBox(zone, {2, 2, 2}, true);
  PhysicsLog& log = zone.Add<PhysicsLog>();
  SceneObject& crate = engine.CreateObject("Crate");
  crate.transform().SetPosition({1.4f, 0, 0});  // 0.1 m inside the zone
  AddBox(crate, {1, 1, 1});
  engine.StepFrames(10);
  EXPECT_EQ(log.Folded(), (Lines{"TriggerBegin Crate", "TriggerOngoing Crate"}));
  struct Move {
    const char* what;
    SceneObject* moved;
    glm::vec3 to;
    const char* heard;
  };
  const Move moves[] = {
      {"the crate 2 cm clear of the zone", &crate, {1.52f, 0, 0}, "TriggerEnd Crate"},
      {"the crate back in", &crate, {1.4f, 0, 0}, "TriggerBegin Crate"},
      {"the zone 2 cm clear of the crate", &zone, {-0.12f, 0, 0}, "TriggerEnd Crate"},
      {"the zone back over it", &zone, {0, 0, 0}, "TriggerBegin Crate"},
  };
  for (const Move& move : moves) {
    SCOPED_TRACE(move.what);
    engine.StepFrames(5);
    log.lines.clear();
    move.moved->transform().SetPosition(move.to);
    engine.StepFrames(5);
    EXPECT_EQ(log.CountOf(move.heard), 1);
  }
}

TEST_F(PhysicsContactTest, TheLayerMatrixDecidesWhichBoxesRestOnTheFloor) {
  MakeFloor(engine, 0);
  world().IgnoreLayerPair(0, 12);
  struct Case {
    int layer;
    bool falls;
  };
  const Case cases[] = {{0, false}, {11, false}, {12, true}};
  std::vector<SceneObject*> boxes;
  for (const Case& c : cases) {
    SceneObject& box =
        MakeBoxBody(engine, "Box" + std::to_string(c.layer), {3.0f * float(boxes.size()), 1, 0});
    box.SetLayer(c.layer);
    boxes.push_back(&box);
  }
  engine.StepSeconds(1);
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    const float y = boxes[i]->transform().position().y;
    if (cases[i].falls) {
      EXPECT_LT(y, -1) << "layer " << cases[i].layer;
    } else {
      EXPECT_NEAR(y, 0.5f, 0.02f) << "layer " << cases[i].layer;
    }
  }
  EXPECT_TRUE(world().LayerPairIgnored(12, 0));
  EXPECT_FALSE(world().LayerPairIgnored(0, 11));
}

TEST_F(PhysicsContactTest, ChangingALayerAtRunTimeDropsTheStalePairAndItsSupport) {
  MakeFloor(engine, 0);
  world().IgnoreLayerPair(0, 12);
  SceneObject& box = MakeBoxBody(engine, "Casing", {0, 0.5f, 0});
  PhysicsLog& log = box.Add<PhysicsLog>();
  engine.StepSeconds(0.5);
  EXPECT_NEAR(box.transform().position().y, 0.5f, 0.02f);
  EXPECT_EQ(log.Folded().front(), "ContactBegin Floor");
  box.SetLayer(12);
  engine.StepSeconds(0.5);
  EXPECT_LT(box.transform().position().y, 0);
  EXPECT_EQ(log.Folded().back(), "ContactEnd Floor");
  // And turning the pair back on catches the next box made on that layer.
  world().IgnoreLayerPair(0, 12, false);
  SceneObject& second = MakeBoxBody(engine, "Second", {3, 0.5f, 0});
  second.SetLayer(12);
  engine.StepSeconds(0.5);
  EXPECT_NEAR(second.transform().position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsContactTest, OneIgnoredPairPassesThroughWhileOthersStillCollide) {
  SceneObject& floor = MakeFloor(engine);
  SceneObject& slab = engine.CreateObject("Slab");
  slab.transform().SetPosition({0, 2, 0});
  Collider& slabCollider = AddBox(slab, {10, 0.2f, 10});
  SceneObject& ghost = MakeBoxBody(engine, "Ghost", {0, 4, 0});
  SceneObject& solid = MakeBoxBody(engine, "Solid", {3, 4, 0});
  world().IgnorePair(*ghost.Get<Collider>(), slabCollider);
  EXPECT_TRUE(world().PairIgnored(slabCollider, *ghost.Get<Collider>()));
  engine.StepSeconds(2);
  EXPECT_NEAR(solid.transform().position().y, 2.6f, 0.03f);  // on the slab
  EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.03f);  // through it, onto the floor
  (void)floor;
}

TEST_F(PhysicsContactTest, ChildCollidersReportOnTheirOwnObjectAndOnTheBodysObject) {
  MakeFloor(engine);
  SceneObject& cart = engine.CreateObject("Cart");
  cart.transform().SetPosition({0, 1, 0});
  cart.Add<RigidBody>();
  PhysicsLog& cartLog = cart.Add<PhysicsLog>();
  SceneObject& wheel = engine.CreateObject("Wheel", &cart);
  wheel.transform().SetLocalPosition({0, -0.5f, 0});
  AddSphere(wheel, 0.25f);
  PhysicsLog& wheelLog = wheel.Add<PhysicsLog>();
  EXPECT_EQ(wheel.Get<Collider>()->attachedBody(), cart.Get<RigidBody>());
  engine.StepSeconds(1.5);
  EXPECT_EQ(wheelLog.Folded().front(), "ContactBegin Floor");
  EXPECT_EQ(cartLog.Folded().front(), "ContactBegin Floor");
  EXPECT_NEAR(cart.transform().position().y, 0.75f, 0.03f);
  // Re-parented away from the body, the wheel becomes static geometry where it is.
  wheel.transform().Reparent(nullptr);
  EXPECT_EQ(wheel.Get<Collider>()->attachedBody(), nullptr);
}

}  // namespace
}  // namespace qm::engine::testing
