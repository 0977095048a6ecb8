/*
 * Exercises coroutine routines owned by a component: when they start, when each kind of wait
 * resumes them, and what ends them. Runner holds small routines that leave their trace in log and
 * steps, and Tracer shows whether a suspended routine's locals were destroyed. A test starts a
 * routine, which runs to its first wait inside StartRoutine, then steps the engine by frames of
 * 1/60 s and compares the trace. Expected counts therefore include that first step, taken before
 * any frame.
 */
#include <limits>

#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

// Counts how many of its locals are alive, to show that stopping a routine destroys them.
struct Tracer {
  // One count for the whole process, which no test resets: a test that expects 1 or 0 relies on
  // earlier engines having destroyed their routines.
  static int& Alive() {
    static int alive = 0;
    return alive;
  }
  Tracer() { ++Alive(); }
  ~Tracer() { --Alive(); }
  // A copy would not pass through the counting constructor yet would still count down when
  // destroyed, so copying is ruled out.
  Tracer(const Tracer&) = delete;
};

class Runner : public Component {
  QM_COMPONENT(Runner, Component)
 public:
  std::vector<std::string> log;
  int steps = 0;
  bool stopFromInside = false;
  bool flag = false;

  // Starting by text, as in StartRoutine("WaitFor", 1.0f), needs an entry here; the other routines
  // are started from their Routine object.
  static void DescribeMethods(MethodTable& m) {
    m.Routine("Ticker", &Runner::Ticker);
    m.Routine("WaitFor", &Runner::WaitFor);
  }

  // The loop has no exit, so the tracer can only go when the routine itself is destroyed. Counting
  // comes before the wait: the start gives 1 and each later frame adds one.
  Routine Ticker() {
    Tracer tracer;
    for (;;) {
      ++steps;
      co_await NextFrame();
    }
  }
  Routine WaitFor(float seconds) {
    log.push_back("waiting");
    co_await Seconds(seconds);
    log.push_back("waited");
  }
  Routine WaitReal(float seconds) {
    co_await RealSeconds(seconds);
    log.push_back("real");
  }
  // The name is taken by value, so it is stored with the coroutine and still valid after the wait.
  Routine Child(std::string name) {
    log.push_back(name + " begins");
    co_await Seconds(0.5f);
    log.push_back(name + " ends");
  }
  Routine Parent() {
    log.push_back("parent begins");
    co_await Child("first");
    co_await Child("second");
    log.push_back("parent ends");
  }
  // Stopping does not cut off the step in progress: the code runs on to the next co_await and is
  // not resumed from there.
  Routine StopsAll() {
    log.push_back("step one");
    StopAllRoutines();
    log.push_back("step one goes on to its end");
    co_await NextFrame();
    log.push_back("never");
  }
  Routine WaitsForFlag() {
    auto raised = [this] { return flag; };
    co_await Until(raised);
    log.push_back("flag seen");
  }
  Routine WaitsZero() {
    co_await Seconds(0);
    log.push_back("after zero");
  }
  // The wait comes first so that the exception is thrown while a frame resumes the routine, not
  // inside StartRoutine.
  Routine Throws() {
    co_await NextFrame();
    throw std::runtime_error("routine failed");
  }
  // Counts after the wait, unlike Ticker, so starting it adds nothing and steps equals the physics
  // steps taken.
  Routine CountsPhysicsSteps() {
    for (;;) {
      co_await NextPhysicsStep();
      ++steps;
    }
  }
  // Nothing here waits for a frame, so the whole chain finishes inside StartRoutine. Each level
  // counts after its child returns: depth 20000 down to 0 gives 20001.
  Routine DeepChain(int depth) {
    if (depth > 0) co_await DeepChain(depth - 1);
    ++steps;
  }
};
QM_REGISTER_COMPONENT(Runner)

class RoutineTest : public CoreTest {
 protected:
  Runner& MakeRunner() { return engine.CreateObject("Runner").Add<Runner>(); }
};

TEST_F(RoutineTest, FirstStepRunsInsideTheCallerAndLaterStepsOncePerFrame) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Ticker());
  EXPECT_EQ(runner.steps, 1);
  engine.StepFrames(3);
  EXPECT_EQ(runner.steps, 4);
}

