// Rays, sweeps and overlaps: layer masks, order, trigger policies and the start rule.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "PhysicsTestScene.h"
#include "engine/physics/PhysicsInternals.h"

namespace qm::engine::testing {
namespace {

class PhysicsQueryTest : public ::testing::Test {
 protected:
  // Boxes 1 m wide on the +Z axis at z = 5, 10, 15, on layers 0, 1 and 13.
  void SetUp() override {
    for (int i = 0; i < 3; ++i) {
      SceneObject& box = engine.CreateObject("Wall" + std::to_string(i));
      box.SetLayer(LAYERS[i]);
      box.transform().SetPosition({0, 0, 5.0f * (i + 1)});
      AddBox(box, {1, 1, 1});
    }
  }
  PhysicsWorld& world() { return engine.Service<PhysicsWorld>(); }
  // A 1 m box "Near" at z = 2 under two parents, "Top" and "Middle" below it.
  struct Nested {
    SceneObject& top;
    SceneObject& middle;
    SceneObject& wall;
  };
  Nested NestedWall() {
    SceneObject& top = engine.CreateObject("Top");
    SceneObject& middle = engine.CreateObject("Middle", &top);
    SceneObject& wall = engine.CreateObject("Near", &middle);
    wall.transform().SetPosition({0, 0, 2});
    AddBox(wall, {1, 1, 1});
    return {top, middle, wall};
  }

  static constexpr int LAYERS[3] = {0, 1, 13};
  Engine engine;
};

TEST_F(PhysicsQueryTest, LayerMaskSelectsWhichWallTheRayStopsAt) {
  struct Case {
    std::uint32_t mask;
    const char* expected;  // nullptr: no hit
    float distance;
  };
  const Case cases[] = {
      {ALL_LAYERS, "Wall0", 4.5f},
      {LayerBit(1) | LayerBit(13), "Wall1", 9.5f},
      {LayerBit(13), "Wall2", 14.5f},
      {LayerBit(5), nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100, c.mask);
    if (!c.expected) {
      EXPECT_FALSE(hit) << "mask " << c.mask;
      continue;
    }
    ASSERT_TRUE(hit) << "mask " << c.mask;
    EXPECT_EQ(hit->object->name, c.expected);
    EXPECT_NEAR(hit->distance, c.distance, 1e-3);
    EXPECT_NEAR(hit->point.z, c.distance, 1e-3);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4);
    EXPECT_EQ(hit->body, nullptr);
  }
}

TEST_F(PhysicsQueryTest, MaxDistanceCutsTheRayShort) {
  EXPECT_FALSE(world().Raycast({0, 0, 0}, {0, 0, 1}, 4.4f));
  EXPECT_TRUE(world().Raycast({0, 0, 0}, {0, 0, 1}, 4.6f));
  EXPECT_FALSE(world().SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1}, 3.9f));
  const auto sweep = world().SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1}, 4.1f);
  ASSERT_TRUE(sweep);
  EXPECT_NEAR(sweep->distance, 4.0f, 1e-2);
}

// A unit direction is taken as it stands and any other is normalised: the two must agree to
// the bit. A length of 4 normalises exactly, so both give the same ray.
TEST_F(PhysicsQueryTest, AUnitDirectionAndOneFourTimesAsLongGiveTheSameHitsToTheBit) {
  const glm::vec3 origin{0.3f, -0.2f, 0.1f};
  const auto unit = world().Raycast(origin, {0, 0, 1}, 100);
  const auto longer = world().Raycast(origin, {0, 0, 4}, 100);
  ASSERT_TRUE(unit && longer);
  EXPECT_EQ(unit->point, longer->point);
  EXPECT_EQ(unit->normal, longer->normal);
  EXPECT_EQ(unit->distance, longer->distance);
  EXPECT_EQ(unit->collider, longer->collider);

  const auto unitAll = world().RaycastMany(origin, {0, 0, 1}, 100);
  const auto longerAll = world().RaycastMany(origin, {0, 0, 4}, 100);
  ASSERT_EQ(unitAll.size(), 3u);
  ASSERT_EQ(longerAll.size(), unitAll.size());
  for (std::size_t i = 0; i < unitAll.size(); ++i) {
    EXPECT_EQ(unitAll[i].point, longerAll[i].point) << i;
    EXPECT_EQ(unitAll[i].distance, longerAll[i].distance) << i;
  }

  const auto unitSweep = world().SweepSphere(origin, 0.25f, {0, 0, 1}, 100);
  const auto longerSweep = world().SweepSphere(origin, 0.25f, {0, 0, 4}, 100);
  ASSERT_TRUE(unitSweep && longerSweep);
  EXPECT_EQ(unitSweep->point, longerSweep->point);
  EXPECT_EQ(unitSweep->distance, longerSweep->distance);
}

