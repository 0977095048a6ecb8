// The guards of the depot level find the player by sight and by ear, run in, turn and shoot;
// the player behind an unaware guard goes unseen unless sprinting or after a hit.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/VoiceMixer.h"
#include "engine/math/MathUtil.h"
#include "tests/enemies/Level10Fixture.h"

namespace qm::game::testing {
namespace {

// One shot of a guard as the world stood when its gun fired.
struct ShotSeen {
  float distance = 0;  // metres between the guard's and the player's positions
  float angle = 0;     // degrees between the guard's facing and the player, across the floor
};

class GuardSightTest : public Level10Test {
 protected:
  // Steps for the time, noting every shot the guard's gun fires at the player.
  std::vector<ShotSeen> WatchShots(NpcAI& guard, double seconds) {
    std::vector<ShotSeen> shots;
    double lastShot = guard.NPCAttackComponent->shootStartTime;
    for (double t = 0; t < seconds; t += FRAME) {
      engine.StepFrame();
      double shot = guard.NPCAttackComponent->shootStartTime;
      if (shot == lastShot) continue;
      lastShot = shot;
      glm::vec3 to = PlayerAt() - guard.transform().position();
      glm::vec3 facing = guard.transform().forward();
      shots.push_back({glm::length(to), engine::Angle({facing.x, 0, facing.z}, {to.x, 0, to.z})});
    }
    return shots;
  }
};

TEST_F(GuardSightTest, AGuardSeesTheStandingPlayerAheadRunsInStopsWithinRangeAndShoots) {
  NpcAI& guard = Brain("Guard1");
  ASSERT_EQ(guard.factionNum, 2);
  ASSERT_NEAR(Flat(guard.transform().position(), PlayerAt()), 20, 1);
  bool ran = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        ran = ran || AnimState(guard) == 2;
        return guard.targetVisible;
      },
      3));
  EXPECT_EQ(guard.target.get(), gc->fpsPlayer);
  std::vector<ShotSeen> shots = WatchShots(guard, 6);
  ASSERT_FALSE(shots.empty()) << "the guard never fired";
  for (const ShotSeen& shot : shots) {
    EXPECT_LT(shot.distance, guard.shootRange);
    EXPECT_LT(shot.angle, guard.shootAngle);
  }
  EXPECT_LT(PlayerHealth(), 100);
  EXPECT_LT(Flat(guard.transform().position(), PlayerAt()), 15);
}

// Due north the direction to the target has no sideways part: the guard still turns onto it.
TEST_F(GuardSightTest, AGuardTurnsOntoAndShootsAPlayerDueNorth) {
  NpcAI& guard = Brain("Guard2");
  PlaceNpc(guard, {0, 0, 24}, 25);  // out of the corridor, a little off north
  PlacePlayer({0, 1, 34});
  std::vector<ShotSeen> shots = WatchShots(guard, 8);
  ASSERT_FALSE(shots.empty()) << "the guard never fired";
  EXPECT_LT(shots.front().angle, guard.shootAngle);
  EXPECT_LT(PlayerHealth(), 100);
}

// A guard held where it stands (no run) and facing where it faces (a turn reads as under way),
// its limits kept exactly at the player's distance or angle, or just beyond them.
TEST_F(GuardSightTest, AGuardShootsOnlyNearerThanItsShootRangeAndWithinItsShootAngle) {
  struct Case {
    const char* what;
    float rangeBeyond;  // metres past the distance
    float angleBeyond;  // degrees past the angle
    bool shoots;
  };
  for (Case c :
       {Case{"exactly at the range", 0, 1, false}, Case{"inside the range", 0.05f, 1, true},
        Case{"exactly at the angle", 1, 0, false}, Case{"inside the angle", 1, 0.05f, true}}) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    NpcAI& guard = Brain("Guard1");
    guard.runSpeed = 0;
    PlacePlayer({1.5f, 1, -4});  // a few degrees off its facing
    engine.StepSeconds(0.5);
    guard.turning = true;
    bool fired = false;
    double before = guard.NPCAttackComponent->shootStartTime;
    for (double t = 0; t < 5; t += FRAME) {
      // The limits follow the player exactly as the guard measures him.
      glm::vec3 position = guard.transform().position();
      glm::vec3 aim = PlayerAt() + gc->fpsPlayer->transform().up() * guard.targetEyeHeight;
      glm::vec3 toAim = aim - (position + guard.transform().up() * guard.eyeHeight);
      glm::vec3 facing = guard.transform().forward();
      guard.shootRange = glm::distance(position, PlayerAt()) + c.rangeBeyond;
      guard.shootAngle =
          engine::Angle({facing.x, 0, facing.z}, {toAim.x, 0, toAim.z}) + c.angleBeyond;
      engine.StepFrame();
      fired = fired || guard.NPCAttackComponent->shootStartTime != before;
    }
    EXPECT_EQ(fired, c.shoots);
  }
}