TEST_F(RoutineTest, ZeroWaitStillYieldsToTheNextFrame) {
  Runner& runner = MakeRunner();
  engine.StepFrame();
  runner.StartRoutine(runner.WaitsZero());
  EXPECT_TRUE(runner.log.empty());
  engine.StepFrame();
  EXPECT_EQ(runner.log, std::vector<std::string>{"after zero"});
}

struct TimeCase {
  float timeScale;
  float waitSeconds;
  int framesBefore;  // frames at which the wait has not ended
  int framesAt;      // the frame at which it ends
};

class ScaledWaitTest : public RoutineTest, public ::testing::WithParamInterface<TimeCase> {};

TEST_P(ScaledWaitTest, ScaledWaitEndsOnTheExactFrame) {
  const TimeCase c = GetParam();
  engine.clock().SetTimeScale(c.timeScale);
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.WaitFor(c.waitSeconds));
  engine.StepFrames(c.framesBefore);
  // The one entry is "waiting", logged by the first step.
  EXPECT_EQ(runner.log.size(), 1u) << "still waiting after " << c.framesBefore << " frames";
  engine.StepFrames(c.framesAt - c.framesBefore);
  EXPECT_EQ(runner.log.back(), "waited");
}

// The frame that reaches the wait exactly must end it: at scale 1, 299 frames give 4.983 s and 300
// give 5 s. At scale 2 a frame is worth 2/60 s, so 1 s takes 30 frames.
INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledWaitTest,
                         ::testing::Values(TimeCase{1.0f, 5.0f, 299, 300},
                                           // 0.35 of a 60 Hz frame: 1 s of game time takes
                                           // 171.4 frames, so it ends on frame 172.
                                           TimeCase{0.35f, 1.0f, 171, 172},
                                           TimeCase{2.0f, 1.0f, 29, 30},
                                           // 0.6f is 0.60000002 s: still frame 36.
                                           TimeCase{1.0f, 0.6f, 35, 36}));

TEST_F(RoutineTest, AnEndlessOrNonsenseWaitNeverOverflowsTheClock) {
  // 1.5e11 s in ticks is beyond 64 bits: the wait is held to the clock's cap instead.
  EXPECT_EQ(Clock::DelayTicks(1.5e11), Clock::DelayTicks(Clock::MAX_DELAY_SECONDS));
  EXPECT_EQ(Clock::DelayTicks(1e300), Clock::DelayTicks(Clock::MAX_DELAY_SECONDS));
  EXPECT_GT(Clock::DelayTicks(Clock::MAX_DELAY_SECONDS), Clock::DelayTicks(1e9));
  // Not-a-number and negative delays count as no delay, while too large ones are capped.
  EXPECT_EQ(Clock::DelayTicks(std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(Clock::DelayTicks(-5), 0);
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.WaitFor(std::numeric_limits<float>::infinity()));
  runner.StartRoutine(runner.WaitReal(3e38f));
  engine.StepFrames(10);
  // Only WaitFor logs before its wait, so two waiting routines leave a single entry.
  EXPECT_EQ(runner.log, std::vector<std::string>{"waiting"}) << "both still waiting";
}

TEST_F(RoutineTest, ScaledWaitsStopAtTimeScaleZeroAndRealWaitsDoNot) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.WaitFor(0.5f));
  runner.StartRoutine(runner.WaitReal(0.5f));
  engine.clock().SetTimeScale(0);
  engine.StepFrames(120);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"waiting", "real"}));
  EXPECT_EQ(engine.clock().frameTime(), 0.0f);
  EXPECT_EQ(engine.clock().smoothFrameTime(), 0.0f);
  engine.clock().SetTimeScale(1);
  // The 120 paused frames added nothing to the scaled wait, so it still needs its full 0.5 s,
  // which is 30 frames.
  engine.StepFrames(30);
  EXPECT_EQ(runner.log.back(), "waited");
}

TEST_F(RoutineTest, DestroyingTheOwnerWhileItWaitsEndsTheRoutineAndItsLocals) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Ticker());
  EXPECT_EQ(Tracer::Alive(), 1);
  Ref<Runner> ref = &runner;
  engine.Destroy(&runner.object());
  engine.StepFrame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(Tracer::Alive(), 0);
  EXPECT_EQ(engine.routines().liveCount(), 0u);
}