TEST_F(PhysicsQueryTest, ManyHitsComeNearestFirstWhateverTheCreationOrder) {
  // Two more walls made after the others but nearer, one of them farther than all.
  SceneObject& near = engine.CreateObject("Near");
  near.transform().SetPosition({0, 0, 2});
  AddBox(near, {1, 1, 1});
  SceneObject& far = engine.CreateObject("Far");
  far.transform().SetPosition({0, 0, 30});
  AddBox(far, {1, 1, 1});
  const auto hits = world().RaycastMany({0, 0, 0}, {0, 0, 1}, 100);
  std::vector<std::string> names;
  for (const QueryHit& h : hits)
    names.push_back(h.object->name);
  EXPECT_EQ(names, (std::vector<std::string>{"Near", "Wall0", "Wall1", "Wall2", "Far"}));
  for (std::size_t i = 1; i < hits.size(); ++i)
    EXPECT_LT(hits[i - 1].distance, hits[i].distance);
  // From the other end the order reverses.
  const auto back = world().RaycastMany({0, 0, 40}, {0, 0, -1}, 100);
  ASSERT_EQ(back.size(), 5u);
  EXPECT_EQ(back.front().object->name, "Far");
  EXPECT_EQ(back.back().object->name, "Near");
  const auto swept = world().SweepSphereMany({0, 0, 0}, 0.2f, {0, 0, 1}, 100);
  ASSERT_EQ(swept.size(), 5u);
  EXPECT_EQ(swept.front().object->name, "Near");
  EXPECT_EQ(swept.back().object->name, "Far");
}

TEST_F(PhysicsQueryTest, TriggersAreSkippedUnlessAskedAndTheTagFilterStopsOnlyOnWater) {
  SceneObject& zone = engine.CreateObject("ObjectiveZone");
  zone.transform().SetPosition({0, 0, 2});
  AddBox(zone, {2, 2, 1}, true);
  SceneObject& water = engine.CreateObject("WaterSurface");
  water.tag = "Water";
  water.transform().SetPosition({0, 0, 3});
  AddBox(water, {2, 2, 0.2f}, true);

  struct Case {
    TriggerQuery triggers;
    const char* expected;
  };
  const Case cases[] = {
      {TriggerQuery::None(), "Wall0"},
      {TriggerQuery::All(), "ObjectiveZone"},
      {TriggerQuery::Tagged("Water"), "WaterSurface"},
      {TriggerQuery::Tagged("Lava"), "Wall0"},
  };
  for (const Case& c : cases) {
    const auto ray = world().Raycast({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS, c.triggers);
    ASSERT_TRUE(ray);
    EXPECT_EQ(ray->object->name, c.expected) << "ray, tag '" << c.triggers.tag << "'";
    const auto sweep = world().SweepSphere({0, 0, 0}, 0.1f, {0, 0, 1}, 100, ALL_LAYERS, c.triggers);
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->object->name, c.expected) << "sweep, tag '" << c.triggers.tag << "'";
  }
  // The weapon's second cast starts on the water surface and asks for no triggers.
  const auto first =
      world().Raycast({0, 0, 0}, {0, 0, 1}, 100, ALL_LAYERS, TriggerQuery::Tagged("Water"));
  ASSERT_TRUE(first);
  const auto second = world().Raycast(first->point, {0, 0, 1}, 100, ALL_LAYERS);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->object->name, "Wall0");
  EXPECT_EQ(world().CollidersInSphere({0, 0, 2}, 0.5f).size(), 0u);
  EXPECT_EQ(world().CollidersInSphere({0, 0, 2}, 0.5f, ALL_LAYERS, TriggerQuery::All()).size(), 1u);
}

