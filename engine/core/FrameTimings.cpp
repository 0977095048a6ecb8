/*
 * Turns the recorded frame times and phase totals into statistics and into one line of key=value
 * pairs. Means divide by the number of closed frames, so time added to a phase counts towards a
 * mean only properly once EndFrame has closed its frame. With no closed frame every figure is 0.
 */
#include "engine/core/FrameTimings.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>

namespace qm::engine {
namespace {

double Milliseconds(FrameTimings::Clock::duration time) {
  return std::chrono::duration<double, std::milli>(time).count();
}

// Indexed by FramePhase, so the order must match the enum, and a new phase needs a name here.
constexpr const char* PHASE_NAMES[] = {"physics", "navigation", "components", "services",
                                       "drawing"};

}  // namespace

double FrameTimings::PercentileMilliseconds(double percent) const {
  if (frames_.empty()) return 0;
  // Sorts a copy, so the recorded frames keep their order.
  std::vector<Clock::duration> sorted = frames_;
  std::sort(sorted.begin(), sorted.end());
  // Nearest rank: the smallest frame time that at least `percent` of the frames do not exceed.
  const auto rank = static_cast<std::size_t>(std::ceil(percent / 100.0 * sorted.size()));
  // With 10 frames, 50 percent gives rank 5 and 99 percent gives 9.9, rounded up to 10, the
  // longest. The clamp keeps 0 percent at the first frame.
  return Milliseconds(sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1]);
}

double FrameTimings::MaxMilliseconds() const {
  return frames_.empty() ? 0 : Milliseconds(*std::max_element(frames_.begin(), frames_.end()));
}

double FrameTimings::MeanFrameMilliseconds() const {
  if (frames_.empty()) return 0;
  Clock::duration total{};
  for (Clock::duration frame : frames_)
    total += frame;
  return Milliseconds(total) / static_cast<double>(frames_.size());
}

double FrameTimings::MeanMilliseconds(FramePhase phase) const {
  if (frames_.empty()) return 0;
  return Milliseconds(totals_[static_cast<std::size_t>(phase)]) /
         static_cast<double>(frames_.size());
}

double FrameTimings::MeanOtherMilliseconds() const {
  double measured = 0;
  for (std::size_t i = 0; i < totals_.size(); ++i)
    measured += MeanMilliseconds(static_cast<FramePhase>(i));
  // Held at 0 when the phases add up to more than the frames.
  return std::max(0.0, MeanFrameMilliseconds() - measured);
}

std::string FrameTimings::FramesLine() const {
  return fmt::format(
      // Tenths of a microsecond: a level's frame is a few hundredths of a millisecond.
      "frames={} median_ms={:.4f} p99_ms={:.4f} max_ms={:.4f} mean_ms={:.4f}", frames_.size(),
      MedianMilliseconds(), PercentileMilliseconds(99), MaxMilliseconds(), MeanFrameMilliseconds());
}

std::string FrameTimings::Line() const {
  std::string line = FramesLine();
  const double mean = MeanFrameMilliseconds();
  // A mean of 0 gives 0 percent instead of a division by zero.
  const auto share = [&](double ms) { return mean > 0 ? 100.0 * ms / mean : 0.0; };
  for (std::size_t i = 0; i < totals_.size(); ++i) {
    const double ms = MeanMilliseconds(static_cast<FramePhase>(i));
    line += fmt::format(" {0}_ms={1:.4f} {0}_pct={2:.1f}", PHASE_NAMES[i], ms, share(ms));
  }
  const double other = MeanOtherMilliseconds();
  line += fmt::format(" other_ms={:.4f} other_pct={:.1f}", other, share(other));
  return line;
}

}  // namespace qm::engine
