// Firing, hit-scan damage and reloading of the player's weapons on the weapon rig.
#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/physics/PhysicsWorld.h"
#include "player/SmoothLook.h"
#include "player/WeaponAmmo.h"
#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using WeaponFireTest = WeaponRigTest;

TEST_F(WeaponFireTest, OneShotDamagesTheTargetOnceFromTheCameraAndSpendsARound) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_EQ(rifle->weaponNumber, 6);
  rifle->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  int clip = rifle->bulletsLeft;
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
  EXPECT_EQ(rifle->bulletsLeft, clip - 1);
  glm::vec3 cam = camera->transform().position();
  EXPECT_NEAR(glm::distance(target->attackerPos2, cam), 0, 1e-4f);
  // The direction handed on is the look direction plus the pellet's (both straight ahead).
  EXPECT_NEAR(target->attackDir2.z, 2, 1e-3f);
  EXPECT_FALSE(target->explosionCheck);
}

TEST_F(WeaponFireTest, ATargetBeyondTheRangeIsNotHitButTheRoundIsSpent) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->useWeaponKick = false;   // the rig has no camera rig to ease the kick back
  MoveTarget({0, 0.9f, 101.0f});  // its face at 100.5 m
  int clip = rifle->bulletsLeft;
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
  EXPECT_EQ(rifle->bulletsLeft, clip - 1);
  MoveTarget({0, 0.9f, 99.0f});  // face at 98.5 m
  engine.StepSeconds(0.5);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
}

TEST_F(WeaponFireTest, ACharacterWhoseBrainIsDisabledTakesNoDamage) {
  Load();
  Hold(6);
  target->Get<NpcAI>()->SetEnabled(false);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
}

TEST_F(WeaponFireTest, HeldFireEmptiesTheClipAtTheFireRateThenReloadsAutomatically) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  ASSERT_EQ(rifle->bulletsLeft, 30);
  ASSERT_EQ(rifle->ammo, 150);
  rifle->useWeaponKick = false;  // the rig has no camera rig to ease the kicks back
  input->fireHold = true;
  double start = engine.clock().time();
  double lastShot = 0;
  while (rifle->bulletsLeft > 0 && engine.clock().time() < start + 10) {
    engine.StepFrame();
    if (rifle->bulletsLeft == 0) lastShot = engine.clock().time();
  }
  ASSERT_EQ(rifle->bulletsLeft, 0);
  // 30 shots, one per 0.097 s of the schedule: about 2.9 s, never faster.
  EXPECT_GE(lastShot - start, 29 * 0.097 * 0.95);
  EXPECT_LE(lastShot - start, 29 * 0.097 + 0.4);
  EXPECT_FLOAT_EQ(Damage(), 300);
  input->fireHold = false;
  double reloadStart = 0;
  while (!sights->reloading && engine.clock().time() < lastShot + 1) {
    engine.StepFrame();
    if (sights->reloading) reloadStart = engine.clock().time();
  }
  ASSERT_TRUE(sights->reloading);
  EXPECT_GT(reloadStart - lastShot, rifle->fireRate);
  EXPECT_LT(reloadStart - lastShot, rifle->fireRate + 2 * FRAME + 1e-6);
  engine.StepSeconds(1.7);
  EXPECT_EQ(rifle->bulletsLeft, 0) << "the clip fills when the reload ends";
  engine.StepSeconds(0.1);
  EXPECT_FALSE(sights->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 30);
  EXPECT_EQ(rifle->ammo, 120);
}

TEST_F(WeaponFireTest, SlowWeaponsFireOnTheGameClockAtTheirRate) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->fireRate = 0.5f;
  input->fireHold = true;
  engine.StepSeconds(2.0);
  input->fireHold = false;
  // Shots at 0, 0.5, 1.0, 1.5 (and 2.0 at the edge): four or five, never more.
  int fired = 30 - rifle->bulletsLeft;
  EXPECT_GE(fired, 4);
  EXPECT_LE(fired, 5);
  EXPECT_TRUE(rifle->shotClock().audioDisabled);
}