// The start rule, for rays and sweeps alike: a collider the query starts inside of, or
// touching, is not reported; what lies beyond is.
TEST_F(PhysicsQueryTest, QueriesStartingInsideOrTouchingAColliderSeeOnlyWhatLiesBeyond) {
  struct Start {
    const char* what;
    glm::vec3 origin;
  };
  const Start starts[] = {
      {"inside Wall0", {0, 0, 5.2f}},
      {"at Wall0's centre", {0, 0, 5}},
      {"on Wall0's far face", {0, 0, 5.5f}},
  };
  for (const Start& s : starts) {
    const auto ray = world().Raycast(s.origin, {0, 0, 1}, 100);
    ASSERT_TRUE(ray) << s.what;
    EXPECT_EQ(ray->object->name, "Wall1") << "ray " << s.what;
    const auto sphere = world().SweepSphere(s.origin, 0.1f, {0, 0, 1}, 100);
    ASSERT_TRUE(sphere) << s.what;
    EXPECT_EQ(sphere->object->name, "Wall1") << "sphere " << s.what;
    const auto capsule = world().SweepCapsule(
        s.origin - glm::vec3(0, 0.2f, 0), s.origin + glm::vec3(0, 0.2f, 0), 0.1f, {0, 0, 1}, 100);
    ASSERT_TRUE(capsule) << s.what;
    EXPECT_EQ(capsule->object->name, "Wall1") << "capsule " << s.what;
    const auto many = world().RaycastMany(s.origin, {0, 0, 1}, 100);
    EXPECT_EQ(many.size(), 2u) << s.what;
  }
  // A sphere that already overlaps the wall it sweeps towards is not stopped by it.
  const auto overlapping = world().SweepSphere({0, 0, 4.3f}, 0.5f, {0, 0, 1}, 100);
  ASSERT_TRUE(overlapping);
  EXPECT_EQ(overlapping->object->name, "Wall1");
  // Overlap tests do count the collider they are in.
  EXPECT_TRUE(world().AnyInSphere({0, 0, 5.2f}, 0.1f));
}

TEST_F(PhysicsQueryTest, OverlapQueriesFindCollidersByShapeAndMask) {
  EXPECT_TRUE(world().AnyInSphere({0, 0, 4}, 0.6f));
  EXPECT_FALSE(world().AnyInSphere({0, 0, 4}, 0.4f));
  EXPECT_FALSE(world().AnyInSphere({0, 0, 4}, 0.6f, LayerBit(1)));
  EXPECT_TRUE(world().AnyInCapsule({0, 0, 3}, {0, 0, 11}, 0.1f, LayerBit(1)));
  EXPECT_FALSE(world().AnyInCapsule({0, 2, 3}, {0, 2, 11}, 0.1f));
  const auto inBox = world().CollidersInBox({0, 0, 10}, {0.2f, 0.2f, 6});
  std::vector<std::string> names;
  for (Collider* c : inBox)
    names.push_back(c->object().name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Wall0", "Wall1", "Wall2"}));
  EXPECT_EQ(world().CollidersInSphere({0, 0, 10}, 6, LayerBit(0) | LayerBit(13)).size(), 2u);
}

TEST_F(PhysicsQueryTest, AQuerySeesAColliderMovedEarlierInTheSameFrame) {
  engine.StepFrame();
  SceneObject* wall = engine.FindByName("Wall0");
  wall->transform().SetPosition({0, 0, 3});
  const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
  // Resized through the setter, the next query already sees the new size.
  wall->Get<Collider>()->SetSize({1, 1, 3});
  EXPECT_NEAR(world().Raycast({0, 0, 0}, {0, 0, 1}, 100)->distance, 1.5f, 1e-3);
  // Hidden, it is gone from queries at once.
  wall->SetShown(false);
  EXPECT_EQ(world().Raycast({0, 0, 0}, {0, 0, 1}, 100)->object->name, "Wall1");
}

// A step's write-back moves the falling bodies; a trigger riding one moves with it and must be
// pushed before the next query, while a body that carries nothing needs no push at all. Each
// ray passes just inside the bottom of where the shape is now and below where it was a step
// before.
TEST_F(PhysicsQueryTest, AQueryAfterAStepSeesATriggerRidingAFallingBody) {
  SceneObject& crate = MakeBoxBody(engine, "Crate", {0, 40, -10});
  crate.Get<RigidBody>()->SetVelocity({0, -12, 0});  // 0.2 m a frame and more
  SceneObject& sensor = engine.CreateObject("Sensor", &crate);
  sensor.transform().SetLocalPosition({0, 2, 0});
  AddSphere(sensor, 0.5f, true);
  SceneObject& ball = MakeBoxBody(engine, "Ball", {0, 40, -14});
  ball.Get<RigidBody>()->SetVelocity({0, -12, 0});
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    engine.StepFrame();
    const float sensorLow = sensor.transform().position().y - 0.45f;
    const auto rider =
        world().Raycast({-5, sensorLow, -10}, {1, 0, 0}, 10, ALL_LAYERS, TriggerQuery::All());
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->object->name, "Sensor");
    const float ballLow = ball.transform().position().y - 0.45f;
    const auto hit = world().Raycast({-5, ballLow, -14}, {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object->name, "Ball");
  }
}

