#pragma once
// Delayed calls of named methods, in scaled time. Internal to the core: components use
// CallLater, CallRepeating, CancelCalls and IsCallPending.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"

namespace qm::engine {

class Component;
class Engine;

class CallScheduler {
 public:
  explicit CallScheduler(Engine& engine) : engine_(engine) {}

  void Add(Component& owner, std::string_view method, float delaySeconds, float intervalSeconds);
  void Cancel(const Component& owner, std::string_view method);
  void CancelAll(const Component& owner);
  bool IsPending(const Component& owner, std::string_view method) const;
  bool IsPending(const Component& owner) const;
  // Runs the calls that are due on shown objects; calls of hidden objects are held.
  void RunDue();

 private:
  struct Call {
    Ref<Component> owner;
    std::string method;
    std::int64_t dueTicks;
    std::int64_t intervalTicks;  // 0: once
    std::int64_t addedFrame;
    bool cancelled = false;
  };
  Engine& engine_;
  std::vector<Call> calls_;
};

}  // namespace qm::engine