struct WholeClipCase {
  int clip, reserve, clipSize, wantClip, wantReserve;
};

TEST(WeaponReload, WholeClipReloadTakesWhatTheReserveCovers) {
  const WholeClipCase cases[] = {
      {10, 5, 30, 15, 0},   {0, 150, 30, 30, 120}, {29, 0, 30, 29, 0},
      {30, 90, 30, 30, 90}, {0, 30, 30, 30, 0},
  };
  for (const WholeClipCase& c : cases) {
    Loaded got = WholeClipReload(c.clip, c.reserve, c.clipSize);
    EXPECT_EQ(got.clip, c.wantClip) << c.clip << "/" << c.reserve;
    EXPECT_EQ(got.reserve, c.wantReserve) << c.clip << "/" << c.reserve;
  }
}

TEST_F(WeaponFireTest, AReloadRequestTopsUpAPartlyEmptyClip) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 10;
  rifle->ammo = 5;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  EXPECT_TRUE(sights->reloading);
  engine.StepSeconds(1.8);
  EXPECT_EQ(rifle->bulletsLeft, 15);
  EXPECT_EQ(rifle->ammo, 0);
}

TEST_F(WeaponFireTest, AFullClipRefusesAReload) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  input->reloadPress = true;
  engine.StepFrame();
  EXPECT_FALSE(sights->reloading);
  EXPECT_FALSE(rifle->CheckForReload());
}

TEST_F(WeaponFireTest, NoReloadInTheLevelsFirstTwoSeconds) {
  Load({0, 6}, "WeaponRig.json", 0.5);
  WeaponBehaviour* rifle = Held();
  ASSERT_EQ(rifle->weaponNumber, 6);
  rifle->bulletsLeft = 0;
  engine.StepSeconds(0.5);
  EXPECT_FALSE(sights->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 0);
  engine.StepSeconds(1.3);  // past 2 s of the level
  EXPECT_TRUE(sights->reloading);
}

TEST_F(WeaponFireTest, AShotgunReloadsOneShellAtATime) {
  Load();
  WeaponBehaviour* shotgun = Hold(12);
  ASSERT_EQ(shotgun->bulletsToReload, 1);
  shotgun->bulletsLeft = 5;
  int reserve = shotgun->ammo;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  EXPECT_EQ(shotgun->bulletsLeft, 6) << "the first shell goes in at once";
  engine.StepSeconds(shotgun->reloadTime + 0.05);
  EXPECT_EQ(shotgun->bulletsLeft, 7);
  engine.StepSeconds(shotgun->reloadTime);
  EXPECT_EQ(shotgun->bulletsLeft, 8);
  EXPECT_EQ(shotgun->ammo, reserve - 3);
  EXPECT_FALSE(sights->reloading) << "the last shell ends the reload";
}

TEST_F(WeaponFireTest, SprintingCancelsAReloadBeforeItsHalfway) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 10;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  ASSERT_TRUE(sights->reloading);
  engine.StepSeconds(0.5);
  motor->sprintActive = true;
  motor->moving = true;
  engine.StepFrame();
  EXPECT_FALSE(sights->reloading);
  engine.StepSeconds(2);
  EXPECT_EQ(rifle->bulletsLeft, 10);
  EXPECT_EQ(rifle->ammo, 150);
}

TEST_F(WeaponFireTest, SprintingPastAReloadsHalfwayCompletesIt) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 10;
  input->reloadPress = true;
  engine.StepFrame();
  input->reloadPress = false;
  engine.StepSeconds(1.0);
  motor->sprintActive = true;
  motor->moving = true;
  engine.StepFrame();
  EXPECT_FALSE(sights->reloading);
  EXPECT_EQ(rifle->bulletsLeft, 30);
  EXPECT_EQ(rifle->ammo, 130);
}

