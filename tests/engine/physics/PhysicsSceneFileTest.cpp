// Colliders, bodies and joints declared in a scene file, copies of them, and bad physics
// fields rejected by the loader.
#include <gtest/gtest.h>

#include <filesystem>

#include "PhysicsTestScene.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/physics/SpringLink.h"

namespace qm::engine::testing {
namespace {

// QM_TEST_DATA_DIR has to be a string the build defines. "bad_mass.json" resolves to
// physics/bad_mass.json under that directory.
std::filesystem::path DataFile(const char* name) {
  return std::filesystem::path(QM_TEST_DATA_DIR) / "physics" / name;
}

TEST(PhysicsSceneFileTest, ASceneFileDeclaresCollidersBodiesAndJointsThatSimulate) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadFile(DataFile("crates.json")));
  engine.StepFrame();
  SceneObject* crate = engine.FindByName("Crate");
  SceneObject* level = engine.FindByName("Level");
  // Both pointers are dereferenced from here on, so a missing object must end the test here.
  ASSERT_TRUE(crate && level);
  Collider* ground = level->Get<Collider>();
  EXPECT_EQ(ground->shape, ColliderShape::Mesh);
  EXPECT_EQ(ground->material.name, "Stone");
  EXPECT_EQ(ground->material.frictionMix, SurfaceMix::Greatest);
  RigidBody* body = crate->Get<RigidBody>();
  ASSERT_TRUE(body);
  EXPECT_FLOAT_EQ(body->mass, 20);
  SceneObject* handle = engine.FindByPath("Crate/Handle");
  ASSERT_TRUE(handle);
  // The handle is a child of the crate, so its collider must attach to the crate's body, found
  // further up the tree.
  EXPECT_EQ(handle->Get<Collider>()->attachedBody(), body);
  SceneObject* guard = engine.FindByName("Guard");
  // The link must hold the very body loaded for the crate, not merely one with equal values.
  EXPECT_EQ(guard->Get<SpringLink>()->connectedBody.get(), body);

  engine.StepSeconds(2);
  // The crate fell onto the mesh floor and kept its yaw.
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(crate->transform().eulerAngles().y, 45, 0.5f);
  EXPECT_NEAR(guard->transform().position().y, 0, 0.03f);
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  // The tag lets this ray stop at a trigger, which a query skips by default.
  const auto water =
      world.Raycast({5, 5, 0}, {0, -1, 0}, 10, ALL_LAYERS, TriggerQuery::Tagged("Water"));
  ASSERT_TRUE(water);
  EXPECT_EQ(water->object->name, "Water");
  // The mask leaves only layer 20, so neither the crate's own collider nor the floor can take the
  // hit if they are on other layers. The hit names the child, not the object that owns the body.
  const auto handleHit = world.Raycast({0, 5, 0}, {0, -1, 0}, 10, LayerBit(20));
  ASSERT_TRUE(handleHit);
  EXPECT_EQ(handleHit->object, handle);

  // A copy brings its own collider and body, falling beside the original.
  SceneObject* copy = engine.CreateCopy(*crate, nullptr, {3, 3, -3}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(copy);
  EXPECT_FLOAT_EQ(copy->Get<RigidBody>()->mass, 20);
  engine.StepSeconds(2);
  EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.03f);
  // The original was stepped for the same two seconds and must not have been pushed aside by its
  // copy.
  EXPECT_NEAR(crate->transform().position().x, 0, 0.05f);
}

TEST(PhysicsSceneFileTest, ABadPhysicsFieldFailsTheLoadWithOneLineNamingFileObjectAndField) {
  struct Case {
    const char* file;
    const char* field;
  };
  // A new engine for each case keeps the first case's log lines and objects out of the second's
  // checks.
  for (const Case& c : {Case{"bad_shape.json", "shape"}, Case{"bad_mass.json", "mass"}}) {
    Engine engine;
    EXPECT_FALSE(engine.scenes().LoadFile(DataFile(c.file))) << c.file;
    int matching = 0;
    for (const auto& line : engine.log().Lines()) {
      if (line.message.find(c.file) == std::string::npos) continue;
      ++matching;
      EXPECT_NE(line.message.find("Crate"), std::string::npos) << line.message;
      EXPECT_NE(line.message.find(c.field), std::string::npos) << line.message;
    }
    // Exactly one line may name the file: zero means a silent failure, two a repeated report.
    EXPECT_EQ(matching, 1) << c.file;
    // The object named in the error must not stay in the scene half loaded.
    EXPECT_EQ(engine.FindByName("Crate"), nullptr);
    EXPECT_EQ(engine.FindService<PhysicsWorld>(), nullptr);  // nothing reached the world
  }
}

}  // namespace
}  // namespace qm::engine::testing
