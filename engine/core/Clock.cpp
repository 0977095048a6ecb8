#include "engine/core/Clock.h"

#include <algorithm>
#include <cmath>

namespace qm::engine {

std::int64_t Clock::ToTicks(double seconds) {
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(TICKS_PER_SECOND)));
}

std::int64_t Clock::DelayTicks(double seconds) {
  constexpr std::int64_t TICKS_PER_MICROSECOND = TICKS_PER_SECOND / 1'000'000;
  // NaN and negative waits end at once; a longer wait than the cap is a wait forever in all
  // but name, and the cap keeps "now + wait" inside the tick counter.
  if (!(seconds > 0)) return 0;
  return std::llround(std::min(seconds, MAX_DELAY_SECONDS) * 1e6) * TICKS_PER_MICROSECOND;
}

void Clock::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
}

void Clock::SetPhysicsStep(float seconds) {
  // A step below a microsecond would stall the loop.
  physicsStep_ = std::max(seconds, 1e-6f);
}

void Clock::BeginFrame(std::int64_t realTicks) {
  ++frame_;
  realFrameTicks_ = realTicks;
  realTicks_ += realTicks;
  frameTicks_ =
      static_cast<std::int64_t>(std::llround(static_cast<double>(realTicks) * timeScale_));
  timeTicks_ += frameTicks_;
  physicsAccumulator_ += frameTicks_;
  // A slot not yet filled holds 0.
  recentSum_ += frameTicks_ - recentFrames_[recentNext_];
  recentFrames_[recentNext_] = frameTicks_;
  recentNext_ = (recentNext_ + 1) % SMOOTHING_FRAMES;
  recentCount_ = std::min(recentCount_ + 1, SMOOTHING_FRAMES);
}

int Clock::TakePhysicsSteps() {
  const std::int64_t step = physicsStepTicks();
  int steps = static_cast<int>(
      std::min<std::int64_t>(physicsAccumulator_ / step, MAX_PHYSICS_STEPS_PER_FRAME));
  physicsAccumulator_ -= steps * step;
  // A frame that owes more than the cap drops the rest rather than spiralling.
  if (physicsAccumulator_ >= step) physicsAccumulator_ %= step;
  return steps;
}

}  // namespace qm::engine
