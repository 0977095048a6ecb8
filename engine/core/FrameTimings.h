#pragma once
// Where the wall-clock time of each frame goes, for `quellmark --bench`: the engine adds the
// time of its physics, navigation and other services, of the game's components (their
// callbacks, routines and delayed calls) and of the rest of its own frame; the window adds its
// drawing; the run closes each frame with the frame's whole wall time. Off unless a run hands
// the engine one (Engine::SetFrameTimings), so an ordinary frame reads no clock for it.
#include <array>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace qm::engine {

enum class FramePhase { Physics, Navigation, Components, Services, Drawing, Count };

class FrameTimings {
 public:
  using Clock = std::chrono::steady_clock;

  void Add(FramePhase phase, Clock::duration time) {
    totals_[static_cast<std::size_t>(phase)] += time;
  }
  // Closes a frame that took this long from start to end (wall clock).
  void EndFrame(Clock::duration frameTime) { frames_.push_back(frameTime); }

  std::size_t frameCount() const { return frames_.size(); }
  // Milliseconds of wall clock: the median, the 99th percentile (nearest rank) and the longest.
  double MedianMilliseconds() const { return PercentileMilliseconds(50); }
  double PercentileMilliseconds(double percent) const;
  double MaxMilliseconds() const;
  // The mean milliseconds per frame a phase took; "other" is the rest of the frame.
  double MeanMilliseconds(FramePhase phase) const;
  double MeanOtherMilliseconds() const;
  double MeanFrameMilliseconds() const;

  // "frames=600 median_ms=0.41 p99_ms=1.20 max_ms=35.00 mean_ms=0.45"
  std::string FramesLine() const;
  // FramesLine, then each phase: "... physics_ms=0.12 physics_pct=29.3 ..."
  std::string Line() const;

 private:
  std::array<Clock::duration, static_cast<std::size_t>(FramePhase::Count)> totals_{};
  std::vector<Clock::duration> frames_;
};

// Adds the time from its making to its end to a phase; does nothing without timings.
class PhaseTimer {
 public:
  PhaseTimer(FrameTimings* timings, FramePhase phase)
      : timings_(timings),
        phase_(phase),
        start_(timings ? FrameTimings::Clock::now() : FrameTimings::Clock::time_point()) {}
  ~PhaseTimer() {
    if (timings_) timings_->Add(phase_, FrameTimings::Clock::now() - start_);
  }
  PhaseTimer(const PhaseTimer&) = delete;
  PhaseTimer& operator=(const PhaseTimer&) = delete;

 private:
  FrameTimings* timings_;
  FramePhase phase_;
  FrameTimings::Clock::time_point start_;
};

// Times a run of calls phase by phase, as PhaseTimers around each call would, but with one clock
// reading per change of phase: calls of one phase in a row share a span. A frame's service hooks
// run twenty-odd services each, most of them taking no time at all, and a clock reading each side
// of every one came to a tenth of a level's frame.
class PhaseSpans {
 public:
  explicit PhaseSpans(FrameTimings* timings) : timings_(timings) {}
  // Before a call of this phase.
  void Enter(FramePhase phase) {
    if (!timings_ || (open_ && phase == phase_)) return;
    const FrameTimings::Clock::time_point now = FrameTimings::Clock::now();
    if (open_) timings_->Add(phase_, now - start_);
    start_ = now;
    phase_ = phase;
    open_ = true;
  }
  ~PhaseSpans() {
    if (open_) timings_->Add(phase_, FrameTimings::Clock::now() - start_);
  }
  PhaseSpans(const PhaseSpans&) = delete;
  PhaseSpans& operator=(const PhaseSpans&) = delete;

 private:
  FrameTimings* timings_;
  FramePhase phase_ = FramePhase::Services;
  FrameTimings::Clock::time_point start_;
  bool open_ = false;
};

}  // namespace qm::engine
