// The tactical squad's depot (campaign level 13) played headless: the attack cycles of a
// tactical soldier, its cover runs, leaning out of cover, the cover-then-attack loop, the
// expert's walk between its move-and-fire points, the reloads, and lists shorter than the
// routines read. Each test leaves one soldier in play; its wait ranges are [2, 3], so every wait
// drawn from them is 2 s.
#include <glm/geometric.hpp>

#include "tests/enemies/SquadLevelFixture.h"

namespace qm::game::testing {
namespace {

// What a soldier shows over a stretch of frames, run together: its state, fire and crouch.
struct Segment {
  Behave behave;
  bool shoot;
  bool crouch;
  double seconds;  // how long it lasted; below 0 in an expectation: any length
};

// Uses the enumerator's value as an index into the name table, so that table has to follow the
// order of Behave. ExpectTimeline prints each segment it compares through this operator.
std::ostream& operator<<(std::ostream& out, const Segment& s) {
  return out << FieldEnumNames(Behave{})[static_cast<std::size_t>(s.behave)]
             << (s.shoot ? " firing" : " holding") << (s.crouch ? " crouched " : " upright ")
             << s.seconds << " s";
}

// The tests share one order: Alone loads the level and sets the waits, the test then changes the
// soldier's fields, ReleaseDebugAlert starts the behaviour, and Timeline or StepUntil watches it.
// Fields set before Alone would need a soldier that is not there yet, and waits set earlier would
// be overwritten by it.
class TacticalLevelTest : public SquadLevelTest {
 protected:
  // A poll notices an arrival within its 0.2 s step; a state and its fire settle over a frame.
  static constexpr double TOLERANCE = 0.2 + 2 * FRAME;

  TacticalLevelTest() { levelNumber = 13; }

  // The HUD up and only the named soldier left in play, every drawn wait 2 s.
  EnemySoldierAI& Alone(std::string_view name) {
    Begin();
    for (const char* other : {"Tactical1", "Tactical2", "Expert"})
      if (other != name) SendAway(other);
    EnemySoldierAI& soldier = Soldier(name);
    soldier.AttackDelay = soldier.CoverDelay = soldier.FireTime = {2, 3};
    // A pool large enough that hits taken over the long stretches of fire do not use it up, which
    // would change the scene halfway through a test.
    gc->fpsPlayer->Get<PlayerCharacter>()->hitPoints = 100000;
    return soldier;
  }
  // The soldier's state after each frame for that long, stretches of two frames or less (a
  // state waiting for the next frame's fire request) folded into their neighbours.
  std::vector<Segment> Timeline(const EnemySoldierAI& soldier, double seconds) {
    // First pass: equal neighbouring frames become one run with a frame count. Seconds are worked
    // out only in the second pass, so the test for short runs compares whole frames.
    std::vector<std::pair<Segment, int>> runs;
    for (double t = 0; t < seconds; t += FRAME) {
      engine.StepFrame();
      const Segment now{soldier.CurrentBehave, Bool(soldier, "IsShoot"), Bool(soldier, "isCrouch"),
                        0};
      if (!runs.empty() && runs.back().first.behave == now.behave &&
          runs.back().first.shoot == now.shoot && runs.back().first.crouch == now.crouch)
        ++runs.back().second;
      else
        runs.push_back({now, 1});
    }
    std::vector<Segment> out;
    for (const auto& [segment, frames] : runs) {
      // A short run is dropped and its frames are added to neither neighbour. With runs of 60
      // frames A, 1 frame B and 30 frames A, the result is one A of 90 frames, one frame less than
      // really passed. TOLERANCE leaves room for such losses.
      if (frames <= 2) continue;
      // Once a short run is dropped, the runs on either side of it can be alike. Unless they were
      // joined here, the extra entry would shift every later index that ExpectTimeline compares.
      if (!out.empty() && out.back().behave == segment.behave &&
          out.back().shoot == segment.shoot && out.back().crouch == segment.crouch) {
        out.back().seconds += frames * FRAME;
        continue;
      }
      out.push_back(segment);
      out.back().seconds = frames * FRAME;
    }
    return out;
  }
  static void ExpectTimeline(const std::vector<Segment>& seen,
                             const std::vector<Segment>& expected) {
    // Only the start of the timeline is compared, so further segments may follow, the last of them
    // cut off by the end of the sampling. The assertion also guards seen[i] below; when it fails
    // it leaves this helper, not the test that called it.
    ASSERT_GE(seen.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << "segment " << i << ": " << seen[i]);
      EXPECT_EQ(seen[i].behave, expected[i].behave);
      EXPECT_EQ(seen[i].shoot, expected[i].shoot);
      EXPECT_EQ(seen[i].crouch, expected[i].crouch);
      if (expected[i].seconds >= 0) {
        EXPECT_NEAR(seen[i].seconds, expected[i].seconds, TOLERANCE);
      }
    }
  }
  // Reload animations started so far on the soldier (layer 3 entering its reload).
  struct ReloadCounter : engine::Component {
    // Counts starts, not frames: it keeps last frame's answer and reacts only when the reload
    // state appears. Two reloads with no frame between them would therefore count as one.
    QM_COMPONENT(ReloadCounter, engine::Component)
   public:
    static constexpr int FRAME_PRIORITY = 1000;
    Ref<EnemySoldierAI> soldier;
    int reloads = 0;
    double lastStart = -1;  // scaled seconds
    bool wasReloading = false;

