/*
 * Keeps a flat list of delayed and repeating calls, each holding its owner, method name and due
 * time in scaled clock ticks. Adding appends and cancelling only sets a flag; RunDue, run once per
 * frame, picks the due calls, runs them through Component::CallMethod and then erases finished,
 * cancelled and ownerless entries.
 */
#include "engine/core/CallScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

void CallScheduler::Add(Component& owner, std::string_view method, float delaySeconds,
                        float intervalSeconds) {
  const Clock& clock = engine_.clock();
  calls_.push_back({&owner, std::string(method),
                    clock.timeTicks() + Clock::DelayTicks(std::max(0.0f, delaySeconds)),
                    intervalSeconds > 0 ? Clock::DelayTicks(intervalSeconds) : 0, clock.frame()});
}

void CallScheduler::Cancel(const Component& owner, std::string_view method) {
  // Entries are flagged, not erased, because a method run by RunDue may cancel calls while RunDue
  // still holds indexes into calls_.
  for (Call& call : calls_) {
    if (call.owner.get() == &owner && call.method == method) call.cancelled = true;
  }
}

void CallScheduler::CancelAll(const Component& owner) {
  for (Call& call : calls_) {
    if (call.owner.get() == &owner) call.cancelled = true;
  }
}

bool CallScheduler::IsPending(const Component& owner, std::string_view method) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner.get() == &owner && call.method == method;
  });
}

bool CallScheduler::IsPending(const Component& owner) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const Call& call) {
    return !call.cancelled && call.owner.get() == &owner;
  });
}

void CallScheduler::RunDue() {
  const Clock& clock = engine_.clock();
  const std::int64_t now = clock.timeTicks();
  // Due calls run in the order they fall due; calls added while running wait for the next
  // frame at the earliest.
  std::vector<std::size_t> due;
  for (std::size_t i = 0; i < calls_.size(); ++i) {
    const Call& call = calls_[i];
    if (call.cancelled || call.dueTicks > now || call.addedFrame >= clock.frame()) continue;
    Component* owner = call.owner.get();
    if (!owner || !owner->object().shownInScene()) continue;  // held while hidden
    due.push_back(i);
  }
  std::stable_sort(due.begin(), due.end(), [&](std::size_t a, std::size_t b) {
    return calls_[a].dueTicks < calls_[b].dueTicks;
  });
  for (std::size_t index : due) {
    // Copy what the call needs: running it may add calls and move the vector.
    Call call = calls_[index];
    if (calls_[index].cancelled) continue;
    if (call.intervalTicks > 0) {
      // Rounds missed while the owner was hidden are not replayed: a 1 s repeat due at 2 s that
      // runs at 10 s is next due at 10 s plus one tick, not at 3 s.
      calls_[index].dueTicks = std::max(call.dueTicks + call.intervalTicks, now + 1);
    } else {
      // Marked done before the method runs, so inside it IsPending no longer counts this call and
      // it can schedule itself anew.
      calls_[index].cancelled = true;
    }
    if (Component* owner = call.owner.get(); owner && owner->object().shownInScene())
      owner->CallMethod(call.method);
  }
  std::erase_if(calls_, [](const Call& call) { return call.cancelled || !call.owner; });
}

}  // namespace qm::engine
