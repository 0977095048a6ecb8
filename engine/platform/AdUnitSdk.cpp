/*
 * Plays an ad network in process by turning calls into timed events. Load and Show change the ad's
 * state and queue events; FrameBegin later takes the due ones in time order and Deliver passes
 * each to its ad's listener. An ad becomes showable only when its Loaded event is delivered, so a
 * caller must load, wait for that event, then show. Scripted failures, hangs and endings are kept
 * per format, not per ad, and times come from the engine's real clock.
 */
#include "engine/platform/AdUnitSdk.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"

namespace qm::engine {

// These names serve as script parameters and as parts of the record texts, so changing one changes
// both. The "?" is reached only by a value outside the enum.
std::string_view AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::RewardVideo:
      return "reward video";
  }
  return "?";
}

std::string_view AdEventName(AdEventKind kind) {
  switch (kind) {
    case AdEventKind::Loaded:
      return "loaded";
    case AdEventKind::FailedToLoad:
      return "failed to load";
    case AdEventKind::Opening:
      return "opening";
    case AdEventKind::Started:
      return "started";
    case AdEventKind::Rewarded:
      return "rewarded";
    case AdEventKind::Closed:
      return "closed";
    case AdEventKind::LeftApplication:
      return "left the application";
  }
  return "?";
}

AdUnitSdk::AdUnitSdk(Engine& engine) : engine_(engine) {}

std::int64_t AdUnitSdk::NowTicks() const {
  return engine_.clock().realTicks();
}

void AdUnitSdk::Note(std::string what) {
  records_.push_back({engine_.clock().realTime(), std::move(what)});
}

// Whole texts are compared: "load interstitial" does not count "interstitial loaded".
int AdUnitSdk::Count(std::string_view what) const {
  return static_cast<int>(std::count_if(records_.begin(), records_.end(),
                                        [&](const Record& r) { return r.what == what; }));
}

void AdUnitSdk::Initialize(std::string_view appId) {
  appId_ = appId;
  initialized_ = true;
  Note("initialize");
}

AdHandle AdUnitSdk::CreateBanner(std::string_view unitId, AdListener listener) {
  // Handles start at 1 and are not reused, so an old handle can't reach a newer ad and 0 stays
  // free to mean none.
  const AdHandle handle = nextHandle_++;
  ads_[handle] = Ad{AdFormat::Banner, std::string(unitId), std::move(listener)};
  Note("create banner");
  return handle;
}

AdHandle AdUnitSdk::CreateInterstitial(std::string_view unitId, AdListener listener) {
  const AdHandle handle = nextHandle_++;
  ads_[handle] = Ad{AdFormat::Interstitial, std::string(unitId), std::move(listener)};
  Note("create interstitial");
  return handle;
}

// Created on first use, without a unit or a listener; Load and SetListener supply them. Later
// calls return the same handle.
AdHandle AdUnitSdk::RewardVideo() {
  if (!rewardVideo_) {
    rewardVideo_ = nextHandle_++;
    ads_[rewardVideo_] = Ad{AdFormat::RewardVideo, {}, {}};
  }
  return rewardVideo_;
}

void AdUnitSdk::SetListener(AdHandle ad, AdListener listener) {
  auto it = ads_.find(ad);
  if (it != ads_.end()) it->second.listener = std::move(listener);
}

std::string AdUnitSdk::UnitOf(AdHandle ad) const {
  auto it = ads_.find(ad);
  return it == ads_.end() ? std::string() : it->second.unitId;
}

// Even with no delay the event only joins the queue. The running order number settles ties between
// events due on the same tick.
void AdUnitSdk::Post(AdHandle ad, AdEventKind kind, double delaySeconds, std::string reason) {
  Pending pending;
  pending.dueTicks = NowTicks() + Clock::DelayTicks(delaySeconds);
  pending.order = nextOrder_++;
  pending.ad = ad;
  pending.event = AdEvent{kind, std::move(reason)};
  pending_.push_back(std::move(pending));
}

void AdUnitSdk::Load(AdHandle ad, std::string_view unitId) {
  auto it = ads_.find(ad);
  if (it == ads_.end() || it->second.removed) return;
  Ad& target = it->second;
  // An empty id keeps the unit the ad already has.
  if (!unitId.empty()) target.unitId = unitId;
  Note(fmt::format("load {}", AdFormatName(target.format)));
  // A reload gives up the ad already loaded; Show refuses until the new answer is delivered.
  target.loaded = false;
  target.loading = true;
  // Tested before the failure count, so a hanging load uses up none of the scripted failures.
  if (hanging_[target.format]) return;  // no answer, ever
  int& failures = failuresLeft_[target.format];
  // With a count of 3, three loads of this format fail, whichever ads ask, and the fourth
  // succeeds.
  if (failures > 0) {
    --failures;
    Post(ad, AdEventKind::FailedToLoad, 0, "no fill");
  } else {
    Post(ad, AdEventKind::Loaded, 0);
  }
}

bool AdUnitSdk::IsLoaded(AdHandle ad) const {
  auto it = ads_.find(ad);
  return it != ads_.end() && !it->second.removed && it->second.loaded;
}

