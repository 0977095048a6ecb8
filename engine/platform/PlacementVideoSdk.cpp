/*
 * Plays a placement-based video network in process. Show queues a result with its due time, and
 * FrameBegin hands it to the caller's action once that time has passed. Initialize must come
 * first, or each Show is only recorded.
 */
#include "engine/platform/PlacementVideoSdk.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace qm::engine {

std::string_view VideoOutcomeName(VideoOutcome outcome) {
  switch (outcome) {
    case VideoOutcome::Failed:
      return "Failed";
    case VideoOutcome::Skipped:
      return "Skipped";
    case VideoOutcome::Finished:
      return "Finished";
  }
  return "?";
}

PlacementVideoSdk::PlacementVideoSdk(Engine& engine) : engine_(engine) {}

void PlacementVideoSdk::Note(std::string what) {
  records_.push_back({engine_.clock().realTime(), std::move(what)});
}

int PlacementVideoSdk::Count(std::string_view what) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const Record& r) { return r.what == what; }));
}

void PlacementVideoSdk::Initialize(std::string_view gameId, bool testMode) {
  gameId_ = gameId;
  testMode_ = testMode;
  initialized_ = true;
  Note("initialize");
}

void PlacementVideoSdk::SetReady(std::string_view placement, bool ready) {
  // Stored inverted, so a placement that was never set counts as ready.
  notReady_[std::string(placement)] = !ready;
}

bool PlacementVideoSdk::IsReady(std::string_view placement) const {
  if (!initialized_) return false;
  auto it = notReady_.find(placement);
  return it == notReady_.end() || !it->second;
}

void PlacementVideoSdk::Show(std::string_view placement, VideoOutcomeAction onResult) {
  if (!IsReady(placement)) {
    // The action is dropped uncalled, so a caller waiting on it should ask IsReady first.
    Note(fmt::format("show {} (not ready)", placement));
    return;
  }
  Note(fmt::format("show {}", placement));
  const std::int64_t due =
      engine_.clock().realTicks() + Clock::DelayTicks(std::max(0.0f, videoSeconds));
  onScreenUntilTicks_ = due;
  // The outcome is copied now; a later SetOutcome leaves this video's ending alone.
  pending_.push_back({due, std::string(placement), outcome_, std::move(onResult)});
}

std::optional<float> PlacementVideoSdk::onScreen() const {
  const std::int64_t now = engine_.clock().realTicks();
  if (now >= onScreenUntilTicks_) return std::nullopt;
  return static_cast<float>(Clock::ToSeconds(onScreenUntilTicks_ - now));
}

void PlacementVideoSdk::FrameBegin() {
  if (pending_.empty()) return;
  const std::int64_t now = engine_.clock().realTicks();
  std::vector<Pending> due;
  std::vector<Pending> later;
  // Splitting keeps the order of showing, and due results are handed out in that order, not by due
  // time.
  for (Pending& p : pending_)
    (p.dueTicks <= now ? due : later).push_back(std::move(p));
  // Replaced before any action runs, so a video shown by an action joins the new queue and waits
  // for a later frame, even with a length of 0.
  pending_ = std::move(later);
  // A result action may show the next video: that one was posted after this pass began.
  for (Pending& pending : due) {
    // Recorded before the action, so the ending precedes whatever the action itself records.
    Note(fmt::format("{} {}", pending.placement, VideoOutcomeName(pending.outcome)));
    if (pending.onResult) pending.onResult(pending.outcome);
  }
}

}  // namespace qm::engine
