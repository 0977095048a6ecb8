#pragma once
// Game time. Headless runs count integer ticks of virtual time, so a wait of 5 s at 60 frames
// per second ends exactly on frame 300; a window feeds its real frame time, rounded to ticks.
#include <array>
#include <cstdint>

namespace qm::engine {

class Clock {
 public:
  // 60 frames per second and 50 physics steps per second are both whole numbers of ticks,
  // and so are time scales with up to six decimals.
  static constexpr std::int64_t TICKS_PER_SECOND = 60'000'000;
  static constexpr int MAX_PHYSICS_STEPS_PER_FRAME = 8;

  static std::int64_t ToTicks(double seconds);
  // A wait or delay given in seconds, rounded to the microsecond first, so that a float such
  // as 0.6f (0.60000002 s) ends on the frame that 0.6 s names.
  // Waits beyond MAX_DELAY_SECONDS (about 317 years) count as that; NaN or negative as 0.
  static std::int64_t DelayTicks(double seconds);
  static constexpr double MAX_DELAY_SECONDS = 1e10;
  static double ToSeconds(std::int64_t ticks) {
    return static_cast<double>(ticks) / TICKS_PER_SECOND;
  }

  // Scaled time since start (stops while paused), seconds.
  double time() const { return ToSeconds(timeTicks_); }
  // Scaled time of this frame, seconds; inside a physics step it is the physics step. Inline,
  // as smoothFrameTime: components read them every frame, across the library boundary.
  float frameTime() const {
    if (inPhysicsStep_) return physicsStep_;
    return static_cast<float>(ToSeconds(frameTicks_));
  }
  // Moving average of frameTime over the last frames; 0 at time scale 0.
  float smoothFrameTime() const {
    if (timeScale_ <= 0 || recentCount_ == 0) return 0;
    return static_cast<float>(ToSeconds(recentSum_) / recentCount_);
  }
  // Real, unscaled time: it runs on while paused.
  float realFrameTime() const { return static_cast<float>(ToSeconds(realFrameTicks_)); }
  double realTime() const { return ToSeconds(realTicks_); }
  // Scaled time since the active scene was loaded.
  double sceneTime() const { return ToSeconds(timeTicks_ - sceneStartTicks_); }
  std::int64_t frame() const { return frame_; }

  float timeScale() const { return timeScale_; }
  void SetTimeScale(float scale);  // negative values read as 0
  // Length of one physics step in scaled seconds (default 0.02). Slow motion shortens it.
  float physicsStep() const { return physicsStep_; }
  void SetPhysicsStep(float seconds);
  bool inPhysicsStep() const { return inPhysicsStep_; }

  std::int64_t timeTicks() const { return timeTicks_; }
  std::int64_t realTicks() const { return realTicks_; }
  std::int64_t physicsStepTicks() const { return ToTicks(physicsStep_); }

  // The engine's loop drives these.
  void BeginFrame(std::int64_t realTicks);
  // Number of physics steps this frame owes; takes them out of the accumulator.
  int TakePhysicsSteps();
  void SetInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }
  void MarkSceneStart() { sceneStartTicks_ = timeTicks_; }

 private:
  static constexpr int SMOOTHING_FRAMES = 10;

  std::int64_t timeTicks_ = 0;
  std::int64_t frameTicks_ = 0;
  std::int64_t realTicks_ = 0;
  std::int64_t realFrameTicks_ = 0;
  std::int64_t sceneStartTicks_ = 0;
  std::int64_t physicsAccumulator_ = 0;
  std::int64_t frame_ = 0;
  float timeScale_ = 1;
  float physicsStep_ = 0.02f;
  bool inPhysicsStep_ = false;
  std::array<std::int64_t, SMOOTHING_FRAMES> recentFrames_{};
  int recentCount_ = 0;
  int recentNext_ = 0;
  std::int64_t recentSum_ = 0;  // of recentFrames_, kept with it
};

}  // namespace qm::engine
