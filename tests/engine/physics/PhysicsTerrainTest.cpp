/*
 * Builds a sloping terrain in a running Engine and checks that a HeightField collider gives
 * physics the same ground that Terrain reports. The fixture fills the height map first and shows
 * the object last; the tests then probe the ground with downward rays, a falling ball and a
 * changed map. The last test leaves the Terrain out and expects a log line and no ground.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/terrain/Terrain.h"

namespace qm::engine::testing {
namespace {

// A 40 m × 40 m terrain at (−20, 0, −20) rising along +X from 0 to 8 m, as ground.
class PhysicsTerrainTest : public ::testing::Test {
 protected:
  PhysicsTerrainTest() {
    SceneObject& ground = engine.CreateObject("Ground");
    ground.SetShown(false);  // set the maps before the collider enters the world
    ground.transform().SetPosition({-20, 0, -20});
    terrain = &ground.Add<Terrain>();
    terrain->size = {40, 10, 40};
    std::vector<float> samples;
    // Rows run along z, with x moving fastest. Column 4 of 0..8 stores 0.8 * 4 / 8 = 0.4, which
    // the vertical size of 10 turns into 4 m at world x = 0.
    for (int z = 0; z < RES; ++z)
      for (int x = 0; x < RES; ++x)
        samples.push_back(0.8f * static_cast<float>(x) / (RES - 1));
    terrain->SetHeights(RES, samples);
    ground.Add<Collider>().shape = ColliderShape::HeightField;
    ground.SetShown(true);
  }

  float GroundUnder(float x, float z) {
    auto hit = engine.Service<PhysicsWorld>().Raycast({x, 50, z}, {0, -1, 0}, 100);
    // A miss must not pass for ground near height 0, so it gives a value far below the terrain.
    return hit ? hit->point.y : -1000.0f;
  }

  static constexpr int RES = 9;
  Engine engine;
  Terrain* terrain = nullptr;
};

TEST_F(PhysicsTerrainTest, RaysMeetTheGroundAtTheTerrainsHeight) {
  for (glm::vec2 p :
       {glm::vec2{-19, -19}, glm::vec2{0, 0}, glm::vec2{7.5f, 12}, glm::vec2{19, 3}}) {
    EXPECT_NEAR(GroundUnder(p.x, p.y), terrain->HeightAt({p.x, 0, p.y}), 0.02f)
        << "at " << p.x << ", " << p.y;
  }
}

TEST_F(PhysicsTerrainTest, ABallComesToRestOnTheGround) {
  SceneObject& ball = engine.CreateObject("Ball");
  ball.transform().SetPosition({-10, 6, 0});
  ball.Add<Collider>().shape = ColliderShape::Sphere;
  ball.Add<RigidBody>().lockedAxes.moveX = true;  // it would roll down the slope
  ball.Get<RigidBody>()->lockedAxes.moveZ = true;
  engine.StepSeconds(3.0);
  // x = -10 is a quarter of the way up the slope: ground at 2 m, ball centre near 2.5 m.
  EXPECT_NEAR(ball.transform().position().y, terrain->HeightAt({-10, 0, 0}) + 0.5f, 0.1f);
}

TEST_F(PhysicsTerrainTest, ChangedHeightsRebuildTheGround) {
  std::vector<float> flat(RES * RES, 0.5f);
  terrain->SetHeights(RES, flat);
  engine.StepFrames(2);
  EXPECT_NEAR(GroundUnder(3, 3), 5.0f, 0.02f);
}

TEST(PhysicsTerrainAloneTest, AHeightFieldWithoutATerrainIsOneLineAndNoGround) {
  Engine engine;
  SceneObject& lonely = engine.CreateObject("Lonely");
  lonely.SetShown(false);
  lonely.Add<Collider>().shape = ColliderShape::HeightField;
  lonely.SetShown(true);
  EXPECT_TRUE(engine.log().Contains("needs a Terrain on the same object"));
  EXPECT_FALSE(engine.Service<PhysicsWorld>().Raycast({0, 10, 0}, {0, -1, 0}, 100));
}

}  // namespace
}  // namespace qm::engine::testing