// Queries skip the push of moved transforms while no collider's or body's transform, nor any
// transform above one, has moved: every way a collider can be moved must still be seen, with
// unrelated objects moving in between.
TEST_F(PhysicsQueryTest, AQuerySeesAColliderMovedThroughItsParentsAndNewParents) {
  const Nested nested = NestedWall();
  SceneObject& top = nested.top;
  SceneObject& middle = nested.middle;
  SceneObject& wall = nested.wall;
  SceneObject& elsewhere = engine.CreateObject("Elsewhere");
  SceneObject& camera = engine.CreateObject("Camera");
  engine.StepFrame();
  auto distance = [&] {
    camera.transform().Rotate({0, 1, 0});  // something with no collider moves every time
    const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    return hit && hit->object == &wall ? hit->distance : -1.0f;
  };
  EXPECT_NEAR(distance(), 1.5f, 1e-3f);
  top.transform().SetPosition({0, 0, 1});
  EXPECT_NEAR(distance(), 2.5f, 1e-3f) << "moved by the top of its tree";
  middle.transform().SetLocalPosition({0, 0, -0.5f});
  EXPECT_NEAR(distance(), 2.0f, 1e-3f) << "moved by the object between";
  wall.transform().Reparent(&elsewhere.transform(), false);
  EXPECT_NEAR(distance(), 1.5f, 1e-3f) << "under a new parent, keeping its local pose";
  elsewhere.transform().SetPosition({0, 0, 2});
  EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "moved by its new parent";
  top.transform().SetPosition({0, 0, 40});
  EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "its old parents no longer move it";
  wall.transform().Reparent(nullptr, true);
  elsewhere.transform().SetPosition({0, 0, 30});
  EXPECT_NEAR(distance(), 3.5f, 1e-3f) << "a root now, where it was";
}

struct DirectEdit {
  const char* name;
  void (*apply)(SceneObject& wall, Collider& collider);
  float distance;  // of the ray along +Z from the origin to Wall0 after the next step
};

void PrintTo(const DirectEdit& edit, std::ostream* out) {
  *out << edit.name;
}

class PhysicsDirectFieldTest : public PhysicsQueryTest,
                               public ::testing::WithParamInterface<DirectEdit> {};