   protected:
    void OnLateFrame() override {
      if (!soldier || !soldier->Anim) return;
      // During a cross-fade the reload is the next state while the old one is still current.
      // Checking both catches the start at the first frame of the blend, and keeps the flag up
      // until the reload has left both.
      const bool reloading =
          soldier->Anim->CurrentState(EnemySoldierAI::RELOAD_LAYER).Is("Rifle_Reload_2") ||
          soldier->Anim->NextState(EnemySoldierAI::RELOAD_LAYER).Is("Rifle_Reload_2");
      if (reloading && !wasReloading) {
        ++reloads;
        lastStart = clock().time();
      }
      wasReloading = reloading;
    }
  };
  // Each call adds another counter to the level's object, where it stays. A caller that is
  // finished with one clears its soldier, which makes OnLateFrame return at once.
  ReloadCounter& CountReloads(EnemySoldierAI& soldier) {
    ReloadCounter& counter = level->object().Add<ReloadCounter>();
    counter.soldier = &soldier;
    return counter;
  }
  glm::vec3 At(std::string_view point) { return Find(point)->transform().position(); }
};

using enum Behave;

// The pattern {1, 0} gives the two cycles different endings: 1 attacks again in place, 0 runs to
// cover. The third cycle finds no alert point left and only pauses.
TEST_F(TacticalLevelTest, TheAttackCyclesFireFromEachAlertPointInPlaceOrFromCoverByThePattern) {
  EnemySoldierAI& soldier = Alone("Tactical1");
  soldier.PingPong = false;
  // With fire allowed on the run, the run and the fire on arrival would show the same state, fire
  // and stance, and Timeline would join them into one segment of unknown length.
  soldier.isFireWhileRunning = false;
  soldier.AlertTime = 1;
  soldier.Hide_And_Fire = {1, 0};
  soldier.Up_Down = {1};
  ASSERT_EQ(soldier.AlertPoints.size(), 2u);
  ASSERT_EQ(soldier.CoverPoints.size(), 1u);
  ReleaseDebugAlert();
  // The segments of known length add up to 18.5 s, which leaves 11.5 s of the 30 for the three
  // runs whose length is not checked.
  const std::vector<Segment> seen = Timeline(soldier, 30);
  ExpectTimeline(seen, {
                           {AIMING_RANDOM, false, false, 1},   // the reaction time
                           {TacticalShoot, false, false, -1},  // the run to point 1, fire held
                           {TacticalShoot, true, false, 2.5},  // arrived: 0.5 s, then FireTime
                           {Select, false, true, 2},           // fire in place: AttackDelay down
                           {TacticalShoot, true, false, 2.5},  // up, 0.5 s, then FireTime
                           {Select, false, true, 2},           // F: AttackDelay again
                           {TacticalShoot, false, false, -1},  // cycle 2: the run to point 2
                           {TacticalShoot, true, false, 2.5},
                           {TacticalMove, false, false, -1},  // hide: the run to cover
                           {TacticalMove, false, true, 4},    // CoverDelay, then F's repeat
                           {Select, false, true, 2},  // cycle 3: every point attacked, a pause
                       });
  EXPECT_LT(glm::distance(soldier.transform().position(), At("CoverPoint1")), 0.6f)
      << "cycle 3 runs to no alert point";
  EXPECT_FALSE(soldier.WaitForCoverDelay);
  EXPECT_TRUE(soldier.canCrouch);
  EXPECT_EQ(soldier.RunningRoutineCount(), 1);
}

TEST_F(TacticalLevelTest, OnStartGoCoverHidesFirstCrouchedAndNeverRunsToAnAlertPointAfter) {
  EnemySoldierAI& soldier = Alone("Tactical2");
  soldier.OnStartGoCover = true;
  soldier.Hide_And_Fire = {1};
  const glm::vec3 cover = At("CoverPoint2");
  ReleaseDebugAlert();
  bool everToAnAlertPoint = false;
  // The predicate also records the destination at each frame, because a run to an alert point that
  // was issued and soon replaced would not show in the final state.
  ASSERT_TRUE(StepUntil(
      [&] {
        for (const Ref<SceneObject>& point : soldier.AlertPoints)
          everToAnAlertPoint = everToAnAlertPoint ||
                               soldier.navAgent->destination() == point->transform().position();
        // Arrived does not tell which run has ended, so the state has to be the cover run as well.
        return soldier.CurrentBehave == TacticalMove && soldier.Arrived();
      },
      8));
  EXPECT_EQ(soldier.navAgent->destination(), cover);
  // Long enough for the 0.2 s arrival poll to notice and the crouch to show. With the 1.5 s below
  // it makes 1.8 s, still inside the 2 s CoverDelay.
  engine.StepSeconds(0.3);
  EXPECT_TRUE(Bool(soldier, "isCrouch")) << "crouched for CoverDelay";
  engine.StepSeconds(1.5);
  EXPECT_TRUE(Bool(soldier, "isCrouch"));
  for (double t = 0; t < 20; t += FRAME) {
    engine.StepFrame();
    for (const Ref<SceneObject>& point : soldier.AlertPoints)
      everToAnAlertPoint =
          everToAnAlertPoint || soldier.navAgent->destination() == point->transform().position();
  }
  EXPECT_FALSE(everToAnAlertPoint);
  EXPECT_TRUE(soldier.DontGoToAtack);
}

TEST_F(TacticalLevelTest, FiringWhileRunningFiresOnTheRunToTheAlertPoint) {
  EnemySoldierAI& soldier = Alone("Tactical1");
  // The level's own setting is asserted, not set, so this test also fails if the level data stops
  // asking for fire on the run.
  ASSERT_TRUE(soldier.isFireWhileRunning);
  ReleaseDebugAlert();
  engine.StepSeconds(1.2);
  ASSERT_EQ(soldier.CurrentBehave, TacticalShoot);
  bool firedOnTheRun = false;
  ASSERT_TRUE(StepUntil(
      [&] {
        // Fire counts only while the soldier has not arrived, since it fires at the point in any
        // case. Once true, the flag stays true.
        firedOnTheRun = firedOnTheRun || (!soldier.Arrived() && Bool(soldier, "IsShoot"));
        return soldier.Arrived();
      },
      5));
  EXPECT_TRUE(firedOnTheRun);
}

TEST_F(TacticalLevelTest, CoverInOutLeansRightThenLeftAndFiresBetweenAfterTheFirstAttack) {
  EnemySoldierAI& soldier = Alone("Tactical1");
  soldier.isCoverInOut = true;
  // An entry of 1 leans right and 0 leans left; coverCount is the index of the entry in use.
  soldier.CoverInOut = {1, 0};
  ReleaseDebugAlert();
  ASSERT_TRUE(StepUntil([&] { return soldier.IsRoutineRunning("TacticalCoverInOut"); }, 10));
  EXPECT_EQ(soldier.RunningRoutineCount(), 1);
  EXPECT_EQ(soldier.CurrentBehave, TacticalCover);
  EXPECT_TRUE(Bool(soldier, "isCoverRight"));
  // Times from the start of the routine: 1.9 s is inside the 2 s lean and 2.1 s is past it. 2.8 s
  // is inside the 1 s back in cover, which ends at 3 s, and 3.2 s is in the attack.
  engine.StepSeconds(1.9);
  EXPECT_TRUE(Bool(soldier, "isCoverRight")) << "for CoverDelay";
  engine.StepSeconds(0.2);
  EXPECT_FALSE(Bool(soldier, "isCoverRight"));
  engine.StepSeconds(0.7);
  EXPECT_EQ(soldier.CurrentBehave, TacticalCover) << "1 s back in cover";
  engine.StepSeconds(0.4);
  EXPECT_EQ(soldier.CurrentBehave, TacticalShoot);
  EXPECT_TRUE(Bool(soldier, "IsShoot"));
  // This reaches 5.2 s. The fire ends near 3 + 0.5 + 2 = 5.5 s, so the lean to the left has to
  // come within the next second.
  engine.StepSeconds(2.0);
  EXPECT_TRUE(Bool(soldier, "IsShoot")) << "0.5 s, then FireTime";
  ASSERT_TRUE(StepUntil([&] { return Bool(soldier, "isCoverLeft"); }, 1));
  EXPECT_FALSE(Bool(soldier, "isCoverRight"));
  EXPECT_EQ(soldier.coverCount, 1);
  engine.StepSeconds(2.1);
  EXPECT_FALSE(Bool(soldier, "isCoverLeft"));
  EXPECT_EQ(soldier.coverCount, 0) << "wrapped to the first lean";
}

struct ReloadCase {
  const char* routine;
  int magazine;  // FireBurst when the routine starts; nothing is fired
  int reloads;   // in the first 12 s
  int after;     // FireBurst then
};

// Each routine runs twice, with a round left and with none. One round stays at 1 with no reload; 0
// goes up to the clip size of 2 after a single reload. The -3 shows that a count below zero is
// also taken as empty.
TEST_F(TacticalLevelTest, TheTacticalRoutinesReloadOnlyAnEmptyMagazineAndFillIt) {
  const std::vector<ReloadCase> cases = {
      {"MoveStaticAndFire", 1, 0, 1},       {"MoveStaticAndFire", 0, 1, 2},
      {"CoverThenAlertAndAttack", 1, 0, 1}, {"CoverThenAlertAndAttack", 0, 1, 2},
      {"TacticalCoverInOut", 1, 0, 1},      {"TacticalCoverInOut", 0, 1, 2},
      {"TacticalEnemyBehaviour", 1, 0, 1},  {"TacticalEnemyBehaviour", -3, 1, 2},
  };
  for (const ReloadCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.routine << " from " << c.magazine);
    // The level is loaded for the first case only. Later cases reuse the same soldier, so its
    // routines are stopped and its magazine set again before the next routine starts.
    if (!level) Alone("Tactical1");
    EnemySoldierAI& soldier = Soldier("Tactical1");
    soldier.StopAllRoutines();
    soldier.FireClipSize = 2;
    soldier.FireBurst = c.magazine;
    soldier.fireRate = 1000;  // no round leaves the magazine
    soldier.AlertDelayTime = false;
    soldier.Hide_And_Fire = {1};
    // A new counter starts with wasReloading false, so a reload animation still playing from the
    // case before would be counted here as a new one.
    ReloadCounter& counter = CountReloads(soldier);
    soldier.StartRoutine(c.routine);
    double refilled = -1;
    for (double t = 0; t < 12; t += FRAME) {
      const int before = soldier.FireBurst;
      engine.StepFrame();
      // Records the frame in which the count changes to full, and only the first such frame. Both
      // this time and lastStart come from the engine's scaled clock, so they can be subtracted.
      if (refilled < 0 && soldier.FireBurst == soldier.FireClipSize && before != soldier.FireBurst)
        refilled = engine.clock().time();
    }
    EXPECT_EQ(counter.reloads, c.reloads);
    EXPECT_EQ(soldier.FireBurst, c.after);
    // Without a reload both times are still -1 and their difference means nothing.
    if (c.reloads > 0) {
      EXPECT_NEAR(refilled - counter.lastStart, 2, 2 * FRAME) << "the reload lasts 2 s";
    }
    counter.soldier = nullptr;
  }
}