TEST_F(RoutineTest, HidingTheOwnerStopsItsRoutinesButDisablingDoesNot) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Ticker(), "Ticker");
  runner.SetEnabled(false);
  engine.StepFrames(2);
  EXPECT_EQ(runner.steps, 3);
  runner.object().SetShown(false);
  // Checked without stepping a frame: hiding destroys the routine at once. Showing the object
  // again does not bring it back, so steps stays at 3.
  EXPECT_EQ(Tracer::Alive(), 0);
  runner.object().SetShown(true);
  engine.StepFrames(2);
  EXPECT_EQ(runner.steps, 3);
}

TEST_F(RoutineTest, StartingOnAHiddenObjectDoesNothingAndLogsOnce) {
  Runner& runner = MakeRunner();
  runner.object().SetShown(false);
  EXPECT_FALSE(runner.StartRoutine(runner.Ticker()));
  // Ticker() only creates the routine; its body begins in StartRoutine. A refused start therefore
  // leaves steps at 0 and no Tracer made.
  EXPECT_EQ(runner.steps, 0);
  EXPECT_EQ(engine.log().Count("not shown in the scene"), 1);
  EXPECT_EQ(Tracer::Alive(), 0);
}

TEST_F(RoutineTest, StopAllFromInsideARoutineLetsTheCurrentStepFinish) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Ticker());
  runner.StartRoutine(runner.StopsAll());
  engine.StepFrames(3);
  EXPECT_EQ(runner.log, (std::vector<std::string>{"step one", "step one goes on to its end"}));
  EXPECT_EQ(runner.steps, 1) << "the other routine was stopped too";
  EXPECT_EQ(Tracer::Alive(), 0);
}

TEST_F(RoutineTest, NestedRoutinesRunInSequenceInsideTheParent) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Parent());
  EXPECT_EQ(runner.log, (std::vector<std::string>{"parent begins", "first begins"}));
  engine.StepFrames(30);
  // The first child ends at 0.5 s, on frame 30, and the parent goes straight on to the second in
  // that same frame.
  EXPECT_EQ(runner.log.back(), "second begins");
  engine.StepFrames(30);
  EXPECT_EQ(runner.log.back(), "parent ends");
}

// Control must pass down to the innermost routine and back up without one native call nested in
// another per level, or a chain this long could exhaust the stack.
TEST_F(RoutineTest, DeeplyNestedRoutinesDoNotGrowTheStack) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.DeepChain(20000));
  EXPECT_EQ(runner.steps, 20001);
}

TEST_F(RoutineTest, RoutinesStartAndStopByName) {
  Runner& runner = MakeRunner();
  EXPECT_TRUE(runner.StartRoutine("WaitFor", 1.0f));
  EXPECT_TRUE(runner.IsRoutineRunning("WaitFor"));
  runner.StopRoutine("WaitFor");
  EXPECT_FALSE(runner.IsRoutineRunning("WaitFor"));
  engine.StepFrames(120);
  // Stopping keeps what the first step logged; 120 frames, 2 s, would have been ample for the 1 s
  // wait to add "waited".
  EXPECT_EQ(runner.log, std::vector<std::string>{"waiting"});
  EXPECT_FALSE(runner.StartRoutine("NoSuchRoutine"));
  EXPECT_TRUE(engine.log().Contains("no routine named 'NoSuchRoutine'"));
}

TEST_F(RoutineTest, UntilResumesInTheFirstFrameThePredicateHolds) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.WaitsForFlag());
  engine.StepFrames(5);
  EXPECT_TRUE(runner.log.empty());
  runner.flag = true;
  engine.StepFrame();
  EXPECT_EQ(runner.log, std::vector<std::string>{"flag seen"});
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutine) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.Ticker());
  runner.StartRoutine(runner.Throws(), "Throws");
  engine.StepFrames(3);
  EXPECT_TRUE(engine.log().Contains("routine failed"));
  EXPECT_FALSE(runner.IsRoutineRunning("Throws"));
  // One step at the start and three frames make 4: the ticker was not disturbed by its neighbour's
  // exception.
  EXPECT_EQ(runner.steps, 4);
}

TEST_F(RoutineTest, NextPhysicsStepResumesOncePerStepAndNotWhilePaused) {
  Runner& runner = MakeRunner();
  runner.StartRoutine(runner.CountsPhysicsSteps());
  engine.StepSeconds(1.0);  // 50 steps of 0.02 s
  EXPECT_EQ(runner.steps, 50);
  engine.clock().SetTimeScale(0);
  engine.StepFrames(30);
  EXPECT_EQ(runner.steps, 50);
}

}  // namespace
}  // namespace qm::engine::testing