// Fields written without their setters are picked up when the next step looks them over.
TEST_P(PhysicsDirectFieldTest, AFieldWrittenDirectlyShapesTheColliderFromTheNextStep) {
  engine.StepFrame();
  SceneObject& wall = *engine.FindByName("Wall0");
  Collider& collider = *wall.Get<Collider>();
  GetParam().apply(wall, collider);
  engine.Service<PhysicsWorld>().PhysicsStep();
  const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, GetParam().distance, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    Edits, PhysicsDirectFieldTest,
    ::testing::Values(DirectEdit{"Nothing", [](SceneObject&, Collider&) {}, 4.5f},
                      DirectEdit{"SizeGrown",
                                 [](SceneObject&, Collider& c) {
                                   c.size = {1, 1, 3};
                                 },
                                 3.5f},
                      DirectEdit{"CentreMoved",
                                 [](SceneObject&, Collider& c) {
                                   c.center = {0, 0, -1};
                                 },
                                 3.5f},
                      DirectEdit{"ObjectScaled",
                                 [](SceneObject& w, Collider&) {
                                   w.transform().SetLocalScale({1, 1, 5});
                                 },
                                 2.5f},
                      DirectEdit{"MadeASphere",
                                 [](SceneObject&, Collider& c) {
                                   c.shape = ColliderShape::Sphere;
                                   c.radius = 2;
                                 },
                                 3.0f},
                      DirectEdit{"MadeATrigger",
                                 [](SceneObject&, Collider& c) { c.isTrigger = true; }, 9.5f}),
    [](const ::testing::TestParamInfo<DirectEdit>& info) { return std::string(info.param.name); });

// A step that finds a collider's fields as they were need not compare them one by one: each
// change must still be seen, also back to what it was some steps before.
TEST_F(PhysicsQueryTest, FieldsWrittenBackAndForthOverStepsReshapeTheColliderEachTime) {
  engine.StepFrame();
  Collider& collider = *engine.FindByName("Wall0")->Get<Collider>();
  const struct {
    glm::vec3 size;
    float distance;  // of the ray along +Z from the origin
  } steps[] = {{{1, 1, 3}, 3.5f}, {{1, 1, 1}, 4.5f}, {{1, 1, 3}, 3.5f}, {{1, 1, 5}, 2.5f}};
  for (const auto& step : steps) {
    collider.size = step.size;
    for (int i = 0; i < 3; ++i) {  // the steps after the first find nothing new
      engine.Service<PhysicsWorld>().PhysicsStep();
      const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
      ASSERT_TRUE(hit);
      EXPECT_NEAR(hit->distance, step.distance, 1e-3) << step.size.z << " step " << i;
    }
  }
  // Changed and changed back between two steps: nothing to reshape.
  collider.radius = 3;
  collider.shape = ColliderShape::Sphere;
  collider.shape = ColliderShape::Box;
  collider.radius = 0.5f;
  engine.Service<PhysicsWorld>().PhysicsStep();
  const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-3);
}

// A collider's size follows its world scale, which its parents' scales change without touching
// the collider's own transform: each step must still see every change, back and forth.
TEST_F(PhysicsQueryTest, ScalingAParentReshapesTheCollidersBelowItAtTheNextStep) {
  const Nested nested = NestedWall();
  SceneObject& top = nested.top;
  SceneObject& middle = nested.middle;
  SceneObject& wall = nested.wall;
  engine.StepFrame();
  // The box is 1 m deep at z = 2 below both: scaled by s along Z, it is s deep at z = 2 s.
  const struct {
    Transform* scaled;
    glm::vec3 scale;
    float distance;  // to its near face along +Z from the origin: 1.5 s
  } steps[] = {
      {&top.transform(), {1, 1, 2}, 3.0f},
      {&middle.transform(), {1, 1, 0.5f}, 1.5f},
      {&top.transform(), {1, 1, 1}, 0.75f},
      {&middle.transform(), {1, 1, 1}, 1.5f},
  };
  for (const auto& step : steps) {
    step.scaled->SetLocalScale(step.scale);
    engine.Service<PhysicsWorld>().PhysicsStep();
    engine.Service<PhysicsWorld>().PhysicsStep();  // a step that finds nothing new keeps it
    const auto hit = world().Raycast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &wall);
    EXPECT_NEAR(hit->distance, step.distance, 1e-3) << step.scaled->object().name;
  }
}

