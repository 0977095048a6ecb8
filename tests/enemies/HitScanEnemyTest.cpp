// The hit-scan yard (level 11) played headless: the range trigger wakes the gunmen, they turn
// and shoot along their facing, the player's hits reach them through the session, and grenades
// and flashbangs work on them by distance.
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "enemies/EnemyReturnToPlace.h"
#include "enemies/HidingEnemy.h"
#include "enemies/RunnerEnemy.h"
#include "enemies/StrafingEnemy.h"
#include "session/Globals.h"
#include "tests/enemies/HitScanFixture.h"

namespace qm::game::testing {
namespace {

// The gunman fires fireSpeed seconds after waking and then at that same interval, so 6.5 s hold
// shots at 2, 4 and 6 s, and the next one at 8 s falls outside.
TEST_F(HitScanTest, AStationaryGunmanWokenByTheTriggerTurnsAndHitsEveryTwoSeconds) {
  OnlyShooter("Stationary");
  EnemyBase& gunman = Enemy("Stationary");
  ASSERT_EQ(gunman.fireSpeed, 2);
  ASSERT_EQ(gunman.fireStrength, 10);
  const float before = PlayerHealth();
  WalkIntoRange();
  // The player's reference point is one unit above the ground, so that unit is taken off before
  // measuring to the gunman's feet.
  EXPECT_NEAR(glm::distance(gunman.transform().position(), IN_RANGE - glm::vec3(0, 1, 0)), 20,
              0.01f);
  const double woke = Now();
  std::vector<float> healthAtFlash;
  std::vector<double> flashes;
  SceneObject& flash = Flash("Stationary");
  double flashOn = -1;
  std::vector<double> flashLasted;
  bool was = false;
  // The watcher compares the flash with its state in the previous frame. Switching on records the
  // time and the health in that same frame, which proves that damage and flash come together;
  // switching off records how long it was lit.
  StepWatching(6.5, [&] {
    if (flash.selfShown() && !was) {
      flashes.push_back(Now() - woke);
      healthAtFlash.push_back(PlayerHealth());
      flashOn = Now();
    }
    if (!flash.selfShown() && was) flashLasted.push_back(Now() - flashOn);
    was = flash.selfShown();
  });
  ASSERT_EQ(flashes.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(flashes[i], 2.0 * (i + 1), FRAME_SLACK) << "shot " << i;
    EXPECT_FLOAT_EQ(healthAtFlash[i], before - 10 * (i + 1)) << "shot " << i;
  }
  for (double lasted : flashLasted)
    EXPECT_NEAR(lasted, 0.1, FRAME_SLACK);
  // A z below -0.99 puts the facing within about 8 degrees of straight down the negative z axis,
  // where the player stands.
  const glm::vec3 facing = gunman.transform().forward();
  EXPECT_LT(facing.z, -0.99f) << "it turned to face the player";
}

TEST_F(HitScanTest, AWallBetweenGunmanAndPlayerBlocksShotFlashAndDamage) {
  OnlyShooter("Stationary");
  Wall({0, 1.5f, 15}, {6, 3, 1});
  const float before = PlayerHealth();
  WalkIntoRange();
  // The same 6.5 s give three flashes in the open yard, so an empty list means the wall held back
  // the shots. The target check below rules out a gunman that simply never woke.
  const std::vector<double> flashes = FlashTimes("Stationary", Now(), 6.5);
  EXPECT_TRUE(flashes.empty());
  EXPECT_FLOAT_EQ(PlayerHealth(), before);
  EXPECT_NE(Enemy("Stationary").target.get(), nullptr) << "it still noticed the player";
}

TEST_F(HitScanTest, ThreeHitsOfFortyKillAHundredHitPointGunmanOnceAndPushItsRagdoll) {
  EnemyBase& gunman = Enemy("Stationary");
  ASSERT_TRUE(gunman.hasRagdoll);
  SceneObject& chest = Part("Stationary", "Chest");
  const glm::vec3 direction{0, 0, 1};
  // Hit points go 100, 60, 20 and then -20. The kill is counted on the hit that takes them to zero
  // or below, and the total is not clamped.
  gc->hitEnemy(40, &chest, direction);
  gc->hitEnemy(40, &chest, direction);
  EXPECT_EQ(gunman.HP, 20);
  EXPECT_FALSE(gunman.isDead);
  EXPECT_EQ(level->enemiesKilled, 0);
  gc->hitEnemy(40, &chest, direction);
  EXPECT_TRUE(gunman.isDead);
  EXPECT_EQ(level->enemiesKilled, 1);
  auto* body = chest.Get<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->kinematic);
  // An impulse of 5 × direction on a 10 kg part: 0.5 m/s along the shot.
  EXPECT_NEAR(body->velocity().z, 0.5f, 0.05f);

