#pragma once
// Runs the routines of one engine. Internal to the core: components start and stop routines
// through their own methods.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace qm::engine {

class Component;
class Engine;

class RoutineScheduler {
 public:
  explicit RoutineScheduler(Engine& engine) : engine_(engine) {}
  ~RoutineScheduler();

  RoutineId Start(Component& owner, Routine routine, std::string name);
  void Stop(RoutineId id);
  void StopNamed(const Component& owner, std::string_view name);
  void StopAll(const Component& owner);
  void StopEverything();
  bool IsRunning(const Component& owner, std::string_view name) const;

  void ResumeFrame();
  void ResumePhysicsStep();
  std::size_t liveCount() const;
  std::int64_t physicsStepCount() const { return physicsSteps_; }
  // Drops the entries of finished routines; only between passes.
  void Compact();

 private:
  void Resume(detail::RoutineState& state);
  void StopState(detail::RoutineState& state);
  void Finish(detail::RoutineState& state);

  Engine& engine_;
  std::vector<std::unique_ptr<detail::RoutineState>> states_;
  std::uint64_t nextId_ = 1;
  std::int64_t physicsSteps_ = 0;
  int depth_ = 0;                         // nesting of resumes; compaction waits for the outermost
  std::size_t finishedSinceCompact_ = 0;  // entries Compact would drop
};

}  // namespace qm::engine
