// The NPC's gun on a shooting range: damage to the player, walls, layers, bursts.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "player/BreakableObject.h"
#include "player/ExplosiveObject.h"
#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

// Puts one NPC with a gun and the player on a small scene and judges each shot by its effects: hit
// points lost, or the gun's own hitObject, doneShooting and shotsFired. SetUp resets the globals,
// loads the scene, makes the shooter and hands its brain a target, so no test waits for the NPC to
// see anyone. Tests then call Fire, which deals its damage before it returns; frames are stepped
// only where a burst, the muzzle flash or a newly made NPC needs time to pass.
class NpcGunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Globals::Reset();
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/enemies/NpcRange.json"));
    player = engine.FindByName("Player");
    character = player->Get<PlayerCharacter>();
    // The NPC 10 m from the player, facing it.
    shooter = MakeNpc(engine, "npc/Soldier", nullptr, {0, 0, 11}, engine::EulerToQuat({0, 180, 0}));
    engine.StepFrame();
    shooter.gun->inaccuracy = 0.2f;  // inside the player's 0.4 m capsule radius
    AimAtPlayer();
  }
  // Sets by hand what the brain would otherwise learn by sight. TargetAIComponent is cleared
  // because the target is the player, not another NPC.
  void AimAtPlayer() {
    shooter.brain->target = player;
    shooter.brain->TargetAIComponent.Reset();
    shooter.brain->targetEyeHeight = 0.45f;
    shooter.brain->lastVisibleTargetPosition = player->transform().position();
  }
  SceneObject& Prop(int layer, glm::vec3 position) {
    SceneObject& prop = engine.CreateObject("Prop");
    prop.SetLayer(layer);
    prop.transform().SetPosition(position);
    prop.Add<engine::Collider>().size = {2, 3, 0.3f};
    return prop;
  }
  Engine engine;
  SceneObject* player = nullptr;
  PlayerCharacter* character = nullptr;
  Npc shooter;
};

TEST_F(NpcGunTest, EachShotTakesTenToTwentyFromAStandingPlayerTenMetresAway) {
  shooter.gun->burstShots = 0;
  float before = character->hitPoints;
  for (int shot = 0; shot < 5; ++shot) {
    float hp = character->hitPoints;
    shooter.gun->Fire();
    float taken = hp - character->hitPoints;
    EXPECT_GE(taken, 10) << shot;
    EXPECT_LE(taken, 20) << shot;
    EXPECT_FLOAT_EQ(taken, shooter.gun->damageAmt);
    // Longer than the gun's fire rate of about 0.097 s, so the shots stay separate.
    engine.StepSeconds(0.2);
  }
  EXPECT_LT(character->hitPoints, before);
}

TEST_F(NpcGunTest, AWallBetweenStopsTheShot) {
  engine.FindByName("Wall", true)->SetShown(true);
  shooter.gun->Fire();
  EXPECT_FLOAT_EQ(character->hitPoints, 100);
  EXPECT_TRUE(shooter.gun->hitObject);
}

TEST_F(NpcGunTest, AnObjectOnLayerTwelveTakesNothingAndShieldsThePlayer) {
  // Adds bit 12 to the mask and keeps the layers already in it, so the shot can strike the casing.
  shooter.brain->searchMask |= 1 << 12;
  SceneObject& casing = Prop(12, {0, 1, 6});
  auto& body = casing.Add<engine::RigidBody>();
  // Without gravity the casing hangs in the line of fire, and the zero doubles as the sign that no
  // damage reached it.
  body.gravityScale = 0;
  casing.Add<BreakableObject>();
  shooter.gun->Fire();
  EXPECT_TRUE(shooter.gun->hitObject);
  EXPECT_EQ(body.gravityScale, 0) << "a hit would have let it fall";
  EXPECT_FLOAT_EQ(character->hitPoints, 100);
}

TEST_F(NpcGunTest, AnExplosiveOnLayerZeroTakesTheShotsDamage) {
  SceneObject& barrel = Prop(0, {0, 1, 6});
  auto& explosive = barrel.Add<ExplosiveObject>();
  shooter.gun->Fire();
  const float taken = 100 - explosive.hitPoints;
  EXPECT_GE(taken, 10);
  EXPECT_LE(taken, 20);
}

TEST_F(NpcGunTest, AnNpcInTheLineOfFireTakesTheShotOnItsHitZone) {
  Npc other = MakeNpc(engine, "npc/Soldier", nullptr, {0, -0.6f, 6});
  // The new NPC has to start and take its pose before its hit zones can be shot at.
  engine.StepFrame();
  shooter.gun->inaccuracy = 0;
  shooter.gun->Fire();
  EXPECT_LT(other.damage->hitPoints, 100);
  EXPECT_GE(other.damage->hitPoints, 80);
  EXPECT_FLOAT_EQ(character->hitPoints, 100);
}

TEST_F(NpcGunTest, BurstShotsThreeFiresThreeShotsAtLeastFireRateApart) {
  shooter.gun->burstShots = 3;
  std::vector<double> shotTimes;
  float hp = character->hitPoints;
  shooter.gun->Fire();  // the brain's Shoot routine fires the first
  shotTimes.push_back(engine.clock().time());
  // Sixty frames are about a second, while three shots need only some 0.2 s, so a fourth shot
  // would be caught too. Each shot shows as a drop in hit points across one frame, which is why hp
  // is read again before every step.
  for (int frame = 0; frame < 60; ++frame) {
    hp = character->hitPoints;
    engine.StepFrame();
    if (character->hitPoints < hp) shotTimes.push_back(engine.clock().time());
  }
  ASSERT_EQ(shotTimes.size(), 3u);
  for (std::size_t i = 1; i < shotTimes.size(); ++i)
    EXPECT_GE(shotTimes[i] - shotTimes[i - 1], shooter.gun->fireRate - 1e-6);
  EXPECT_TRUE(shooter.gun->doneShooting);
  EXPECT_EQ(shooter.gun->shotsFired, 0);
}

TEST_F(NpcGunTest, ABurstStopsWhenTheTargetIsLost) {
  shooter.gun->burstShots = 5;
  shooter.gun->Fire();
  // Four shots of the burst are still to come. At 0.097 s apart they would all fall within the
  // second stepped below, so unchanged hit points mean the burst was cut off.
  shooter.brain->target.Reset();
  float hp = character->hitPoints;
  engine.StepSeconds(1);
  EXPECT_FLOAT_EQ(character->hitPoints, hp);
  EXPECT_TRUE(shooter.gun->doneShooting);
}

TEST_F(NpcGunTest, TheMuzzleFlashShowsForAThirdOfTheFireRate) {
  engine::MeshView* flash = shooter.gun->muzzleFlash.get();
  ASSERT_NE(flash, nullptr);
  shooter.gun->Fire();
  // One frame is about 0.017 s, still inside the 0.032 s for which the flash shows.
  engine.StepFrame();
  EXPECT_TRUE(flash->enabled());
  engine.StepFrames(2);  // 0.033 s later: past 0.33 × 0.097 s
  EXPECT_FALSE(flash->enabled());
}

}  // namespace
}  // namespace qm::game::testing
