#pragma once
// Resumable routines: C++20 coroutines owned by a component.
//
//   Routine Blink() {
//     for (;;) { light->SetShown(!light->selfShown()); co_await Seconds(0.5f); }
//   }
//   StartRoutine(Blink());             // or StartRoutine("Blink") for a named routine
//
// Rules (see Callbacks.h for where resumption sits in the frame):
// - Starting a routine runs its first step at once, inside the caller, up to its first wait.
// - Later steps resume after the frame's OnFrame pass, in the frame in which the wait ends.
//   Every wait, even Seconds(0), yields at least to the next frame.
// - The component that starts a routine owns it: its StopAllRoutines, StopRoutine(name), and
//   deactivating or destroying its object stop it (the coroutine frame and its locals are
//   destroyed). Disabling the component does not. Stopping a routine from inside itself lets
//   the current step run to its next wait.
// - An exception escaping a step is logged and ends that routine only.
// - Never give a routine reference parameters or write it as a capturing lambda: both dangle
//   after the first wait. Keep co_await operands simple: name a predicate before awaiting it.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace qm::engine {

class Component;
class Engine;

namespace detail {
struct RoutineState;
}

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* root = nullptr;  // the scheduler entry of the outermost routine
    std::coroutine_handle<> continuation;  // the routine that awaits this one, if nested

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> self) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&& other) noexcept;
  ~Routine();

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Awaiting a routine runs it as a nested step of the caller (symmetric transfer).
  bool await_ready() const noexcept { return done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> parent) noexcept;
  void await_resume() const noexcept {}

  std::coroutine_handle<promise_type> handle() const { return handle_; }
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = {};
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  std::coroutine_handle<promise_type> handle_;
};

// Identifies one started routine, for StopRoutine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
  bool operator==(const RoutineId&) const = default;
};

namespace detail {

enum class WaitKind { None, ScaledTime, RealTime, NextFrame, NextPhysicsStep, Predicate };

struct RoutineState {
  Engine* engine = nullptr;
  RoutineId id;
  Ref<Component> owner;
  std::string name;
  std::coroutine_handle<Routine::promise_type> outer;  // owned; destroyed with the state
  std::coroutine_handle<> current;                     // innermost suspended coroutine
  WaitKind wait = WaitKind::None;
  std::int64_t waitUntilTicks = 0;
  std::int64_t suspendedFrame = 0;
  std::int64_t suspendedPhysicsStep = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  bool failed = false;
};

}  // namespace detail

// Waits. Each one yields at least until the next frame.
struct Seconds {
  float seconds;  // scaled time: stops while the game is paused
  explicit Seconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct RealSeconds {
  float seconds;  // real time: runs on while the game is paused
  explicit RealSeconds(float s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

struct NextPhysicsStep {
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

// Checked once per frame after the OnFrame pass; resumes in the first frame it holds.
struct Until {
  std::function<bool()> predicate;
  explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) const;
  void await_resume() const noexcept {}
};

}  // namespace qm::engine