TEST_F(WeaponFireTest, AWaterSurfaceInFrontStillLetsTheSecondCastHitTheTarget) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  SceneObject& water = engine.CreateObject("Water");
  water.tag = "Water";
  water.SetLayer(4);
  water.transform().SetPosition({0, 0.9f, 20});
  engine::Collider& surface = water.Add<engine::Collider>();
  surface.size = {10, 10, 1};
  surface.SetTrigger(true);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
}

TEST_F(WeaponFireTest, AnObjectiveTriggerInFrontDoesNotStopTheShot) {
  Load();
  Hold(6)->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  SceneObject& zone = engine.CreateObject("ObjectiveZone");
  zone.transform().SetPosition({0, 0.9f, 20});
  engine::Collider& box = zone.Add<engine::Collider>();
  box.size = {10, 10, 1};
  box.SetTrigger(true);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 10);
}

TEST_F(WeaponFireTest, AShotgunsEightPelletsMakeEightDamageCalls) {
  Load();
  WeaponBehaviour* shotgun = Hold(12);
  shotgun->shotSpread = 0.01f;     // every pellet on the target, none into the floor
  shotgun->useWeaponKick = false;  // the rig has no camera rig to ease the kick back
  target->Get<engine::Collider>()->SetSize({4, 4, 1});
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 8.0f * static_cast<float>(shotgun->damage));
  EXPECT_EQ(shotgun->bulletsLeft, 7) << "one shell for eight pellets";
}

TEST_F(WeaponFireTest, AnEmptyClipDoesNotFire) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->bulletsLeft = 0;
  rifle->ammo = 0;
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
  EXPECT_FALSE(sights->reloading);
}

TEST_F(WeaponFireTest, ANewlySelectedWeaponWaitsItsReadyTime) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  weapons->StartRoutine(weapons->SelectWeapon(12, false, false));
  engine.StepSeconds(0.25);  // switched (after 0.2 s) but not ready (0.6 s)
  ASSERT_EQ(Held()->weaponNumber, 12);
  Tap();
  EXPECT_FLOAT_EQ(Damage(), 0);
  (void)rifle;
}

// The spread of one pellet: its direction's sideways part at distance 1 lies within the bound.
struct SpreadCase {
  const char* what;
  bool crouched, aimed, semiMode, recoilIncrease;
  int bulletsJustFired;
  float bound;  // × shotSpread
};

TEST_F(WeaponFireTest, SpreadFollowsStanceAimModeAndBurstLength) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  const SpreadCase cases[] = {
      {"hip", false, false, false, false, 0, 1.0f},
      {"crouched", true, false, false, false, 0, 0.75f},
      {"aimed", false, true, false, false, 0, 1.0f / 3},
      {"semi-automatic aimed", false, true, true, false, 0, 1.0f / 5},
      {"semi-automatic hip", false, false, true, false, 0, 0.5f},
      {"early in a burst", false, false, false, true, 4, 1.2f},
      {"sixth shot of a burst", false, false, false, true, 5, std::pow(2.0f, 0.6f)},
  };
  rifle->shotSpread = 0.1f;
  rifle->shotsBeforeRecoil = 4;
  rifle->aimDirRecoilIncrease = 2;
  for (const SpreadCase& c : cases) {
    motor->crouched = c.crouched;
    player->zoomed = c.aimed;
    rifle->fireModeSelectable = c.semiMode;
    rifle->semiAuto = c.semiMode;
    rifle->useRecoilIncrease = c.recoilIncrease;
    float widest = 0;
    for (int i = 0; i < 400; ++i) {
      rifle->bulletsJustFired = c.bulletsJustFired;
      glm::vec3 local = rifle->transform().DirectionToLocal(rifle->SprayDirection());
      widest = std::max({widest, std::abs(local.x / local.z), std::abs(local.y / local.z)});
    }
    float bound = c.bound * rifle->shotSpread;
    EXPECT_LE(widest, bound * 1.0001f) << c.what;
    EXPECT_GE(widest, bound * 0.9f) << c.what;
  }
}