void AdUnitSdk::Show(AdHandle ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end() || it->second.removed) return;
  Ad& target = it->second;
  if (!target.loaded) {
    Note(fmt::format("show {} (not loaded)", AdFormatName(target.format)));
    return;
  }
  Note(fmt::format("show {}", AdFormatName(target.format)));
  target.loaded = false;  // an ad shows once
  // A negative length counts as 0, so the closing event is due at once but still waits for a
  // frame.
  const double seconds = std::max(0.0f, videoSeconds);
  onScreenUntilTicks_ = NowTicks() + Clock::DelayTicks(seconds);
  onScreenFormat_ = target.format;
  Post(ad, AdEventKind::Opening, 0);
  if (target.format == AdFormat::RewardVideo) Post(ad, AdEventKind::Started, 0);
  const bool video = target.format == AdFormat::RewardVideo;
  // A format with no script set gets a zero-initialised entry, which is Finish. Events posted with
  // equal delays are delivered in posting order, so the order of the Post calls below decides
  // whether the reward comes before or after closing.
  switch (scripts_[target.format]) {
    case AdShowScript::Finish:
      if (video) Post(ad, AdEventKind::Rewarded, seconds);
      Post(ad, AdEventKind::Closed, seconds);
      break;
    case AdShowScript::Skip:
      Post(ad, AdEventKind::Closed, seconds);
      break;
    case AdShowScript::RewardAfterClose:
      Post(ad, AdEventKind::Closed, seconds);
      if (video) Post(ad, AdEventKind::Rewarded, seconds);
      break;
    case AdShowScript::LeaveApp:
      Post(ad, AdEventKind::LeftApplication, seconds);
      // With 3 seconds of video the player leaves at 3.0 and the ad closes at 3.5, while onScreen
      // already reports nothing from 3.0.
      Post(ad, AdEventKind::Closed, seconds + BACK_FROM_LEAVING_SECONDS);
      break;
  }
}

void AdUnitSdk::Destroy(AdHandle ad) {
  auto it = ads_.find(ad);
  if (it == ads_.end() || ad == rewardVideo_ || it->second.removed) return;
  Note(fmt::format("destroy {}", AdFormatName(it->second.format)));
  // The entry stays, and Exists still finds it, until Deliver erases it. Meanwhile the removed
  // flag makes Load, Show and a second Destroy ignore it.
  if (ad == delivering_) {
    ++destroyedInOwnListener_;
    it->second.removed = true;  // its listener is running: erased once it returns
    return;
  }
  ads_.erase(it);
}

void AdUnitSdk::FailNextLoads(AdFormat format, int count) {
  failuresLeft_[format] = std::max(0, count);
}

void AdUnitSdk::SetLoadsHang(AdFormat format, bool hang) {
  hanging_[format] = hang;
}

void AdUnitSdk::SetShowScript(AdFormat format, AdShowScript script) {
  scripts_[format] = script;
}

std::optional<AdUnitSdk::OnScreen> AdUnitSdk::onScreen() const {
  const std::int64_t now = NowTicks();
  if (now >= onScreenUntilTicks_) return std::nullopt;
  return OnScreen{onScreenFormat_, static_cast<float>(Clock::ToSeconds(onScreenUntilTicks_ - now))};
}

void AdUnitSdk::Deliver(const Pending& pending) {
  auto it = ads_.find(pending.ad);
  // The lookup happens per event, so an ad destroyed by an earlier listener in the same pass gets
  // nothing more.
  if (it == ads_.end() || it->second.removed) return;  // destroyed: its events go with it
  Ad& ad = it->second;
  // State changes before the listener is called, so a listener told of Loaded can show the ad
  // straight away.
  switch (pending.event.kind) {
    case AdEventKind::Loaded:
      ad.loading = false;
      ad.loaded = true;
      break;
    case AdEventKind::FailedToLoad:
      ad.loading = false;
      break;
    default:
      break;
  }
  // Recorded even when the ad has no listener.
  Note(fmt::format("{} {}", AdFormatName(ad.format), AdEventName(pending.event.kind)));
  if (!ad.listener) return;
  // The listener may load, show or destroy anything, this ad included: it runs on a copy.
  const AdListener listener = ad.listener;
  delivering_ = pending.ad;
  listener(pending.event);
  delivering_ = 0;
  // Looked up afresh, as the listener may have changed the map.
  auto after = ads_.find(pending.ad);
  if (after != ads_.end() && after->second.removed) ads_.erase(after);
}

void AdUnitSdk::FrameBegin() {
  if (pending_.empty()) return;
  const std::int64_t now = NowTicks();
  // Only what was posted before this pass and is due: an event posted by a listener waits for
  // the next frame, so no listener is ever re-entered.
  const std::uint64_t postedBefore = nextOrder_;
  // Due events leave the queue before any listener runs, since listeners may post to pending_ and
  // upset a walk over it.
  std::vector<Pending> due;
  std::erase_if(pending_, [&](const Pending& p) {
    if (p.order >= postedBefore || p.dueTicks > now) return false;
    due.push_back(p);
    return true;
  });
  // Due time comes first, then posting order: after one long frame, an event due at tick 100
  // precedes one due at 120 even if posted later.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueTicks != b.dueTicks ? a.dueTicks < b.dueTicks : a.order < b.order;
  });
  for (const Pending& pending : due)
    Deliver(pending);
}

}  // namespace qm::engine