TEST_F(GuardSightTest, ThePlayerBehindAnUnawareGuardIsSeenOnlySprintingOrAfterAHit) {
  NpcAI& guard = Brain("Guard2");  // at (0, 14) facing south
  engine.StepSeconds(2.5);         // set going, its first look taken
  guard.target = gc->fpsPlayer;
  struct Case {
    const char* what;
    bool sprint;
    bool hit;
    bool seen;
  };
  for (Case c : {Case{"walking", false, false, false}, Case{"sprinting", true, false, true},
                 Case{"after a hit", false, true, true}}) {
    SCOPED_TRACE(c.what);
    PlacePlayer({0, 1, 30});  // 16 m north of it, behind
    guard.targetVisible = false;
    guard.heardPlayer = false;
    guard.timeout = 0;
    guard.attackedTime = c.hit ? engine.clock().time() : -16;
    stick->sprint = c.sprint;
    stick->moveY = 1;  // on north, away from it
    engine.StepFrames(20);
    guard.CanSeeTarget();
    EXPECT_EQ(guard.targetVisible, c.seen);
    EXPECT_EQ(guard.playerIsBehind, !c.seen);
    stick->moveY = 0;
    stick->sprint = false;
  }
}

TEST_F(GuardSightTest, ANpcHitWithinSixSecondsSeeksTargetsSixTimesFarther) {
  NpcAI& guard = Brain("Patroller");  // an ally some 45 m from the guards
  engine.StepSeconds(1.5);
  EXPECT_FLOAT_EQ(guard.attackRangeAmt, 30);
  EXPECT_EQ(guard.target.get(), nullptr);
  // A blast from nobody: a hit that names no attacker.
  guard.CharacterDamageComponent->ApplyDamage(
      Hit{.amount = 5, .from = guard.transform().position(), .explosion = true});
  engine.StepSeconds(0.4);
  EXPECT_FLOAT_EQ(guard.attackRangeAmt, 180);
  ASSERT_NE(guard.target.get(), nullptr);
  EXPECT_EQ(guard.target->name.substr(0, 5), "Guard");
  engine.StepSeconds(6);
  EXPECT_FLOAT_EQ(guard.attackRangeAmt, 30);
}

TEST_F(GuardSightTest, AnAttackStartsWithOneAlertThenTauntsNoOftenerThanTheTauntDelay) {
  NpcAI& guard = Brain("Guard1");
  guard.alertSnds = {"beep"};
  guard.tauntSnds = {"buttonClick"};
  guard.tauntChance = 1;
  std::vector<double> alerts, taunts;
  std::size_t seen = 0;
  for (double t = 0; t < 10; t += FRAME) {
    engine.StepFrame();
    if (PlayerHealth() < 30) gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints = 100;
    const auto& played = engine.Service<engine::VoiceMixer>().Played();
    for (; seen < played.size(); ++seen) {
      if (played[seen].sourcePath != guard.object().Path()) continue;
      if (played[seen].clip == "beep") alerts.push_back(engine.clock().time());
      if (played[seen].clip == "buttonClick") taunts.push_back(engine.clock().time());
    }
  }
  ASSERT_EQ(alerts.size(), 1u);
  ASSERT_GE(taunts.size(), 2u);
  EXPECT_GT(taunts.front() - alerts.front(), guard.tauntDelay);
  for (std::size_t i = 1; i < taunts.size(); ++i)
    EXPECT_GT(taunts[i] - taunts[i - 1], guard.tauntDelay);
}

// Another soldier's aim point (its eye) right at this one's eye: seen, with no direction.
TEST_F(GuardSightTest, ATargetAtTheEyeIsSeenWithoutALookingDirection) {
  NpcAI& guard = Brain("Guard1");
  NpcAI& other = Brain("Guide");
  engine.StepSeconds(2.5);
  PlaceNpc(other, guard.transform().position(), 0);
  guard.target = &other.object();
  guard.TargetAIComponent = &other;
  guard.targetEyeHeight = other.eyeHeight;
  guard.CanSeeTarget();
  EXPECT_TRUE(guard.targetVisible);
  EXPECT_EQ(guard.targetDirection, glm::vec3(0));
  EXPECT_FALSE(guard.playerIsBehind);
}

TEST_F(GuardSightTest, SightIsNotTestedInTheFirstSecondAfterSpawn) {
  NpcAI& guard = Brain("Guard1");
  engine.StepSeconds(0.5);
  guard.SpawnNPC();
  double spawned = engine.clock().time();
  ASSERT_TRUE(StepUntil([&] { return guard.targetVisible; }, 3));
  EXPECT_GE(engine.clock().time() - spawned, 1.0);
}

TEST_F(GuardSightTest, AShotTakesBetweenSevenTenthsAndOneAndAHalfSeconds) {
  NpcAI& guard = Brain("Guard1");
  guard.shotDuration = 0;
  std::vector<double> lengths;
  double began = -1;
  for (double t = 0; t < 20 && lengths.size() < 6; t += FRAME) {
    engine.StepFrame();
    if (!guard.attackFinished && began < 0) began = engine.clock().time();
    if (guard.attackFinished && began >= 0) {
      lengths.push_back(engine.clock().time() - began);
      began = -1;
    }
    if (PlayerHealth() < 30) gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints = 100;
  }
  ASSERT_GE(lengths.size(), 3u);
  for (double length : lengths) {
    EXPECT_GE(length, 0.7 - 1e-6);
    EXPECT_LE(length, 1.45 + FRAME + 1e-6);
  }
}

}  // namespace
}  // namespace qm::game::testing
