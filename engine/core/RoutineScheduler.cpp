/*
 * Drives component coroutines from one wait to the next. Start takes over the coroutine frame,
 * stores it in a RoutineState and runs the first step; a wait then writes its kind and deadline
 * into that state through the promise's root pointer. ResumeFrame and ResumePhysicsStep scan the
 * states and resume those that are due. A routine that ends, fails or is stopped has its frame
 * destroyed by Finish, while its emptied entry stays in states_ until Compact, so positions hold
 * during a pass.
 */
#include "engine/core/RoutineScheduler.h"

#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

using detail::RoutineState;
using detail::WaitKind;

// ---- the coroutine type and its waits

Routine& Routine::operator=(Routine&& other) noexcept {
  // Without this check, a self-move would destroy the very frame it is meant to keep.
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = {};
  }
  return *this;
}

// Release empties the handle, so a frame handed to the scheduler is not destroyed a second time
// here.
Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// The child inherits the parent's root, so its waits are recorded in the same state, and current
// moves to the child, so the next Resume continues the innermost coroutine. Returning the handle
// switches to the child without nesting another resume call.
std::coroutine_handle<> Routine::await_suspend(
    std::coroutine_handle<promise_type> parent) noexcept {
  promise_type& child = handle_.promise();
  child.root = parent.promise().root;
  child.continuation = parent;
  if (child.root) child.root->current = handle_;
  return handle_;
}

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> self) noexcept {
  promise_type& promise = self.promise();
  RoutineState* state = promise.root;
  // A nested routine that ends normally hands control back to the one awaiting it. After an
  // exception the parent is not continued: control returns to Resume, which sees failed and
  // destroys the whole chain.
  if (promise.continuation) {
    if (state && !state->failed) {
      state->current = promise.continuation;
      return promise.continuation;
    }
    return std::noop_coroutine();
  }
  // The outermost frame stays suspended at its end, and Finish destroys it once Resume regains
  // control.
  if (state) state->finished = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::string what = "unknown exception";
  try {
    // Rethrowing the exception in flight is how its type and message are recovered. It goes no
    // further than this function, so the code that resumed the routine does not see it.
    throw;
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  if (root) {
    root->failed = true;
    Component* owner = root->owner.get();
    Log::Error("routine", "routine '{}' of {} ended by an exception: {}",
               root->name.empty() ? "(unnamed)" : root->name,
               owner ? owner->object().Path() : "a destroyed object", what);
  }
}

namespace {
// Stores what the passes need to decide when h is due. A coroutine without a root was not started
// by the scheduler, so nothing is recorded for it.
void Record(std::coroutine_handle<Routine::promise_type> h, WaitKind kind, double seconds) {
  RoutineState* state = h.promise().root;
  if (!state) return;
  Clock& clock = state->engine->clock();
  state->wait = kind;
  state->current = h;
  state->suspendedFrame = clock.frame();
  // Deadlines are absolute ticks on the chosen clock: if it reads 1000 and DelayTicks returns 500,
  // the routine is due from 1500 on.
  if (kind == WaitKind::ScaledTime)
    state->waitUntilTicks = clock.timeTicks() + Clock::DelayTicks(seconds);
  if (kind == WaitKind::RealTime)
    state->waitUntilTicks = clock.realTicks() + Clock::DelayTicks(seconds);
  if (kind == WaitKind::NextPhysicsStep)
    state->suspendedPhysicsStep = state->engine->routines().physicsStepCount();
}
}  // namespace

void Seconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Record(h, WaitKind::ScaledTime, seconds);
}
void RealSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Record(h, WaitKind::RealTime, seconds);
}
void NextFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Record(h, WaitKind::NextFrame, 0);
}
void NextPhysicsStep::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Record(h, WaitKind::NextPhysicsStep, 0);
}
void Until::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
  Record(h, WaitKind::Predicate, 0);
  // Must follow the start of the step, because Resume clears the previous predicate before it
  // continues the coroutine.
  if (RoutineState* state = h.promise().root) state->predicate = predicate;
}

// ---- the scheduler

RoutineScheduler::~RoutineScheduler() {
  // RoutineState holds a bare handle and destroys nothing itself, so clearing the list alone would
  // leak the frames.
  StopEverything();
  states_.clear();
}

// Returns an empty id when the routine is invalid or its owner is not shown. Otherwise the id is
// returned even if the routine already ended in its first step.
RoutineId RoutineScheduler::Start(Component& owner, Routine routine, std::string name) {
  if (!routine.valid()) return {};
  if (!owner.object().shownInScene()) {
    Log::Debug("routine", "routine '{}' not started: {} is not shown in the scene",
               name.empty() ? "(unnamed)" : name, owner.object().Path());
    return {};  // the routine is dropped with its frame
  }
  auto state = std::make_unique<RoutineState>();
  state->engine = &engine_;
  state->id = RoutineId{nextId_++};
  state->owner = &owner;
  state->name = std::move(name);
  state->outer = routine.Release();
  // Needed before the first resume: waits and nested routines find the state through this pointer.
  state->outer.promise().root = state.get();
  state->current = state->outer;
  state->suspendedFrame = engine_.clock().frame();
  state->suspendedPhysicsStep = physicsSteps_;
  // The reference survives growth of states_, since the vector holds pointers and the state itself
  // does not move. The first step may well start further routines.
  RoutineState& ref = *state;
  states_.push_back(std::move(state));
  owner.routineCount_++;
  const RoutineId id = ref.id;
  Resume(ref);  // the first step runs inside the caller
  return id;
}