// The step compares material names itself, in words of the name's length: a name written
// directly must reach the world's copy whatever its length and wherever it differs.
TEST_F(PhysicsQueryTest, AMaterialNameWrittenDirectlyReachesTheWorldAtTheNextStep) {
  Collider& collider = *engine.FindByName("Wall0")->Get<Collider>();
  // Lengths 0 to 17, each name after the first differing from the one before in its first or
  // its last letter, or in its length.
  const std::string names[] = {"",
                               "I",
                               "Ice",
                               "Iced",
                               "Icy Mud",
                               "Icy Mug",
                               "Jcy Mud",
                               "Slippery",
                               "Slipperz",
                               "Slippery Ice",
                               "Slippery Icf",
                               "Tlippery Ice",
                               "Sixteen letters.",
                               "Sixteen letters!",
                               "Seventeen letters",
                               "Seventeen letterz",
                               "Default"};
  for (const std::string& name : names) {
    collider.material.name = name;
    engine.Service<PhysicsWorld>().PhysicsStep();
    EXPECT_EQ(collider.proxy()->material.name, name);
  }
}

TEST_F(PhysicsQueryTest, ChildCollidersOfABodyAreHitWithTheirOwnLayerAndReportTheBody) {
  SceneObject& npc = engine.CreateObject("Npc");
  npc.SetLayer(13);
  npc.transform().SetPosition({3, 0, 0});
  RigidBody& body = npc.Add<RigidBody>();
  body.SetKinematic(true);
  AddBox(npc, {1, 2, 1});
  SceneObject& head = engine.CreateObject("Head", &npc);
  head.SetLayer(20);
  head.transform().SetLocalPosition({0, 1.3f, 0});
  AddSphere(head, 0.3f);
  EXPECT_EQ(head.Get<Collider>()->attachedBody(), &body);
  const auto hitHead = world().Raycast({0, 1.3f, 0}, {1, 0, 0}, 10, LayerBit(20));
  ASSERT_TRUE(hitHead);
  EXPECT_EQ(hitHead->object, &head);
  EXPECT_EQ(hitHead->body, &body);
  EXPECT_NEAR(hitHead->distance, 2.7f, 1e-3);
  // The torso's layer only: the head's collider is not hit even where it is in the way.
  EXPECT_FALSE(world().Raycast({0, 1.3f, 0}, {1, 0, 0}, 10, LayerBit(13)));
  const auto torso = world().Raycast({0, 0, 0}, {1, 0, 0}, 10, LayerBit(13));
  ASSERT_TRUE(torso);
  EXPECT_EQ(torso->object, &npc);
}

TEST_F(PhysicsQueryTest, AStaticMeshColliderIsHitFromEitherSide) {
  SceneObject& ramp = engine.CreateObject("Ramp");
  ramp.transform().SetPosition({0, 0, -5});
  Collider& mesh = ramp.Add<Collider>();
  mesh.shape = ColliderShape::Mesh;
  mesh.SetMesh({{-2, 0, -2}, {2, 0, -2}, {2, 0, 2}, {-2, 0, 2}}, {0, 2, 1, 0, 3, 2});
  const auto down = world().Raycast({0.5f, 3, -5}, {0, -1, 0}, 10);
  ASSERT_TRUE(down);
  EXPECT_EQ(down->object, &ramp);
  EXPECT_NEAR(down->distance, 3, 1e-3);
  EXPECT_NEAR(down->normal.y, 1, 1e-4);
  const auto up = world().Raycast({0.5f, -3, -5}, {0, 1, 0}, 10);
  ASSERT_TRUE(up);
  EXPECT_NEAR(up->normal.y, -1, 1e-4);
  const auto sweep = world().SweepSphere({0.5f, 3, -5}, 0.5f, {0, -1, 0}, 10);
  ASSERT_TRUE(sweep);
  EXPECT_NEAR(sweep->distance, 2.5f, 1e-2);
}

TEST_F(PhysicsQueryTest, ABadMeshIsRefusedWithOneLineAndStaysOutOfTheWorld) {
  SceneObject& broken = engine.CreateObject("Broken");
  Collider& mesh = broken.Add<Collider>();
  mesh.shape = ColliderShape::Mesh;
  mesh.SetMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 7});
  EXPECT_TRUE(engine.log().Contains("index 7 is outside its 3 vertices"));
  EXPECT_EQ(mesh.bounds().Size(), glm::vec3(0));
  engine.StepFrames(2);  // and nothing breaks
}

}  // namespace
}  // namespace qm::engine::testing