  // The gunman is dead from here on. Two more hits must leave the hit points at -20 and the kill
  // count at 1, so damage to a corpse is dropped before any counting.
  const int headShots = gc->headShots;
  gc->hitEnemy(40, &Part("Stationary", "Head"), direction);
  gc->hitEnemy(40, &chest, direction);
  EXPECT_EQ(gunman.HP, -20);
  EXPECT_EQ(level->enemiesKilled, 1);
  EXPECT_EQ(gc->headShots, headShots) << "a corpse pays no head shot";
}

TEST_F(HitScanTest, AHeadHitOnALiveGunmanCountsAHeadShotButNoHeadShotKill) {
  // The starting value is read instead of assumed. The hit takes 10 and the gunman survives, which
  // is why the head shot counter rises while the counter of head shot kills stays at 0.
  const int start = Enemy("Hider").HP;
  gc->hitEnemy(10, &Part("Hider", "Head"), {0, 0, 1});
  EXPECT_EQ(gc->headShots, 1);
  EXPECT_EQ(level->headShotKill, 0);
  EXPECT_EQ(Enemy("Hider").HP, start - 10);
}

TEST_F(HitScanTest, AHitThatLeavesHitPointsChangesOnlyHitPoints) {
  level->isSaperatelyTriggered = true;  // the hit must not wake the level here
  EnemyBase& gunman = Enemy("Hider");
  const int start = gunman.HP;
  gc->hitEnemy(30, &Part("Hider", "Chest"), {0, 0, 1});
  // Three seconds give a delayed reaction time to appear before the gunman is checked to be still
  // unaware.
  engine.StepSeconds(3);
  EXPECT_EQ(gunman.HP, start - 30);
  EXPECT_EQ(gunman.target.get(), nullptr) << "still unaware";
  EXPECT_TRUE(gunman.animator->IsInState("IdleUnAware"));
}

TEST_F(HitScanTest, GrenadeDamageFollowsTheDistance) {
  struct Case {
    float distance;
    int damage;
  };
  // These rows fit |1200 / distance - 120|: at 5 that is 240 - 120 = 120, at 10 it is 0, and at 20
  // it is |60 - 120| = 60. Damage therefore rises again beyond 10 units, and a change that clamps
  // it at 0 there breaks the last three rows.
  const Case cases[] = {{10, 0},   {5, 120}, {6, 80},  {3, 280},
                        {1, 1080}, {15, 40}, {20, 60}, {100, 108}};
  for (const Case& c : cases)
    EXPECT_EQ(EnemyBase::GrenadeDamage(c.distance), c.damage) << c.distance;
  // Zero, negative zero and NaN have no usable quotient, and converting such a result to int is
  // undefined in C++, so they must yield the largest int. A distance of 0.001 counts as point
  // blank as well, although the formula would give about 1.2 million.
  for (float pointBlank : {0.0f, 0.001f, -0.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_EQ(EnemyBase::GrenadeDamage(pointBlank), std::numeric_limits<int>::max()) << pointBlank;
  // At infinity the quotient vanishes and the constant 120 is left.
  EXPECT_EQ(EnemyBase::GrenadeDamage(std::numeric_limits<float>::infinity()), 120);
}

TEST_F(HitScanTest, AGrenadeAtTheGunmansFeetKillsItAndOneThatLeavesHitPointsDoesNothing) {
  EnemyBase& far = Enemy("Hider");
  far.HP = 100;
  // The first argument is 0 and the gunman still loses 80, so the loss comes from the distance of
  // 6 to the given position.
  far.hitByGrenade(0, far.transform().position() + glm::vec3(6, 0, 0));  // 80 of 100
  engine.StepSeconds(1);
  EXPECT_EQ(far.HP, 20);
  EXPECT_FALSE(far.isDead);
  EXPECT_TRUE(far.animator->IsInState("IdleUnAware"));

  EnemyBase& near = Enemy("Stationary");
  near.hitByGrenade(0, near.transform().position());
  EXPECT_TRUE(near.isDead);
  // A grenade kill leaves exactly 0 hit points, unlike a bullet kill, which can leave a negative
  // number. Subtracting the point-blank damage would give a huge negative value here.
  EXPECT_EQ(near.HP, 0);
  EXPECT_EQ(level->enemiesKilled, 1);
  EXPECT_TRUE(near.animator->rootMotion);
  EXPECT_TRUE(near.animator->enabled()) << "no ragdoll on a grenade death";
  // The death animation is one of two, so the test gives the animator half a second to enter a
  // state and accepts either.
  engine.StepSeconds(0.5);
  EXPECT_TRUE(near.animator->IsInState("DieByGrenade1") ||
              near.animator->IsInState("DieByGrenade2"));
  near.hitByGrenade(0, near.transform().position());
  EXPECT_EQ(level->enemiesKilled, 1);
}

TEST_F(HitScanTest, AFlashbangBlindsForLongerTheCloserItWent) {
  struct Case {
    float distance;
    float seconds;
  };
  // Below 7 units the time stays at 10 s, at 7 it has already dropped to 9, and far away it never
  // goes under 2. The second argument is the level number.
  for (const Case& c : {Case{3, 10}, Case{6.9f, 10}, Case{7, 9}, Case{10.5f, 6}, Case{13.9f, 3},
                        Case{20, 2}, Case{1e9f, 2}})
    EXPECT_EQ(EnemyBase::FlashSeconds(c.distance, 11), c.seconds) << c.distance;
  // For level 5 the distance does not matter: 20 units give 2 s in level 11 but 10 s here.
  EXPECT_EQ(EnemyBase::FlashSeconds(20, 5), 10);
}

TEST_F(HitScanTest, AFlashedGunmanRecoversAfterItsDurationAndASecondFlashDoesNotExtendIt) {
  OnlyShooter("Stationary");
  EnemyBase& gunman = Enemy("Stationary");
  const glm::vec3 at = gunman.transform().position();
  const double first = Now();
  gunman.hitByFlash(at + glm::vec3(3, 0, 0));  // 10 s
  EXPECT_TRUE(gunman.isFlashed);
  EXPECT_EQ(gunman.flashDuration, 10);
  engine.StepSeconds(5);
  // The first flash ends at 10 s and this one, thrown at 5 s, would end at 15 s. Recovery has to
  // come at 10 s and cancel the calls still waiting, so the later step to about 15.5 s finds
  // nothing left to run.
  gunman.hitByFlash(at + glm::vec3(3, 0, 0));  // would last until 15 s
  ASSERT_TRUE(StepUntil([&] { return !gunman.isFlashed; }, 6));
  EXPECT_NEAR(Now() - first, 10, FRAME_SLACK);
  engine.StepSeconds(5.5);
  EXPECT_FALSE(gunman.isFlashed) << "the first recovery cancelled the second flash's calls";
  EXPECT_FALSE(gunman.IsCallPending());
}

TEST_F(HitScanTest, AnUnawareGunmanFlashedForTwoSecondsAimsAtThePlayerAndFiresAfter) {
  OnlyShooter("Stationary");
  PlacePlayer({0, 1, 2});  // short of the trigger: the level stays asleep
  EnemyBase& gunman = Enemy("Stationary");
  const float before = PlayerHealth();
  const double start = Now();
  gunman.hitByFlash(gunman.transform().position() + glm::vec3(20, 0, 0));  // 2 s
  EXPECT_TRUE(StepUntil([&] { return !gunman.isFlashed; }, 2.2));
  EXPECT_NEAR(Now() - start, 2, FRAME_SLACK);
  // The level was never woken, so the target must have been set by the recovery itself.
  EXPECT_NE(gunman.target.get(), nullptr);
  // Counting starts at the recovery. With a fireSpeed of 2 the window of 2.2 s has room for one
  // shot, and firing straight away would show up as a wrong time.
  const std::vector<double> flashes = FlashTimes("Stationary", Now(), 2.2);
  ASSERT_EQ(flashes.size(), 1u) << "it fires fireSpeed after recovering";
  EXPECT_NEAR(flashes[0], 2, FRAME_SLACK);
  EXPECT_LT(PlayerHealth(), before);
  EXPECT_FALSE(level->allEnemiesActive);
}

TEST_F(HitScanTest, InLevelFiveEveryFlashLastsTenSeconds) {
  // This global outlives the test, so it is put back at the end. The check in between is an
  // EXPECT, which does not return early on failure and so cannot skip the restore.
  Globals::currentLevelNumber = 5;
  EnemyBase& gunman = Enemy("Hider");
  gunman.hitByFlash(gunman.transform().position() + glm::vec3(20, 0, 0));
  EXPECT_EQ(gunman.flashDuration, 10);
  Globals::currentLevelNumber = YARD_LEVEL;
}

TEST_F(HitScanTest, AHiderFiresOneSecondAfterStandingUp) {
  OnlyShooter("Hider");
  auto& hider = *Find("Hider")->Get<HidingEnemy>();
  WalkIntoRange();
  engine::Animator& anim = *Enemy("Hider").animator;
  EXPECT_TRUE(anim.GetBool("crouch"));
  // The cleared crouch flag marks the moment of standing up. The wait is capped just above the
  // longest hiding time, and the shot is timed from that moment instead of from the wake-up.
  ASSERT_TRUE(StepUntil([&] { return !anim.GetBool("crouch"); }, hider.hideTimeMax + 0.1));
  const std::vector<double> flashes = FlashTimes("Hider", Now(), 1.2);
  ASSERT_FALSE(flashes.empty());
  EXPECT_NEAR(flashes[0], 1, FRAME_SLACK);
}

TEST_F(HitScanTest, ARunnerRunsStartThenPointOneThenTwoThenBackAtFourUnitsASecondFacingItsWay) {
  OnlyShooter("Runner");
  auto& runner = *Find("Runner")->Get<RunnerEnemy>();
  ASSERT_EQ(runner.moveToPoints.size(), 3u);
  const glm::vec3 start = runner.transform().position();
  EXPECT_EQ(runner.moveToPoints[0], start);
  WalkIntoRange();
  engine::Animator& anim = *Enemy("Runner").animator;
  std::vector<int> arrivals;
  std::vector<float> speeds;
  bool turnedWhileRunning = false;
  glm::quat runFacing{};
  bool wasRunning = false;
  glm::vec3 last = runner.transform().position();
  // Samples each frame and treats changes of the Run flag as departures and arrivals. A speed
  // needs two running frames in a row, so frames spent standing do not enter the list, and the
  // facing saved at departure is compared from the second running frame on.
  StepWatching(20, [&] {
    const bool running = anim.GetBool("Run");
    const glm::vec3 now = runner.transform().position();
    if (running && wasRunning) {
      speeds.push_back(glm::distance(now, last) / static_cast<float>(FRAME));
      // A quaternion dot product of 0.9999 corresponds to a turn of about 1.6 degrees, so rounding
      // passes but a visible turn does not.
      if (glm::dot(runFacing, runner.transform().rotation()) < 0.9999f) turnedWhileRunning = true;
    }
    if (running && !wasRunning) runFacing = runner.transform().rotation();
    if (!running && wasRunning) arrivals.push_back(runner.currentPointIndex);
    wasRunning = running;
    last = now;
  });
  ASSERT_GE(arrivals.size(), 4u);
  // An arrival is recorded as the index held when the run ends. Point 0 is the starting place, so
  // 1, 2, 0, 1 is one full round and the beginning of the next.
  EXPECT_EQ(arrivals[0], 1);
  EXPECT_EQ(arrivals[1], 2);
  EXPECT_EQ(arrivals[2], 0);
  EXPECT_EQ(arrivals[3], 1);
  EXPECT_FALSE(turnedWhileRunning);
  ASSERT_FALSE(speeds.empty());
  // The peak is compared, not the average, so a shorter last step into a point does not lower the
  // result.
  float fastest = 0;
  for (float s : speeds)
    fastest = std::max(fastest, s);
  EXPECT_NEAR(fastest, RunnerEnemy::RUN_SPEED, 0.05f);
}

TEST_F(HitScanTest, ARunnerThatStopsAtTheLastPointStaysThereFiring) {
  OnlyShooter("Runner");
  Enemy("Runner").fireSpeed = 2;
  auto& runner = *Find("Runner")->Get<RunnerEnemy>();
  runner.stopAtLast = true;
  const glm::vec3 last = runner.moveToPoints.back();
  WalkIntoRange();
  ASSERT_TRUE(
      StepUntil([&] { return glm::distance(runner.transform().position(), last) < 0.11f; }, 12));
  // At one shot every 2 s the 12 s window has room for about six, so at least four shows steady
  // fire with some slack. The routine count of 0 below shows that the run has ended and is not
  // merely pausing.
  const std::vector<double> flashes = FlashTimes("Runner", Now(), 12);
  EXPECT_LT(glm::distance(runner.transform().position(), last), 0.11f);
  EXPECT_GE(flashes.size(), 4u) << "it keeps firing from the last point";
  EXPECT_EQ(runner.RunningRoutineCount(), 0);
}

TEST_F(HitScanTest, ARunnerWithNoPointsFiresInPlace) {
  OnlyShooter("Runner");
  Enemy("Runner").fireSpeed = 2;
  auto& runner = *Find("Runner")->Get<RunnerEnemy>();
  // An empty list must not be indexed. The runner then acts as a stationary gunman, with shots at
  // 2 and 4 s inside the 4.5 s window.
  runner.moveToPoints.clear();
  const glm::vec3 start = runner.transform().position();
  WalkIntoRange();
  const std::vector<double> flashes = FlashTimes("Runner", Now(), 4.5);
  EXPECT_EQ(runner.transform().position(), start);
  EXPECT_EQ(flashes.size(), 2u);
}

TEST_F(HitScanTest, AStraferTurnsBackNearItsFarEndAndSwapsItsWalk) {
  OnlyShooter("Strafer");
  auto& strafer = *Find("Strafer")->Get<StrafingEnemy>();
  // A 30 s leg outlasts the 10 s wait below, so the turn has to come from the distance to the end
  // point and not from the strafing timer.
  strafer.strafIntervalMin = strafer.strafIntervalMax = 30;  // one long leg
  const glm::vec3 start = strafer.transform().position();
  const glm::vec3 end = strafer.maxMoveToPos;
  WalkIntoRange();
  engine::Animator& anim = *Enemy("Strafer").animator;
  ASSERT_TRUE(StepUntil([&] { return strafer.canMove; }, 1));
  const bool firstRight = strafer.isMoveRight;
  float closest = 1e9f;
  ASSERT_TRUE(StepUntil(
      [&] {
        // The distance is sampled before the target is tested, so the frame in which the strafer
        // turns is included in the minimum.
        closest = std::min(closest, glm::distance(strafer.transform().position(), end));
        return strafer.targetPos == start;
      },
      10));
  EXPECT_LE(closest, StrafingEnemy::TURN_BACK_DISTANCE);
  EXPECT_GT(closest, 0.1f) << "it turned within 0.2, not at the end itself";
  EXPECT_NE(strafer.isMoveRight, firstRight);
  EXPECT_EQ(anim.GetBool("walkRightWhileAiming"), strafer.isMoveRight);
  EXPECT_EQ(anim.GetBool("walkLeftWhileAiming"), !strafer.isMoveRight);
}

TEST_F(HitScanTest, AStraferFlashedWhileStandingFiresInPlaceAfterAndNeverStrafesAgain) {
  OnlyShooter("Strafer");
  auto& strafer = *Find("Strafer")->Get<StrafingEnemy>();
  EnemyBase& gunman = Enemy("Strafer");
  gunman.fireSpeed = 2;
  WalkIntoRange();
  // Waiting for canMove to be set and then cleared lands the flash in a standing phase. Testing
  // just for false could match the time before the first leg.
  ASSERT_TRUE(StepUntil([&] { return strafer.canMove; }, 1));
  ASSERT_TRUE(StepUntil([&] { return !strafer.canMove; }, strafer.strafIntervalMax + 0.1));
  gunman.hitByFlash(gunman.transform().position() + glm::vec3(20, 0, 0));  // 2 s
  ASSERT_TRUE(StepUntil([&] { return !gunman.isFlashed; }, 2.2));
  const glm::vec3 standing = strafer.transform().position();
  const std::vector<double> flashes = FlashTimes("Strafer", Now(), 8.5);
  // Shots at 2, 4, 6 and 8 s after recovery fit into 8.5 s. The unchanged position shows that
  // strafing did not resume between them.
  EXPECT_EQ(flashes.size(), 4u);
  EXPECT_EQ(strafer.transform().position(), standing);
  EXPECT_FALSE(strafer.canMove);
}

TEST_F(HitScanTest, AStandaloneGunmanStopsToFireOneAndAHalfToTwoSecondsAfterNoticing) {
  OnlyShooter("Standalone");
  EnemyController& gunman = Standalone();
  ASSERT_NE(gunman.enemyMovement.get(), nullptr);
  WalkIntoRange();
  const double noticed = Now();
  // The stop itself is not visible directly, so the scheduled fireAtPlayer call stands for it. The
  // delay varies between 1.5 and 2 s, hence a range check here and an exact time for the shot that
  // follows.
  ASSERT_TRUE(StepUntil([&] { return gunman.IsCallPending("fireAtPlayer"); }, 2.1));
  const double stop = Now() - noticed;
  EXPECT_GE(stop, 1.5 - FRAME_SLACK);
  EXPECT_LE(stop, 2 + FRAME_SLACK);
  const std::vector<double> flashes = FlashTimes("Standalone", Now(), 0.4);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_NEAR(flashes[0], EnemyController::STOP_FIRST_SHOT, FRAME_SLACK);
}

TEST_F(HitScanTest, AStandaloneGunmanThatCannotMoveFiresFirstAfterItsFireSpeed) {
  OnlyShooter("Standalone");
  EnemyController& gunman = Standalone();
  gunman.cantMove = true;
  const glm::vec3 start = gunman.transform().position();
  WalkIntoRange();
  // With cantMove set there is no walk to stop, so the first shot comes a full fireSpeed after the
  // wake-up instead of STOP_FIRST_SHOT after a halt.
  const std::vector<double> flashes = FlashTimes("Standalone", Now(), gunman.fireSpeed + 0.2);
  ASSERT_EQ(flashes.size(), 1u);
  EXPECT_NEAR(flashes[0], gunman.fireSpeed, FRAME_SLACK);
  EXPECT_EQ(gunman.transform().position(), start);
}

TEST_F(HitScanTest, AStandaloneGunmanAboveGroundShowsItsShotOnAWallWithoutHurting) {
  struct Case {
    bool aboveGround;
    bool flashes;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.aboveGround);
    // Each case gets a fresh level. The first TearDown ends the scene the framework set up, and
    // the framework's own TearDown ends the last one, so the calls stay paired. References into
    // the scene must be taken after SetUp.
    TearDown();
    SetUp();
    OnlyShooter("Standalone");
    EnemyController& gunman = Standalone();
    gunman.cantMove = true;
    gunman.isAboveGround = c.aboveGround;
    const float x = gunman.transform().position().x;
    Wall({x, 1.5f, 20}, {4, 3, 1});
    const float before = PlayerHealth();
    // The player stands at the gunman's x, with the wall at z 20 between them, and the range call
    // is made directly in place of walking into the trigger.
    PlacePlayer({x, 1, 5});
    level->playerEnterInRange(gc->fpsPlayer.get());
    const std::vector<double> flashes = FlashTimes("Standalone", Now(), gunman.fireSpeed + 0.5);
    EXPECT_EQ(!flashes.empty(), c.flashes);
    EXPECT_FLOAT_EQ(PlayerHealth(), before);
  }
}

TEST_F(HitScanTest, AFlashDuringAStandaloneRunDoesNotStopItButDeathDoes) {
  OnlyShooter("Standalone");
  EnemyController& gunman = Standalone();
  SceneObject& body = gunman.object();
  auto& run = body.Add<EnemyRunToPoints>();
  const glm::vec3 start = body.transform().position();
  // The path is 12 units long, which takes 4 s at 3 m/s. The run is therefore still going at the 2
  // s check, and after the kill a further second would have carried it on to 9 units, so standing
  // still can only come from the death.
  run.moveToPoints = {start, start + glm::vec3(0, 0, -12)};
  gunman.enemyRunning = &run;
  gunman.enemyMovement = nullptr;
  WalkIntoRange();
  EXPECT_TRUE(gunman.isRunning);
  engine.StepSeconds(1);
  gunman.hitByFlash(body.transform().position());
  engine.StepSeconds(1);
  EXPECT_TRUE(gunman.isRunning);
  EXPECT_NEAR(glm::distance(body.transform().position(), start), 6, 0.1f) << "3 m/s for 2 s";
  gc->hitEnemy(1000, &Part("Standalone", "Chest"), {0, 0, 1});
  const glm::vec3 fell = body.transform().position();
  engine.StepSeconds(1);
  EXPECT_EQ(body.transform().position(), fell);
  EXPECT_FALSE(gunman.isRunning);
  EXPECT_EQ(level->enemiesKilled, 1);
}

TEST_F(HitScanTest, ASecondWakeUpWhileAimingDoesNotDoubleTheRateOfFire) {
  OnlyShooter("Stationary");
  WalkIntoRange();
  // The repeated wake-up arrives while the first shot is already scheduled. The 4.5 s window must
  // still hold just the shots at 2 and 4 s.
  level->playerEnterInRange(gc->fpsPlayer.get());
  const std::vector<double> flashes = FlashTimes("Stationary", Now(), 4.5);
  EXPECT_EQ(flashes.size(), 2u);
}

TEST_F(HitScanTest, EveryGunmanOfTheLevelIsListedForTheRangeTrigger) {
  EXPECT_EQ(level->enemies.size(), 5u);
  WalkIntoRange();
  for (const Ref<EnemyBase>& enemy : level->enemies) {
    // Stops the test on an empty reference, since the next line reads through it.
    ASSERT_TRUE(enemy);
    EXPECT_NE(enemy->target.get(), nullptr) << enemy->object().Path();
  }
}

TEST_F(HitScanTest, AMuzzleFlashSwitchedOnAgainWhileOnStillGoesOffATenthAfterTheFirst) {
  SceneObject& flash = Flash("Stationary");
  flash.SetShown(true);
  const double on = Now();
  engine.StepSeconds(0.05);
  // Showing the flash again at 0.05 s must not restart its timer: it goes dark at 0.1 s, not at
  // 0.15 s.
  flash.SetShown(true);
  ASSERT_TRUE(StepUntil([&] { return !flash.selfShown(); }, 0.5));
  EXPECT_NEAR(Now() - on, 0.1, FRAME_SLACK);
}

TEST_F(HitScanTest, AStandaloneGunmanSentToAPlaceWalksThereAndThenFiresInPlace) {
  OnlyShooter("Standalone");
  EnemyController& gunman = Standalone();
  gunman.enemyMovement = nullptr;
  auto& walk = gunman.object().Add<EnemyReturnToPlace>();
  const glm::vec3 place = gunman.transform().position() + glm::vec3(-2, 0, 0);
  walk.positionToTake = place;
  walk.movementSpeed = 2;
  walk.startWaitTime = 0.5f;
  WalkIntoRange();
  gunman.CancelCalls("fireAtPlayer");  // only the walk's end starts the fire here
  // The timeline is 0.5 s of waiting and then 2 units at speed 2, so arrival is due at about 1.5
  // s. The checks fall at 0.4 s, before the walk, and at 0.7 s, during it, when no shot may be
  // scheduled yet.
  walk.StartRoutine(walk.moveToTargetPosition());
  engine.StepSeconds(0.4);
  EXPECT_EQ(gunman.transform().position(), place + glm::vec3(2, 0, 0)) << "still waiting";
  engine.StepSeconds(0.3);
  EXPECT_TRUE(gunman.animator->GetBool("walkLeftWhileAiming"));
  EXPECT_FALSE(gunman.IsCallPending("fireAtPlayer"));
  ASSERT_TRUE(StepUntil([&] { return gunman.IsCallPending("fireAtPlayer"); }, 2));
  // The walk ends within ARRIVE_DISTANCE of the place instead of exactly on it, so an equality
  // check would be too strict.
  EXPECT_LE(glm::distance(gunman.transform().position(), place),
            EnemyReturnToPlace::ARRIVE_DISTANCE);
  EXPECT_FALSE(gunman.animator->GetBool("walkLeftWhileAiming"));
}

}  // namespace
}  // namespace qm::game::testing
