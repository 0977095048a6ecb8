// The --bench figures: percentiles by nearest rank over the frames' wall-clock times, and the
// share of each phase in the mean frame.
#include <gtest/gtest.h>

#include <thread>

#include "engine/core/FrameTimings.h"

namespace qm::engine {
namespace {

using std::chrono::milliseconds;

TEST(FrameTimingsTest, PercentilesAreNearestRanksOfTheFrameTimes) {
  FrameTimings timings;
  EXPECT_EQ(timings.MedianMilliseconds(), 0);  // no frame yet: nothing to divide
  EXPECT_EQ(timings.MeanOtherMilliseconds(), 0);
  for (int ms = 100; ms >= 1; --ms)  // the order they came in does not matter
    timings.EndFrame(milliseconds(ms));
  EXPECT_DOUBLE_EQ(timings.MedianMilliseconds(), 50);
  EXPECT_DOUBLE_EQ(timings.PercentileMilliseconds(99), 99);
  EXPECT_DOUBLE_EQ(timings.MaxMilliseconds(), 100);
  timings.EndFrame(milliseconds(1000));
  EXPECT_DOUBLE_EQ(timings.MedianMilliseconds(), 51);
  EXPECT_DOUBLE_EQ(timings.PercentileMilliseconds(99), 100);
  EXPECT_DOUBLE_EQ(timings.MaxMilliseconds(), 1000);
}

TEST(FrameTimingsTest, PhasesShareTheMeanFrameAndTheRestIsOther) {
  FrameTimings timings;
  for (int i = 0; i < 4; ++i) {
    timings.Add(FramePhase::Physics, milliseconds(1));
    timings.Add(FramePhase::Components, milliseconds(2));
    timings.EndFrame(milliseconds(4));
  }
  EXPECT_DOUBLE_EQ(timings.MeanMilliseconds(FramePhase::Physics), 1);
  EXPECT_DOUBLE_EQ(timings.MeanMilliseconds(FramePhase::Components), 2);
  EXPECT_DOUBLE_EQ(timings.MeanOtherMilliseconds(), 1);
  const std::string line = timings.Line();
  EXPECT_NE(line.find("frames=4 median_ms=4.000"), std::string::npos) << line;
  EXPECT_NE(line.find("physics_pct=25.0"), std::string::npos) << line;
  EXPECT_NE(line.find("components_pct=50.0"), std::string::npos) << line;
  EXPECT_NE(line.find("other_pct=25.0"), std::string::npos) << line;
}

// Calls of one phase in a row share a span: each phase gets the time of its own calls only.
TEST(FrameTimingsTest, SpansGiveEachRunOfCallsToItsPhase) {
  FrameTimings timings;
  {
    PhaseSpans spans(&timings);
    spans.Enter(FramePhase::Services);
    spans.Enter(FramePhase::Physics);
    std::this_thread::sleep_for(milliseconds(3));
    spans.Enter(FramePhase::Physics);  // the same run
    std::this_thread::sleep_for(milliseconds(3));
    spans.Enter(FramePhase::Navigation);
    std::this_thread::sleep_for(milliseconds(2));
  }
  timings.EndFrame(milliseconds(100));
  EXPECT_GE(timings.MeanMilliseconds(FramePhase::Physics), 6);
  EXPECT_GE(timings.MeanMilliseconds(FramePhase::Navigation), 2);  // closed by the end
  EXPECT_EQ(timings.MeanMilliseconds(FramePhase::Components), 0);  // never entered
  PhaseSpans off(nullptr);  // without timings nothing is read or added
  off.Enter(FramePhase::Physics);
}

}  // namespace
}  // namespace qm::engine