TEST_F(TacticalLevelTest, StepEReloadsForTwoSecondsAndStepFForOneWhatTheAttackInPlaceEmptied) {
  EnemySoldierAI& soldier = Alone("Tactical1");
  // Two rounds against about eight shots means the magazine runs out well before the fire stops.
  // Shots go on lowering the count, so the checks below accept anything at or under 0.
  soldier.FireClipSize = soldier.FireBurst = 2;
  soldier.fireRate = 0.3f;  // about eight rounds in each 2.5 s of fire
  soldier.Hide_And_Fire = {1};
  ReloadCounter& counter = CountReloads(soldier);
  ReleaseDebugAlert();
  // The run firing, 2.5 s of fire at the point: E finds the magazine empty.
  ASSERT_TRUE(StepUntil([&] { return counter.reloads == 1; }, 10)) << "E, after the attack";
  EXPECT_LE(soldier.FireBurst, 0);
  // 1.9 s and then 2.05 s enclose the 2 s refill. For step F, 0.9 s and 1.05 s enclose its 1 s in
  // the same way.
  engine.StepSeconds(1.9);
  EXPECT_LE(soldier.FireBurst, 0);
  engine.StepSeconds(0.15);
  EXPECT_EQ(soldier.FireBurst, 2) << "refilled 2 s later";
  // 2 s down, 2.5 s of fire in place: F finds it empty again.
  ASSERT_TRUE(StepUntil([&] { return counter.reloads == 2; }, 6)) << "F, after the fire in place";
  EXPECT_LE(soldier.FireBurst, 0);
  engine.StepSeconds(0.9);
  EXPECT_LE(soldier.FireBurst, 0);
  engine.StepSeconds(0.15);
  EXPECT_EQ(soldier.FireBurst, 2) << "refilled 1 s later";
}