// Runs one step, up to the next wait or the end. The old wait is cleared beforehand because the
// step records its new one as it suspends.
void RoutineScheduler::Resume(RoutineState& state) {
  ++depth_;
  state.running = true;
  state.wait = WaitKind::None;
  state.predicate = nullptr;
  state.current.resume();
  state.running = false;
  --depth_;
  // Only now is the coroutine suspended again and its frame may be destroyed, so a stop requested
  // during the step is carried out here.
  if (state.failed || state.finished || state.stopped) Finish(state);
}

// The handles are cleared before the frame is destroyed: destructors of the routine's locals may
// stop routines again, and such a call then finds outer empty and returns.
void RoutineScheduler::Finish(RoutineState& state) {
  if (!state.outer) return;
  auto outer = state.outer;
  state.outer = {};
  state.current = {};
  state.stopped = true;
  ++finishedSinceCompact_;
  if (Component* owner = state.owner.get()) owner->routineCount_--;
  outer.destroy();  // destroys nested routines and every local with it
}

void RoutineScheduler::StopState(RoutineState& state) {
  if (state.stopped || !state.outer) return;
  state.stopped = true;
  // A routine that is running finishes its current step first; Resume reaps it.
  if (!state.running) Finish(state);
}

void RoutineScheduler::Stop(RoutineId id) {
  // Loops by index, as destroying a frame runs destructors that could add to states_ and
  // invalidate iterators.
  for (std::size_t i = 0; i < states_.size(); ++i) {
    if (states_[i]->id == id) StopState(*states_[i]);
  }
}

// Names need not be unique: every routine of this owner with the name is stopped. The count,
// raised by Start and lowered by Finish, spares the scan for owners without routines.
void RoutineScheduler::StopNamed(const Component& owner, std::string_view name) {
  if (owner.routineCount_ == 0) return;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    RoutineState& state = *states_[i];
    if (state.owner.get() == &owner && state.name == name) StopState(state);
  }
}

void RoutineScheduler::StopAll(const Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (std::size_t i = 0; i < states_.size(); ++i) {
    RoutineState& state = *states_[i];
    if (state.owner.get() == &owner) StopState(state);
  }
}

void RoutineScheduler::StopEverything() {
  for (std::size_t i = 0; i < states_.size(); ++i)
    StopState(*states_[i]);
}

// A routine stopped from within its own step counts as not running, although that step is still
// finishing.
bool RoutineScheduler::IsRunning(const Component& owner, std::string_view name) const {
  if (owner.routineCount_ == 0) return false;
  for (const auto& state : states_) {
    if (!state->stopped && state->outer && state->owner.get() == &owner && state->name == name)
      return true;
  }
  return false;
}

std::size_t RoutineScheduler::liveCount() const {
  std::size_t count = 0;
  for (const auto& state : states_)
    if (state->outer && !state->stopped) ++count;
  return count;
}

void RoutineScheduler::ResumeFrame() {
  const Clock& clock = engine_.clock();
  // The count is fixed up front, so routines started during this pass are not visited. Their first
  // step already ran in Start.
  const std::size_t count = states_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    if (!state.outer || state.stopped || state.running) continue;
    // A routine suspended in frame 10 is considered from frame 11 on, even when its deadline has
    // already passed.
    if (clock.frame() <= state.suspendedFrame) continue;  // every wait yields a frame
    Component* owner = state.owner.get();
    // The owner died without its routine being stopped, so the routine ends here instead of
    // running on without it.
    if (!owner) {
      StopState(state);
      continue;
    }
    bool due = false;
    switch (state.wait) {
      case WaitKind::ScaledTime:
        due = clock.timeTicks() >= state.waitUntilTicks;
        break;
      case WaitKind::RealTime:
        due = clock.realTicks() >= state.waitUntilTicks;
        break;
      case WaitKind::NextFrame:
        due = true;
        break;
      case WaitKind::Predicate:
        due = !state.predicate || state.predicate();
        break;
      // Physics waits are left to ResumePhysicsStep.
      case WaitKind::NextPhysicsStep:
      case WaitKind::None:
        break;
    }
    if (due) Resume(state);
  }
  Compact();
}

void RoutineScheduler::ResumePhysicsStep() {
  // Counted before the scan: a routine that suspended at count 7 resumes in the pass that makes it
  // 8. If it waits again during that pass it records 8, and so is due at 9.
  ++physicsSteps_;
  const std::size_t count = states_.size();
  for (std::size_t i = 0; i < count; ++i) {
    RoutineState& state = *states_[i];
    if (!state.outer || state.stopped || state.running) continue;
    if (state.wait != WaitKind::NextPhysicsStep) continue;
    if (physicsSteps_ <= state.suspendedPhysicsStep) continue;
    if (!state.owner) {
      StopState(state);
      continue;
    }
    Resume(state);
  }
}

// While a step is running, Resume still holds a reference to its state, so erasing must wait until
// depth_ is back to 0. Entries are dropped once Finish has emptied their outer handle.
void RoutineScheduler::Compact() {
  // Runs twice a frame; most frames no routine has ended since the last time.
  if (depth_ != 0 || finishedSinceCompact_ == 0) return;
  std::erase_if(states_, [](const std::unique_ptr<RoutineState>& s) { return !s->outer; });
  finishedSinceCompact_ = 0;
}

}  // namespace qm::engine
