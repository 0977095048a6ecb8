// World zones on the test level: wading and diving, breath and drowning, the underwater fog,
// the ladder and its top, the sky fade, the lift crush volume and the moving floors.
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/fx/ParticleSource.h"
#include "engine/render/Light.h"
#include "engine/render/RenderState.h"
#include "player/ElevatorCrushZone.h"
#include "player/ObjectPool.h"
#include "player/ShellEjector.h"
#include "player/WaterZone.h"
#include "tests/player/MotorRig.h"

namespace qm::game::testing {
namespace {

using ZoneTest = MotorRig;

WaterZone* Zone(engine::Engine& engine, const char* name) {
  SceneObject* obj = engine.FindByName(name);
  return obj ? obj->Get<WaterZone>() : nullptr;
}

int SplashParticles(engine::Engine& engine) {
  return engine.FindByName("Drops")->Get<engine::ParticleSource>()->liveCount();
}

TEST_F(ZoneTest, WadingInFromTheShoreIsSilentButFallingInSplashes) {
  WaterZone* shallow = Zone(engine, "ShallowWater");
  WaterZone* deep = Zone(engine, "DeepWater");
  ASSERT_TRUE(shallow && deep);
  // The shallow pool spans z 12..20 and is 0.6 deep.
  Place({-50, 0, 9});
  Move(0, 1);
  while (!motor->inWater && Now() < 10)
    engine.StepFrame();
  engine.StepSeconds(0.5);
  EXPECT_TRUE(motor->inWater);
  EXPECT_FALSE(motor->swimming);
  EXPECT_EQ(shallow->splashes, 0);
  EXPECT_EQ(SplashParticles(engine), 0);

  Move(0, 0);
  Place({-50, 5, 0}, 0, 0);
  while (deep->splashes == 0 && Now() < 20)
    engine.StepFrame();
  EXPECT_EQ(deep->splashes, 1);
  EXPECT_EQ(SplashParticles(engine), 12);  // every drop of the splash at once
  engine.StepSeconds(1);
  EXPECT_EQ(deep->splashes, 1);
  EXPECT_TRUE(motor->swimming);
}

TEST_F(ZoneTest, HeldBreathDrownsAfterTenSecondsAndHurtsEveryOneAndThreeQuartersAfterFifteen) {
  Place({-50, 0, 0}, 0, 0.2);
  ASSERT_TRUE(motor->holdingBreath);
  const double dived = motor->diveStartTime;
  std::vector<double> hits;
  float health = character->hitPoints;
  bool drowningAtNine = true, drowningAtEleven = false;
  while (Now() < dived + 19) {
    engine.StepFrame();
    if (character->hitPoints < health) {
      hits.push_back(Now() - dived);
      EXPECT_NEAR(health - character->hitPoints, motor->drownDamage, 1e-4f);
      health = character->hitPoints;
    }
    if (std::abs(Now() - dived - 9) < 0.01) drowningAtNine = motor->drowning;
    if (std::abs(Now() - dived - 11) < 0.01) drowningAtEleven = motor->drowning;
  }
  EXPECT_FALSE(drowningAtNine);
  EXPECT_TRUE(drowningAtEleven);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0], 15.0, 0.05);
  EXPECT_NEAR(hits[1], 16.75, 0.05);
  EXPECT_NEAR(hits[2], 18.5, 0.05);
}

TEST_F(ZoneTest, UnderwaterFogReplacesTheScenesAndIsRestoredOnSurfacing) {
  engine::EnvironmentSettings& env = engine.Service<engine::RenderState>().environment;
  const engine::EnvironmentSettings before = env;
  Place({-50, 0, 0}, 0, 0.3);
  EXPECT_TRUE(camera->viewUnderwater);
  EXPECT_TRUE(env.fog);
  EXPECT_EQ(env.fogColor, (engine::Color{0.1f, 0.3f, 0.4f, 1}));
  EXPECT_FLOAT_EQ(env.fogEnd, 15);
  Place({-40, 0, 0}, 0, 0.3);
  EXPECT_FALSE(camera->viewUnderwater);
  EXPECT_EQ(env, before);
}

TEST_F(ZoneTest, TheLadderClimbsWithoutGravityAndItsTopPullsThePlayerOver) {
  // The ladder stands at z -32..-31 against a tower 4 high that spans z -40..-32.
  Place({0, 0, -29}, 180);
  look->inputY = 48;  // looking up climbs faster
  Move(0, 1);
  while (!motor->climbing && Now() < 10)
    engine.StepFrame();
  ASSERT_TRUE(motor->climbing);
  engine.StepSeconds(0.2);
  EXPECT_EQ(body->gravityScale, 0);
  EXPECT_GT(body->velocity().y, 0.5f);
  while (Feet().z > -33 && Now() < 20)
    engine.StepFrame();
  engine.StepSeconds(0.5);
  EXPECT_FALSE(motor->climbing);
  EXPECT_EQ(body->gravityScale, 1);
  EXPECT_NEAR(Feet().y, 4, 0.1f);
  // The top switched its own trigger off when the player left it.
  EXPECT_FALSE(engine.FindByName("LadderTop")->Get<engine::Collider>()->enabled());
}

TEST_F(ZoneTest, TheCaveDarkensTheSunWhileThePlayerIsInside) {
  engine::Light* sun = engine.FindByName("Sun")->Get<engine::Light>();
  Place({80, 0, -20}, 0, 2.0);
  EXPECT_NEAR(sun->intensity, 0.2f, 0.05f);
  Place({80, 0, -10}, 0, 2.0);
  EXPECT_NEAR(sun->intensity, 0.85f, 0.05f);
}

