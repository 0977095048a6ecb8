// What goes off and what breaks in the supply depot: the barrels (damage falling off with the
// distance, walls that shield, the chain of a neighbour), the mine stepped on or shot, the
// bottle and the loose crate on the shelf, a bullet mark, the weapon spawn point and a grenade
// thrown from the HUD.
#include <gtest/gtest.h>

#include "enemies/CharacterDamage.h"
#include "engine/audio/SoundSource.h"
#include "engine/fx/ParticleSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "player/BreakableObject.h"
#include "player/DecalFader.h"
#include "player/ExplosiveObject.h"
#include "player/MineExplosion.h"
#include "player/ObjectPool.h"
#include "player/UsableItem.h"
#include "player/WeaponPickup.h"
#include "player/WeaponSpawnPoint.h"
#include "tests/session/DepotFixture.h"

namespace qm::game::testing {
namespace {

constexpr glm::vec3 FAR_AWAY{-11, 0.55f, 14};  // a corner of the depot, out of every blast

class ExplosivesTest : public DepotTest {
 protected:
  // The lookup is dereferenced unchecked, so call this only while the barrel is in the level. Once
  // it may have blown up and been removed, ask Gone() instead.
  ExplosiveObject& Barrel(int n) {
    return *Depot("Barrel" + std::to_string(n))->Get<ExplosiveObject>();
  }
  CharacterDamage& Guard() { return *Depot("Guard")->Get<CharacterDamage>(); }
  glm::vec3 GuardHips() { return Depot("Guard/Hips")->transform().position(); }
  MineExplosion& Mine() { return *Depot("Mine")->Get<MineExplosion>(); }
  void Place(const std::string& name, glm::vec3 position) {
    Depot(name)->transform().SetPosition(position);
    engine.StepFrame();
  }
  // Returns on the frame the fuse is lit (detonated), not when the blast goes out (audioPlayed),
  // so a wait that follows starts from the hit. Time is counted in frames of 1/60 s: 0.5 s is
  // about 30 frames.
  void StepWhileIntact(const ExplosiveObject& explosive, double seconds) {
    for (double t = 0; t < seconds && !explosive.detonated; t += 1.0 / 60)
      engine.StepFrame();
  }
  // Steps until the explosive's blast has gone out; false when it does not within seconds.
  bool StepUntilExploded(const ExplosiveObject& explosive, double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      if (explosive.audioPlayed) return true;
      engine.StepFrame();
    }
    // The loop tests the flag before each step, so a blast on the last frame stepped shows up only
    // here.
    return explosive.audioPlayed;
  }
};

struct Falloff {
  float distance;  // metres from the blast to the player's body
  float damage;
};

// GoogleTest builds a new fixture for each distance, so every case starts from a freshly loaded
// level with both barrels whole.
class BarrelFalloffTest : public ExplosivesTest, public ::testing::WithParamInterface<Falloff> {};

// The expected damage is linear, 200 * (1 - distance / 7). At 3.5 m that is 100 and at 6.9 m about
// 2.86. At 6.98 m it would be 0.57, which is under one hit point and so counts as 0.
TEST_P(BarrelFalloffTest, ABarrelsDamageFallsOffWithTheDistanceToNothingNearItsRadius) {
  // Out of the way, the second barrel can't be set off by the first and add its own damage to the
  // sum.
  Place("Barrel2", FAR_AWAY);
  // More than the 200 a barrel can deal, so the player survives and the loss measured below is the
  // whole damage.
  player->hitPoints = 1000;
  // In the open north-west of the depot, the barrel due east.
  gc->fpsPlayer->transform().SetPosition({-10, 0.9f, 10});
  engine.StepFrames(2);
  // Read after the frames above, so the barrel's distance is taken from where the body has settled
  // and not from the position asked for.
  const glm::vec3 body = gc->fpsPlayer->transform().position();
  Place("Barrel1", body + glm::vec3(GetParam().distance, 0, 0));
  Barrel(1).ApplyDamage(40);
  ASSERT_TRUE(StepUntilExploded(Barrel(1), 0.3));
  EXPECT_NEAR(1000 - player->hitPoints, GetParam().damage, 0.01f);
}

// 200 at the centre, nothing at 7 m; below 1 hit point nothing at all.
INSTANTIATE_TEST_SUITE_P(Distances, BarrelFalloffTest,
                         ::testing::Values(Falloff{3.5f, 100}, Falloff{6.9f, 200 * (1 - 6.9f / 7)},
                                           Falloff{6.98f, 0}));

// Radius 0 is the edge case of a falloff measured against the radius: the barrel must still go
// off, yet a player one metre away loses nothing.
TEST_F(ExplosivesTest, ABlastOfNoRadiusHurtsNothing) {
  Place("Barrel2", FAR_AWAY);
  const float health = player->hitPoints;
  Place("Barrel1", gc->fpsPlayer->transform().position() + glm::vec3(0, 0, 1));
  Barrel(1).radius = 0;
  Barrel(1).ApplyDamage(40);
  ASSERT_TRUE(StepUntilExploded(Barrel(1), 0.3));
  engine.StepFrames(2);
  EXPECT_FLOAT_EQ(player->hitPoints, health);
}

TEST_F(ExplosivesTest, TheStandShieldsWhatLiesBehindItFromDamageAndPush) {
  // Barrel1 normally stands by the guard. Left there, a chained blast could reach him without the
  // stand in between.
  Place("Barrel1", FAR_AWAY);
  // The crate hangs beside the guard, behind the stand from the floor barrel.
  Place("LooseCrate", {1, 0.4f, 4});
  auto* crate = Depot("LooseCrate")->Get<engine::RigidBody>();
  Barrel(2).ApplyDamage(40);
  ASSERT_TRUE(StepUntilExploded(Barrel(2), 0.3));
  engine.StepFrames(3);
  // The guard's untouched hit points show that no damage came through. The crate tests both
  // effects: any hit would switch its gravity on, and a push would give it a velocity.
  EXPECT_FLOAT_EQ(Guard().hitPoints, 100);
  EXPECT_EQ(crate->gravityScale, 0);
  EXPECT_NEAR(glm::length(crate->velocity()), 0, 1e-4f);
}

TEST_F(ExplosivesTest, TheRifleFromTheRackBlowsUpTheBarrelItsGuardAndItsNeighbour) {
  UseFor(0.2);
  engine.StepSeconds(1.5);
  ASSERT_EQ(weapons->currentWeapon, RIFLE);
  // Single shots a little under the barrel's middle (each kicks the view up before it leaves),
  // the view settling between them.
  Turn(0, -2.4f);
  // Stops at the first shot that sets the barrel off. Twelve shots are the limit, so a rifle that
  // misses fails the assertion below instead of looping forever.
  for (int shot = 0; shot < 12 && !Barrel(1).detonated; ++shot) {
    ASSERT_TRUE(Press(Control("ShootButton")));
    Release(Control("ShootButton"));
    StepWhileIntact(Barrel(1), 0.5);
  }
  ASSERT_TRUE(StepUntilExploded(Barrel(1), 0.3));
  // The guard dies in this blast, so this moment is the zero point both for the neighbour's fuse
  // and for the 30 s his rifle lies there.
  const double first = engine.clock().time();
  EXPECT_TRUE(Guard().dead());
  EXPECT_EQ(level->enemiesKilled, 1);
  EXPECT_TRUE(Barrel(2).detonated) << "the blast reached its neighbour";
  ASSERT_TRUE(StepUntilExploded(Barrel(2), 1));
  // The tolerance is a little over two frames (2/60 = 0.033 s), since a blast is only noticed on a
  // frame boundary.
  EXPECT_NEAR(engine.clock().time() - first, 0.2, 0.04) << "the neighbour's own fuse";
  EXPECT_GT(player->hitPoints, 0) << "the start is out of reach";
  engine.StepSeconds(2);
  EXPECT_TRUE(Gone("Barrel1"));
  EXPECT_TRUE(Gone("Barrel2"));
  // The guard's rifle lies where he fell, a pickup for 30 s from his death.
  SceneObject* dropped = nullptr;
  // The spawn point's gun is a WeaponPickup too, so it is left out to find the one the guard
  // dropped.
  for (WeaponPickup* pickup : engine.FindAll<WeaponPickup>())
    if (&pickup->object() != Depot("WeaponSpawn")->Get<WeaponSpawnPoint>()->gunInstance.get())
      dropped = &pickup->object();
  ASSERT_NE(dropped, nullptr);
  // The pickup is destroyed while the test still holds it. The Ref can be tested after that, where
  // the raw pointer would dangle.
  Ref<SceneObject> gun = dropped;
  // Steps only what is left of the 29.5 s. About 2.2 s have passed since the first blast, so this
  // runs some 27.3 s; the extra second below then crosses the 30 s mark.
  engine.StepSeconds(first + 29.5 - engine.clock().time());
  EXPECT_TRUE(gun && !gun->pendingDestroy());
  engine.StepSeconds(1);
  EXPECT_FALSE(gun && !gun->pendingDestroy());
}

TEST_F(ExplosivesTest, AMineSteppedOnBeepsAndGoesOffAFifthOfASecondLater) {
  const glm::vec3 mine = Depot("Mine")->transform().position();
  gc->fpsPlayer->transform().SetPosition(mine + glm::vec3(0, 0.95f, 0));
  double beep = -1;
  for (int frame = 0; frame < 60 && beep < 0; ++frame) {
    engine.StepFrame();
    if (Plays("beep") > 0) beep = engine.clock().time();
  }
  ASSERT_GT(beep, 0);
  EXPECT_FALSE(Mine().audioPlayed);
  EXPECT_GT(player->hitPoints, 0);
  // The fifth of a second plus about one frame, so the blast falls inside the wait.
  engine.StepSeconds(0.22);
  EXPECT_TRUE(Mine().audioPlayed);
  EXPECT_LE(player->hitPoints, 0) << "the full 200";
}

// 1.5 radii are 1.8 m, so the radius is 1.2 m. At 1.6 m the guard is outside the radius itself but
// within the reach of the damage.
TEST_F(ExplosivesTest, AShotMineGoesOffAtOnceAndHurtsEveryoneInSightWithinOneAndAHalfRadii) {
  // The guard within 1.5 radii (1.8 m) of the mine, in clear sight of it.
  Depot("Guard")->transform().SetPosition(Depot("Mine")->transform().position() +
                                          glm::vec3(0, 0, 1.6f));
  engine.StepFrame();
  Guard().hitPoints = 1000;
  Mine().ApplyDamage(12);
  engine.StepFrame();
  EXPECT_TRUE(Mine().audioPlayed) << "no beep, at once";
  EXPECT_EQ(Plays("beep"), 0);
  // The sound comes at once but the damage follows about 0.2 s later, and then it is the full 200
  // with no falloff: 1000 becomes 800.
  EXPECT_FLOAT_EQ(Guard().hitPoints, 1000);
  engine.StepSeconds(0.22);
  EXPECT_FLOAT_EQ(Guard().hitPoints, 800);
  EXPECT_FALSE(Depot("Mine")->Get<engine::Collider>()->enabled());
}

TEST_F(ExplosivesTest, TheBottleBurstsAndGoesWhenItsShardsHaveSettled) {
  auto* bottle = Depot("Bottle")->Get<UsableItem>();
  bottle->ApplyDamage(10);
  // No frame is stepped before these checks: breaking, switching off the collider and throwing the
  // shards all happen inside ApplyDamage.
  EXPECT_TRUE(bottle->broken);
  EXPECT_FALSE(Depot("Bottle")->Get<engine::Collider>()->enabled());
  auto* shards = Depot("Bottle/Shards")->Get<engine::ParticleSource>();
  EXPECT_GT(shards->liveCount(), 0);
  engine.StepSeconds(0.5);
  EXPECT_FALSE(Gone("Bottle")) << "shards still flying";
  engine.StepSeconds(0.6);
  EXPECT_TRUE(Gone("Bottle"));
}

TEST_F(ExplosivesTest, TheLooseCrateRestsUntilItsFirstHit) {
  auto* crate = Depot("LooseCrate")->Get<engine::RigidBody>();
  // A second of physics first, since a crate with gravity on would have started to fall by then.
  engine.StepSeconds(1);
  ASSERT_EQ(crate->gravityScale, 0) << "it rests where it was put";
  Depot("LooseCrate")->Get<BreakableObject>()->ApplyDamage(1);
  EXPECT_EQ(crate->gravityScale, 1);
}

TEST_F(ExplosivesTest, TheLooseCrateFallsWhenThePlayerBumpsIt) {
  auto* crate = Depot("LooseCrate")->Get<engine::RigidBody>();
  // Under the shelf's edge, the player's head meets the crate.
  gc->fpsPlayer->transform().SetPosition({-7.7f, 0.9f, 2.45f});
  engine.StepSeconds(0.2);
  EXPECT_EQ(crate->gravityScale, 1);
}

TEST_F(ExplosivesTest, ABulletMarkStaysTenSecondsFadesAndGoesBackToThePoolAtTwenty) {
  ObjectPool* pool = ObjectPool::instance.get();
  SceneObject& mark = engine.CreateObject("Mark", &pool->object());
  auto& renderer = mark.Add<engine::MeshView>();
  auto& fader = mark.Add<DecalFader>();
  mark.transform().Reparent(&Depot("BarrelStand")->transform(), true);
  // The mark's time runs from this call. The checks fall at 9.9 s (opaque), 10.5 s (half faded),
  // 11.1 s (clear) and 20.1 s (back in the pool), so the fade lasts one second.
  fader.InitializeDecal();
  engine.StepSeconds(9.9);
  EXPECT_FLOAT_EQ(renderer.material().color.a, 1);
  engine.StepSeconds(0.6);
  EXPECT_NEAR(renderer.material().color.a, 0.5f, 0.05f);
  engine.StepSeconds(0.6);
  EXPECT_FLOAT_EQ(renderer.material().color.a, 0);
  // Fully faded is not yet returned: the mark stays in the scene, invisible, until its twenty
  // seconds are up.
  EXPECT_TRUE(mark.shownInScene());
  engine.StepSeconds(9);
  EXPECT_FALSE(mark.shownInScene());
  EXPECT_EQ(mark.transform().parent(), &pool->transform());
}

TEST_F(ExplosivesTest, TheSpawnPointPutsTheRifleBackThirtySecondsAfterItWasTaken) {
  auto* spawn = Depot("WeaponSpawn")->Get<WeaponSpawnPoint>();
  // Gives the spawn point time to put out its first rifle.
  engine.StepSeconds(1);
  SceneObject* first = spawn->gunInstance.get();
  ASSERT_NE(first, nullptr);
  StandAndLookAt({8, 0.9f, -8}, first->transform().position());
  UseFor(0.1);
  engine.StepFrames(3);
  EXPECT_TRUE(Weapon(RIFLE)->haveWeapon);
  EXPECT_FALSE(spawn->gunInstance);
  // Pressing use and the three frames take about 0.15 s, so this ends at most 29.95 s after the
  // taking. The next half second passes 30 s even if the rifle was taken only on release.
  engine.StepSeconds(29.8);
  EXPECT_FALSE(spawn->gunInstance);
  engine.StepSeconds(0.5);
  EXPECT_TRUE(spawn->gunInstance);
}

class HudGrenadeTest : public ExplosivesTest {
 protected:
  // Stored before the level starts, so the player begins with grenades to throw.
  void BeforeStart() override { engine.prefs().SetInt("Grenades", 2); }
};

TEST_F(HudGrenadeTest, AGrenadeThrownFromTheHudGoesOffAfterItsFuseAndReturnsToThePoolWhole) {
  ASSERT_TRUE(Press(Control("GrenadeButton")));
  engine.StepSeconds(0.6);
  Release(Control("GrenadeButton"));
  ObjectPool* pool = ObjectPool::instance.get();
  ExplosiveObject* thrown = nullptr;
  for (int frame = 0; frame < 90 && !thrown; ++frame) {
    engine.StepFrame();
    // The thrown grenade is a pooled copy, so it is found by looking for the one that has become
    // visible in the scene.
    for (const Ref<SceneObject>& copy : pool->objRegistry[1].pooledObjs)
      if (copy && copy->shownInScene()) thrown = copy->Get<ExplosiveObject>();
  }
  ASSERT_NE(thrown, nullptr) << "a grenade flies";
  EXPECT_FALSE(thrown->detonated);
  engine.StepSeconds(2.4);
  EXPECT_FALSE(thrown->audioPlayed) << "its fuse burns 2.5 s";
  ASSERT_TRUE(StepUntilExploded(*thrown, 0.5));
  engine.StepSeconds(2);
  EXPECT_FALSE(thrown->object().shownInScene());
  EXPECT_EQ(thrown->transform().parent(), &pool->transform());
  // The same copy will be thrown again, so the fuse state, hit points and meshes must all be as
  // they were before the blast.
  EXPECT_FALSE(thrown->detonated);
  EXPECT_FLOAT_EQ(thrown->hitPoints, thrown->initialHitPoints);
  for (engine::MeshView* mesh : thrown->object().GetAllInChildren<engine::MeshView>(true))
    EXPECT_TRUE(mesh->enabled());
}

}  // namespace
}  // namespace qm::game::testing