// A held burst through the fire input: each shot's spread and view climb grow with the shots
// fired before it (4 before the growth starts, its power 1.2 / 2 for the spread and 1.2 / 1.75
// for the climb). The widest pellet over many bursts shows each shot's bound.
TEST_F(WeaponFireTest, EachShotOfAHeldBurstSpreadsAndClimbsByTheShotsBeforeIt) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  SmoothLook& look = camera->object().Add<SmoothLook>();
  rifle->InitializeWeapon();  // it finds the look
  rifle->shotSpread = 0.1f;
  rifle->useRecoilIncrease = true;
  rifle->shotsBeforeRecoil = 4;
  rifle->aimDirRecoilIncrease = 2;
  rifle->viewKickIncrease = 1.75f;
  rifle->useViewClimb = true;
  struct Shot {
    float spread, climb;  // growth factors
  };
  const Shot shots[] = {{1.2f, 1.2f},
                        {1.2f, 1.2f},
                        {1.2f, 1.2f},
                        {1.2f, 1.2f},
                        {1.2f, 1.2f},
                        {std::pow(2.0f, 0.6f), std::pow(2.0f, 1.2f / 1.75f)},
                        {std::pow(3.0f, 0.6f), std::pow(3.0f, 1.2f / 1.75f)}};
  constexpr int SHOTS = 7;
  constexpr int BURSTS = 60;
  // The hip kick of the still rig: kickUp × 1.75, an eighth of it climbs, times growth / 6.
  const float climbPerGrowth = rifle->kickUp * 1.75f * 0.125f * rifle->viewClimbUp / 6;
  float widest[SHOTS] = {};
  for (int burst = 0; burst < BURSTS; ++burst) {
    rifle->bulletsLeft = rifle->bulletsPerClip;
    input->fireHold = true;
    for (int shot = 0; shot < SHOTS;) {
      const int clip = rifle->bulletsLeft;
      const float climbed = look.recoilY;
      engine.StepFrame();
      if (rifle->bulletsLeft == clip) continue;
      // The kick came first: the pellet's frame is the weapon's now.
      glm::vec3 local = rifle->transform().DirectionToLocal(rifle->direction);
      widest[shot] =
          std::max({widest[shot], std::abs(local.x / local.z), std::abs(local.y / local.z)});
      EXPECT_NEAR(look.recoilY - climbed, climbPerGrowth * shots[shot].climb, 1e-4f)
          << "shot " << shot + 1;
      ++shot;
    }
    input->fireHold = false;
    engine.StepSeconds(0.4);  // longer than fireRate + 0.2 s: the next burst starts afresh
    ASSERT_EQ(rifle->bulletsJustFired, 0);
  }
  for (int shot = 0; shot < SHOTS; ++shot) {
    const float bound = shots[shot].spread * rifle->shotSpread;
    EXPECT_LE(widest[shot], bound * 1.0001f) << "shot " << shot + 1;
    EXPECT_GE(widest[shot], bound * 0.9f) << "shot " << shot + 1;
  }
}

// The kick turns the view before the rays: a hip shot leaves along the kicked view, about 2°
// above where the camera looked (a tenth of 1.5 to 2 times kickUp × 1.75, and a little aside).
TEST_F(WeaponFireTest, AHipShotLeavesAlongTheViewItsKickTurned) {
  Load();
  WeaponBehaviour* rifle = Hold(6);
  rifle->shotSpread = 0;
  const glm::vec3 before = camera->transform().forward();
  Tap();
  const glm::vec3 ray = rifle->direction;
  const float degrees = glm::degrees(std::acos(std::min(1.0f, glm::dot(ray, before))));
  EXPECT_GT(degrees, 1.8f);
  EXPECT_LT(degrees, 2.6f);
  EXPECT_GT(ray.y, before.y) << "kicked up";
  EXPECT_NEAR(glm::dot(ray, camera->transform().forward()), 1, 1e-5f) << "along the kicked view";
}

}  // namespace
}  // namespace qm::game::testing