TEST_F(TacticalLevelTest, AttackCoverThenAttackLoopsBetweenTheAlertPointItHoldsAndItsCover) {
  EnemySoldierAI& soldier = Alone("Tactical2");
  soldier.AttackCoverThenAttack = true;
  // Three entries let the count show its advance from 0 to 1. With a single entry it would wrap
  // back to 0 and look as if it had not moved.
  soldier.Hide_And_Fire = {0, 0, 0};
  ReleaseDebugAlert();
  ASSERT_TRUE(StepUntil([&] { return soldier.IsRoutineRunning("CoverThenAlertAndAttack"); }, 15));
  EXPECT_EQ(soldier.RunningRoutineCount(), 1);
  EXPECT_EQ(soldier.Hide_FireCount, 1) << "advanced in the switching step";
  // Both cursors are read after the switch, since the loop is expected to keep the points the
  // soldier held at that moment.
  const int alertCursor = soldier.runningIndex;
  const glm::vec3 alertPoint =
      soldier.AlertPoints[static_cast<std::size_t>(alertCursor)]->transform().position();
  const glm::vec3 cover = soldier.CoverPoints[static_cast<std::size_t>(soldier.CurrentCoverPoint)]
                              ->transform()
                              .position();
  // Holds a destination only when it changes, so waiting at a point adds nothing. The even entries
  // must be the alert point and the odd ones the cover.
  std::vector<glm::vec3> legs;
  for (double t = 0; t < 25; t += FRAME) {
    engine.StepFrame();
    const glm::vec3 to = soldier.navAgent->destination();
    if (legs.empty() || legs.back() != to) legs.push_back(to);
  }
  ASSERT_GE(legs.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(legs[i], i % 2 == 0 ? alertPoint : cover) << i;
  EXPECT_EQ(soldier.runningIndex, alertCursor) << "the cursor does not move";
}

TEST_F(TacticalLevelTest, WithAttackToCoverHideAndNoCoverRunOnlyCoverThenAttackRuns) {
  EnemySoldierAI& soldier = Alone("Tactical2");
  soldier.AttackCoverThenAttack = true;
  soldier.AttackToCover_Hide = true;
  soldier.CoverPoints.clear();  // no cover run is ever issued
  soldier.Hide_And_Fire = {0};
  ReleaseDebugAlert();
  ASSERT_TRUE(StepUntil([&] { return soldier.IsRoutineRunning("CoverThenAlertAndAttack"); }, 15));
  // Two more frames give a second routine the chance to start before the count is taken.
  engine.StepFrames(2);
  EXPECT_EQ(soldier.RunningRoutineCount(), 1);
  EXPECT_FALSE(soldier.IsRoutineRunning("TacticalCoverInOut"));
  EXPECT_FALSE(soldier.IsRoutineRunning("TacticalEnemyBehaviour"));
}

TEST_F(TacticalLevelTest, TheExpertRunsToItsAlertPointFiresThenWalksEachPointAndFiresOnArrival) {
  EnemySoldierAI& expert = Alone("Expert");
  ASSERT_EQ(expert.MoveWhileFire.size(), 3u);
  ReleaseDebugAlert();
  engine.StepSeconds(0.9);
  EXPECT_EQ(expert.CurrentBehave, AIMING_RANDOM) << "AlertTime";
  // The wait ends at 1.7 s after the alert at the latest, so a soldier that stays too long in its
  // reaction fails here.
  ASSERT_TRUE(StepUntil([&] { return expert.CurrentBehave == TacticalShoot; }, 0.8))
      << "0.5 s after AlertTime";
  ASSERT_TRUE(StepUntil([&] { return expert.Arrived() && Bool(expert, "IsShoot"); }, 6));
  EXPECT_LT(glm::distance(expert.transform().position(), At("AlertPoint5")), 0.6f);
  for (std::size_t leg = 0; leg < 3; ++leg) {
    SCOPED_TRACE(::testing::Message() << "leg " << leg);
    ASSERT_TRUE(StepUntil([&] { return expert.CurrentBehave == TacticalMoveAndFire; }, 4));
    EXPECT_EQ(expert.navAgent->destination(), expert.MoveWhileFire[leg]->transform().position());
    EXPECT_FLOAT_EQ(expert.navAgent->speed, 2);
    bool firedOnTheWay = false;
    ASSERT_TRUE(StepUntil(
        [&] {
          // MoveAndFireWaitNext marks the arrival. Fire seen while it is still false belongs to
          // the walk and must not happen.
          firedOnTheWay = firedOnTheWay || (!expert.MoveAndFireWaitNext && Bool(expert, "IsShoot"));
          return expert.MoveAndFireWaitNext && Bool(expert, "IsShoot");
        },
        6));
    EXPECT_FALSE(firedOnTheWay);
    engine.StepSeconds(1.8);
    EXPECT_TRUE(Bool(expert, "IsShoot")) << "FireTime at the point";
    // Waits until this leg's fire has stopped or its state has changed. Otherwise the next leg's
    // first check would match the TacticalMoveAndFire state of this one and compare the wrong
    // destination.
    ASSERT_TRUE(StepUntil(
        [&] { return expert.CurrentBehave != TacticalMoveAndFire || !Bool(expert, "IsShoot"); },
        1));
  }
}

TEST_F(TacticalLevelTest, AnExpertWithOneMoveAndFirePointWalksThereOnceThenFiresFromIt) {
  EnemySoldierAI& expert = Alone("Expert");
  expert.MoveWhileFire.resize(1);
  const glm::vec3 point = expert.MoveWhileFire[0]->transform().position();
  ReleaseDebugAlert();
  ASSERT_TRUE(StepUntil([&] { return expert.IsRoutineRunning("MoveStaticAndFire"); }, 10));
  ASSERT_TRUE(StepUntil([&] { return expert.MoveAndFireWaitNext; }, 6));
  for (double t = 0; t < 12; t += FRAME) {
    engine.StepFrame();
    EXPECT_EQ(expert.navAgent->destination(), point);
  }
  EXPECT_LT(glm::distance(expert.transform().position(), point), 0.6f);
  // The soldier may be between two bursts when the stretch ends, so either the fire or the state
  // is enough.
  EXPECT_TRUE(Bool(expert, "IsShoot") || expert.CurrentBehave == TacticalMoveAndFire);
}

// The count is read straight after StartRoutine with no frame stepped, so each routine has to
// check IsDead before its first wait. Releasing the alert afterwards must not start one either.
TEST_F(TacticalLevelTest, IsDeadEndsEachRoutineAtItsStart) {
  EnemySoldierAI& soldier = Alone("Tactical1");
  soldier.Anim->SetBool("IsDead", true);
  for (const char* routine :
       {"TacticalEnemyBehaviour", "CoverThenAlertAndAttack", "TacticalCoverInOut",
        "TacticalExpertStatic", "MoveStaticAndFire", "_roaming", "_reload_and_shoot",
        "AggressiveBehaviour", "_roaming_standing_shooting", "_standing_shooting",
        "_standing_Roof_shooting", "RocketLauncherBehaviour"}) {
    soldier.StartRoutine(routine);
    EXPECT_EQ(soldier.RunningRoutineCount(), 0) << routine;
  }
  ReleaseDebugAlert();
  EXPECT_EQ(soldier.RunningRoutineCount(), 0);
}

TEST_F(TacticalLevelTest, ListsShorterThanTheRoutinesReadAreToldOnceAndReadSafely) {
  // Enter is used in place of Alone because the lists have to be shortened before the soldier sets
  // itself up, which is when they are checked. Alone would also fill the three wait ranges with
  // two entries each.
  Enter();
  for (const char* other : {"Tactical2", "Expert"})
    SendAway(other);
  EnemySoldierAI& soldier = Soldier("Tactical1");
  soldier.AlertPoints.clear();
  soldier.CoverPoints.clear();
  soldier.Hide_And_Fire.clear();
  soldier.Up_Down.clear();
  soldier.CoverInOut.clear();
  soldier.isCoverInOut = true;
  soldier.AttackDelay = {2};   // one entry: that many seconds
  soldier.CoverDelay.clear();  // none: no wait beyond a frame
  soldier.FireTime = {1};
  engine.StepSeconds(1.5);  // set up
  // One message names every short list together. CoverPoints is emptied too but is not among the
  // expected names.
  EXPECT_EQ(engine.log().Count("shorter than its routine reads"), 1);
  EXPECT_TRUE(engine.log().Contains(
      "AttackDelay, CoverDelay, FireTime, AlertPoints, Hide_And_Fire, Up_Down, CoverInOut"));
  ReleaseDebugAlert();
  bool leanedLeft = false;
  for (double t = 0; t < 20; t += FRAME) {
    engine.StepFrame();
    leanedLeft = leanedLeft || Bool(soldier, "isCoverLeft");
    // Checked at each frame, so a routine that ended early on an empty list, or a second one
    // started beside it, fails at once.
    ASSERT_EQ(soldier.RunningRoutineCount(), 1);
  }
  EXPECT_TRUE(leanedLeft) << "an empty CoverInOut reads 0: lean left";
  EXPECT_FALSE(Bool(soldier, "isCoverRight"));
  // With nothing to step through, the three cursors stay at 0 after 20 s and do not run past the
  // end of their lists.
  EXPECT_EQ(soldier.Hide_FireCount, 0);
  EXPECT_EQ(soldier.coverCount, 0);
  EXPECT_EQ(soldier.up_down_index, 0);
}

}  // namespace
}  // namespace qm::game::testing