TEST_F(ZoneTest, TheLiftCrushVolumeStrikesOnceUntilThePlayerHasBeenOutOverASecond) {
  auto* crush = engine.FindByName("CrushZone")->Get<ElevatorCrushZone>();
  character->invulnerable = true;  // to see each strike without dying
  Place({60, 0, 0}, 0, 0.2);
  EXPECT_TRUE(crush->fxPlayed);
  const double struck = character->timeLastDamaged;
  EXPECT_GT(struck, 0);
  Place({60, 0, 5}, 0, 0.1);  // out for a moment, back within the second
  Place({60, 0, 0}, 0, 0.3);
  EXPECT_EQ(character->timeLastDamaged, struck);
  engine.StepSeconds(1);      // inside until well over a second after the crush
  Place({60, 0, 5}, 0, 0.2);  // leaving now re-arms it
  EXPECT_FALSE(crush->fxPlayed);
  Place({60, 0, 0}, 0, 0.2);
  EXPECT_GT(character->timeLastDamaged, struck);

  character->invulnerable = false;
  character->hitPoints = character->maximumHitPoints;
  crush->fxPlayed = false;
  Place({60, 0, 5}, 0, 0.2);
  Place({60, 0, 0}, 0, 0.2);
  EXPECT_LT(character->hitPoints, 1);
}

TEST_F(ZoneTest, StandingOnAMovingFloorParentsThePlayerAndSteppingOffReturnsIt) {
  struct Case {
    const char* floor;
    glm::vec3 feet;
  } cases[] = {{"Platform", {0, 0.2f, 50}}, {"Lift", {20, 3.25f, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.floor);
    SceneObject* floor = engine.FindByName(c.floor);
    Place(floor->transform().position() + glm::vec3(0, 0.3f, 0), 90, 0.5);
    ASSERT_NE(player->transform().parent(), nullptr);
    EXPECT_EQ(&player->transform().parent()->object(), floor);
    EXPECT_EQ(&rig->transform().parent()->object(), floor);
    EXPECT_TRUE(motor->playerParented);
    Move(0, 1);  // walk off along +x
    engine.StepSeconds(1.5);
    Move(0, 0);
    engine.StepSeconds(0.5);
    EXPECT_EQ(player->transform().parent(), nullptr);
    EXPECT_EQ(rig->transform().parent(), nullptr);
    EXPECT_FALSE(motor->playerParented);
    EXPECT_EQ(player->transform().worldScale(), glm::vec3(1));
  }
}

// The motor looks for a moving floor only while one is in play: each kind must count itself,
// and the one gone must not take the other's count with it.
class MovingFloorTest : public MotorRig {
 protected:
  void OnlyFloorLeftCarriesThePlayer(const char* gone, const char* left) {
    engine.Destroy(engine.FindByName(gone));
    engine.StepFrame();
    ASSERT_EQ(engine.FindByName(gone), nullptr);
    SceneObject* floor = engine.FindByName(left);
    ASSERT_NE(floor, nullptr);
    Place(floor->transform().position() + glm::vec3(0, 0.3f, 0), 90, 0.5);
    ASSERT_NE(player->transform().parent(), nullptr);
    EXPECT_EQ(&player->transform().parent()->object(), floor);
  }
};

TEST_F(MovingFloorTest, ALiftAloneInPlayCarriesThePlayer) {
  OnlyFloorLeftCarriesThePlayer("Platform", "Lift");
}

TEST_F(MovingFloorTest, APlatformAloneInPlayCarriesThePlayer) {
  OnlyFloorLeftCarriesThePlayer("Lift", "Platform");
}

}  // namespace
}  // namespace qm::game::testing

namespace qm::game::testing {
namespace {

TEST_F(ZoneTest, ShellCasingsLandingOnAMovingFloorGoBackToThePool) {
  // A pool with the sound entry and a casing entry.
  SceneObject& sound = engine.CreateObject("SoundTemplate");
  sound.Add<engine::SoundSource>().playOnEnable = false;
  sound.SetShown(false);
  SceneObject& casing = engine.CreateObject("CasingTemplate");
  casing.SetLayer(12);
  casing.Add<engine::Collider>().size = glm::vec3(0.05f, 0.05f, 0.1f);
  casing.Add<engine::RigidBody>().mass = 0.01f;
  casing.Add<ShellEjector>();
  casing.SetShown(false);
  SceneObject& poolObj = engine.CreateObject("Pool");
  auto& pool = poolObj.Add<ObjectPool>();
  pool.objRegistry.resize(2);
  pool.objRegistry[0].prefab = &sound;
  pool.objRegistry[0].poolSize = 1;
  pool.objRegistry[1].prefab = &casing;
  pool.objRegistry[1].poolSize = 2;
  engine.StepFrame();

  for (const char* floorName : {"Platform", "Lift"}) {
    SCOPED_TRACE(floorName);
    SceneObject* floor = engine.FindByName(floorName);
    SceneObject* shell = pool.SpawnPooledObj(1, floor->transform().position() + glm::vec3(0, 1, 0),
                                             glm::quat(1, 0, 0, 0));
    ASSERT_NE(shell, nullptr);
    auto* ejector = shell->Get<ShellEjector>();
    ejector->poolIndex = 1;
    ejector->RemoveTime = Now() + 100;  // only the floor may take it back
    for (int i = 0; i < 120 && shell->selfShown(); ++i)
      engine.StepFrame();
    EXPECT_FALSE(shell->selfShown());
    EXPECT_EQ(&shell->transform().parent()->object(), &poolObj);
  }
}

}  // namespace
}  // namespace qm::game::testing
