/*
 * Keeps banners, interstitials and rewarded videos loaded and shows them through one live
 * mediator. The class-level calls reach it through Instance, and s_mode then picks the network:
 * Mix turns to the second one only when the first answers false. SDK events return through
 * Listener to the handlers, which mostly leave flags; OnFrame turns those into time stamps,
 * retries, reloads and deferred destroys. SetRewardActions must run before a rewarded video is
 * shown, because the close and reward events call whatever actions are then in place. OnCreate
 * settles which copy is live, and the other lifecycle methods do nothing on a copy that is not.
 */
#include "services/AdMediator.h"

#include "services/AdConf.h"
#include "session/InfoBubble.h"

namespace qm::game {
namespace {

// The gates' own sequence: a fixed offset from the run's seed.
constexpr std::uint64_t AD_RANDOM_SALT = 0xad5eed5ad5eedull;

std::int64_t Ticks(double seconds) {
  return engine::Clock::DelayTicks(seconds);
}

}  // namespace

// These values repeat the initialisers in the header, so a changed default has to be changed in
// both places. Instance is left alone, since OnCreate calls this just before the claim.
void AdMediator::ResetClassState() {
  requireConfig = false;
  s_showAdBar = -1;
  s_showInterstitial = 85;
  s_noAdCount = 3;
  s_PlayCount = 0;
  s_mode = AdNetworkMode::Mix;
  VideoCheckCount = 0;
}

void AdMediator::RewardRequest::Answer(bool success) {
  if (answered) return;  // a later close or result pays nothing
  // Set before the callback runs, so an answer that arrives from inside the callback is already
  // refused.
  answered = true;
  if (closeCallback) closeCallback(success);
}

engine::AdUnitSdk& AdMediator::Sdk() const {
  return engine().Service<engine::AdUnitSdk>();
}

void AdMediator::OnCreate() {
  // A new run's first mediator: the class-level state starts afresh.
  if (!Instance) ResetClassState();
  // The first copy wins; a later one goes at once and initialises nothing.
  live = engine().ClaimSingleton(*this, Instance);
  if (!live) {
    Log::Debug("ads", "a second AdMediator at {}: destroyed", object().Path());
    return;
  }
  // The ids are copied here because OnStart passes appId to the SDK and the first load requests
  // follow at once.
  AdConf& conf = AdConf::Instance();
  appId = conf.appId.RawValue();
  adBarUnitId = conf.adBarUnitId.RawValue();
  adInterstitialUnitId = conf.adInterstitialUnitId.RawValue();
  adRewardVideoUnitId = conf.adRewardVideoUnitId.RawValue();
  random_.Seed(engine().config().seed ^ AD_RANDOM_SALT);
}

void AdMediator::OnStart() {
  if (!live) return;
  engine::AdUnitSdk& sdk = Sdk();
  sdk.Initialize(appId);
  m_VideoAdNetwork = &object().Add<VideoAdNetwork>();
  rewardBasedVideo = sdk.RewardVideo();
  // The listener is in place before RequestRewardedVideo below, so the outcome of the first load
  // is not missed.
  sdk.SetListener(rewardBasedVideo, Listener(&AdMediator::HandleRewardBasedVideoEvent));
  // requireConfig is class-level, so the delayed banner request starts once until ResetClassState
  // clears it.
  if (!requireConfig) {
    requireConfig = true;
    StartRoutine(RequestBannerNextFrame());
  }
  RequestInterstitial();
  RequestRewardedVideo();
}

void AdMediator::OnDestroyed() {
  if (!live) return;
  engine::AdUnitSdk& sdk = Sdk();
  if (bannerView) sdk.Destroy(bannerView);
  if (interstitial) sdk.Destroy(interstitial);
  // The rewarded video was obtained from the SDK and not created here, so it is only detached,
  // while the banner and the interstitial are destroyed.
  sdk.SetListener(rewardBasedVideo, {});
  if (Instance.get() == this) Instance = nullptr;
}

Routine AdMediator::RequestBannerNextFrame() {
  co_await NextFrame();
  RequestBanner();
}

engine::AdListener AdMediator::Listener(void (AdMediator::*handler)(const engine::AdEvent&)) {
  // The closure holds a Ref and looks the mediator up on each event, so an event that comes after
  // the mediator is gone is dropped.
  return [self = Ref<AdMediator>(this), handler](const engine::AdEvent& event) {
    if (AdMediator* mediator = self.get()) (mediator->*handler)(event);
  };
}

// --- banner

void AdMediator::DestroyBanner() {
  if (!bannerView) return;
  Sdk().Destroy(bannerView);
  bannerView = 0;
}

void AdMediator::RequestBanner() {
  // The old banner goes before the gate is drawn, so there is at most one banner, and a failed
  // draw leaves none. With s_showAdBar at -1 this method only removes.
  DestroyBanner();
  if (!random_.Percent(s_showAdBar)) return;
  engine::AdUnitSdk& sdk = Sdk();
  bannerView = sdk.CreateBanner(adBarUnitId, Listener(&AdMediator::HandleBannerEvent));
  sdk.Load(bannerView);
}

void AdMediator::HandleBannerEvent(const engine::AdEvent& event) {
  using engine::AdEventKind;
  switch (event.kind) {
    case AdEventKind::Loaded:
      isBarLoadError = false;
      updateLastLoadBarTime = true;
      barFailedCount = 0;
      break;
    case AdEventKind::FailedToLoad:
      isBarLoadError = true;
      // The handler asks for a time stamp instead of taking one; OnFrame writes it, so the retry
      // delay counts from the first update after the failure.
      updateLastLoadBarTime = true;
      ++barFailedCount;
      break;
    case AdEventKind::Opening:
      Log::Debug("ads", "HandleAdOpened event received");
      break;
    case AdEventKind::Closed:
      Log::Debug("ads", "HandleAdClosed event received");
      break;
    case AdEventKind::LeftApplication:
      // The banner is what raised this event, so its destroy is left to DoDeferredWork.
      destroyBannerPending = true;
      break;
    default:
      break;
  }
}

// --- interstitial

void AdMediator::DestoryInterstitial() {
  if (!interstitial) return;
  Sdk().Destroy(interstitial);
  interstitial = 0;
}

// Replaces the current interstitial with a new one, so it must not be called from
// HandleInterstitialEvent; that handler sets requestInterstitialPending instead. The failure count
// is kept, and only a Loaded event sets it back to 0.
void AdMediator::RequestInterstitial() {
  DestoryInterstitial();
  engine::AdUnitSdk& sdk = Sdk();
  interstitial =
      sdk.CreateInterstitial(adInterstitialUnitId, Listener(&AdMediator::HandleInterstitialEvent));
  sdk.Load(interstitial);
}

void AdMediator::HandleInterstitialEvent(const engine::AdEvent& event) {
  using engine::AdEventKind;
  switch (event.kind) {
    case AdEventKind::Loaded:
      isSpotoLoadError = false;
      updateLastLoadSpotTime = true;
      spotFailedCount = 0;
      break;
    case AdEventKind::FailedToLoad:
      isSpotoLoadError = true;
      updateLastLoadSpotTime = true;
      ++spotFailedCount;
      break;
    case AdEventKind::Opening:
      Log::Debug("ads", "HandleAdOpened event received");
      break;
    case AdEventKind::Closed:
      requestInterstitialPending = true;  // the new one replaces this one after its handler
      break;
    case AdEventKind::LeftApplication:
      destroyInterstitialPending = true;
      break;
    default:
      break;
  }
}

void AdMediator::ShowInterstitial(float time) {
  bShowInterstitial = true;
  // The deadline is absolute. Arming with 0.5 and then, 0.2 s later, with 0.5 again shows one
  // interstitial 0.7 s after the first call.
  fShowInterstitial = clock().realTicks() + Ticks(time);
}

void AdMediator::ShowInterstitial() {
  switch (s_mode) {
    case AdNetworkMode::Mix:
      // The second network is tried only when the first has nothing loaded, and that miss has
      // already started a new load on the first.
      if (!ShowInterstitialFirstNetwork()) ShowInterstitialSecondNetwork();
      break;
    case AdNetworkMode::FirstNetworkOnly:
      ShowInterstitialFirstNetwork();
      break;
    case AdNetworkMode::SecondNetworkOnly:
      ShowInterstitialSecondNetwork();
      break;
  }
}

bool AdMediator::ShowInterstitialFirstNetwork() {
  engine::AdUnitSdk& sdk = Sdk();
  if (!interstitial || !sdk.IsLoaded(interstitial)) {
    // Clearing the error cancels a waiting retry, so OnFrame does not replace the load that starts
    // on the next line. This path ignores MAX_FAILURES, so showing can still start a load after
    // the timed retries have stopped.
    isSpotoLoadError = false;
    RequestInterstitial();
    return false;
  }
  // A gated-out interstitial still answers true: the second network is not tried.
  if (random_.Percent(s_showInterstitial)) sdk.Show(interstitial);
  return true;
}

bool AdMediator::ShowInterstitialSecondNetwork() {
  VideoAdNetwork* network = m_VideoAdNetwork.get();
  if (!network || !network->IsVideoAdReady()) return false;
  // The gate is drawn only when a video is ready, and a failed draw still returns true, as on the
  // first network.
  if (random_.Percent(s_showInterstitial)) network->ShowVideoAd();
  return true;
}

// --- rewarded video

void AdMediator::RequestRewardedVideo() {
  // Clearing both flags switches off the two reload triggers in OnFrame until a new event sets
  // one. The same handle is loaded again, so unlike the interstitial nothing is destroyed.
  isVideoLoadError = false;
  isVideoClosed = false;
  lastLoadVideoTime = lastVideoCloseTime = clock().realTicks();
  Sdk().Load(rewardBasedVideo, adRewardVideoUnitId);
}

void AdMediator::HandleRewardBasedVideoEvent(const engine::AdEvent& event) {
  using engine::AdEventKind;
  switch (event.kind) {
    case AdEventKind::Loaded:
      isVideoLoadError = false;
      updateLastLoadVideoTime = true;
      videoFailedCount = 0;
      break;
    case AdEventKind::FailedToLoad:
      isVideoLoadError = true;
      updateLastLoadVideoTime = true;
      ++videoFailedCount;
      break;
    case AdEventKind::Opening:
      Log::Debug("ads", "HandleRewardBasedVideoOpened event received");
      break;
    case AdEventKind::Rewarded:
      // This only marks the request as earned; the caller hears of it at Closed. A Rewarded event
      // therefore has to come before Closed to count.
      if (onRewardFunc) onRewardFunc();
      break;
    case AdEventKind::Closed:
      if (onCloseFunc) onCloseFunc();
      // Set after the close action, so a RequestRewardedVideo made from inside the caller's
      // callback does not cancel the reload that follows a close.
      isVideoClosed = true;
      updateVideoCloseTime = true;
      break;
    default:
      break;
  }
}

bool AdMediator::ShowRewardVideo() {
  switch (s_mode) {
    case AdNetworkMode::Mix:
      // The || stops at the first success, so one call shows at most one video. True means that a
      // network took the request, not that a reward was earned.
      return ShowRewardVideoFirstNetwork() || ShowRewardVideoSecondNetwork();
    case AdNetworkMode::FirstNetworkOnly:
      return ShowRewardVideoFirstNetwork();
    case AdNetworkMode::SecondNetworkOnly:
      return ShowRewardVideoSecondNetwork();
  }
  return false;
}

bool AdMediator::ShowRewardVideoFirstNetwork() {
  engine::AdUnitSdk& sdk = Sdk();
  if (sdk.IsLoaded(rewardBasedVideo)) {
    sdk.Show(rewardBasedVideo);
    return true;
  }
  // A miss starts a load, so a later call may find a video ready.
  RequestRewardedVideo();
  return false;
}

bool AdMediator::ShowRewardVideoSecondNetwork() {
  VideoAdNetwork* network = m_VideoAdNetwork.get();
  if (!network) return false;
  // This network reports one final result, which goes straight to m_OnCloseAdCallback instead of
  // through separate reward and close actions.
  return network->ShowRewardVideo([self = Ref<AdMediator>(this)](bool success, const std::string&) {
    AdMediator* mediator = self.get();
    if (mediator && mediator->m_OnCloseAdCallback) mediator->m_OnCloseAdCallback(success);
  });
}

bool AdMediator::IsRewardVideoReadyFirstNetwork() {
  return Sdk().IsLoaded(rewardBasedVideo);
}

bool AdMediator::IsRewardVideoReadySecondNetwork() {
  VideoAdNetwork* network = m_VideoAdNetwork.get();
  return network && network->IsRewardVideoReady();
}

bool AdMediator::IsRewardVideoReady() {
  switch (s_mode) {
    case AdNetworkMode::Mix:
      return IsRewardVideoReadyFirstNetwork() || IsRewardVideoReadySecondNetwork();
    case AdNetworkMode::FirstNetworkOnly:
      return IsRewardVideoReadyFirstNetwork();
    case AdNetworkMode::SecondNetworkOnly:
      return IsRewardVideoReadySecondNetwork();
  }
  return false;
}

// Unlike IsRewardVideoReady, this can start a load. In Mix mode it does so even when the second
// network is ready, so the first is refilled as well.
bool AdMediator::CheckRewardVideoReady() {
  const bool first = IsRewardVideoReadyFirstNetwork();
  if (!first && s_mode != AdNetworkMode::SecondNetworkOnly) RequestRewardedVideo();
  return IsRewardVideoReady();
}

void AdMediator::SetRewardActions(OnCloseAdCallback closeCallback) {
  // Each request has its own record: the actions stay in place until the next request, but a
  // record that has answered never answers again, so a late close or result pays nothing.
  auto request = std::make_shared<RewardRequest>();
  request->closeCallback = std::move(closeCallback);
  // The three actions share one record. On the first network Rewarded sets bReward and Closed then
  // answers true; Closed alone answers false.
  onRewardFunc = [request] { request->bReward = true; };
  onCloseFunc = [request] { request->Answer(request->bReward); };
  m_OnCloseAdCallback = [request](bool success) { request->Answer(success); };
}

// --- class-level operations

void AdMediator::s_ShowInterstitial(float time) {
  if (AdMediator* mediator = Instance.get()) mediator->ShowInterstitial(time);
}

void AdMediator::s_ShowRewardVideo(OnCloseAdCallback closeCallback) {
  AdMediator* mediator = Instance.get();
  // Readiness is checked before the actions are replaced, so a refused call leaves the actions of
  // an earlier request untouched.
  if (!mediator || !mediator->IsRewardVideoReady()) {
    InfoBubble::s_ShowText(NOT_READY_NOTICE);
    return;
  }
  mediator->SetRewardActions(std::move(closeCallback));
  mediator->ShowRewardVideo();
}

void AdMediator::s_ShowInterstitialOrVideo(float time, OnCloseAdCallback closeCallback) {
  AdMediator* mediator = Instance.get();
  if (mediator && mediator->IsRewardVideoReady()) {
    // The video gate follows the interstitial gate: 85 gives 0.6 * 85 = 51, which passes 52 draws
    // of 100. When the draw fails, the interstitial is armed and closeCallback is not called.
    const int gate = static_cast<int>(0.6f * static_cast<float>(s_showInterstitial));
    if (mediator->random_.Percent(gate)) {
      mediator->SetRewardActions(std::move(closeCallback));
      mediator->ShowRewardVideo();
      return;
    }
  }
  s_ShowInterstitial(time);
}

bool AdMediator::s_IsVideoReady() {
  AdMediator* mediator = Instance.get();
  return mediator && mediator->IsRewardVideoReady();
}

void AdMediator::s_CheckVideoReady(int count) {
  ++VideoCheckCount;
  // With count 3, three calls only count; the fourth makes 4, resets to 0 and runs the check. The
  // count is reset even when there is no mediator.
  if (VideoCheckCount <= count) return;
  VideoCheckCount = 0;
  if (AdMediator* mediator = Instance.get()) mediator->CheckRewardVideoReady();
}

// --- the update

void AdMediator::DoDeferredWork() {
  if (destroyBannerPending) {
    destroyBannerPending = false;
    DestroyBanner();
  }
  if (destroyInterstitialPending) {
    destroyInterstitialPending = false;
    requestInterstitialPending = false;  // a closed event of the gone ad asks nothing
    DestoryInterstitial();
  }
  if (requestInterstitialPending) {
    requestInterstitialPending = false;
    RequestInterstitial();
  }
}

// The order matters: deferred work first, then the stamps, then the retry tests. A failure
// reported since the last update is stamped with now, so its elapsed time is 0 and the retry waits
// the full 30 s.
void AdMediator::OnFrame() {
  if (!live) return;
  const std::int64_t now = clock().realTicks();
  const std::int64_t retryTicks = Ticks(RETRY_SECONDS);
  DoDeferredWork();
  // 1. Stamp the times the handlers asked for.
  if (updateLastLoadBarTime) {
    lastLoadBarTime = now;
    updateLastLoadBarTime = false;
  }
  if (updateLastLoadVideoTime) {
    lastLoadVideoTime = now;
    updateLastLoadVideoTime = false;
  }
  if (updateLastLoadSpotTime) {
    lastLoadSpotTime = now;
    updateLastLoadSpotTime = false;
  }
  if (updateVideoCloseTime) {
    lastVideoCloseTime = now;
    updateVideoCloseTime = false;
  }
  // 2. Banner retry.
  if (isBarLoadError && barFailedCount <= MAX_FAILURES && now - lastLoadBarTime >= retryTicks) {
    lastLoadBarTime = now;
    // Cleared so that one failure gives one retry; the next FailedToLoad sets it again. The tenth
    // failure in a row still passes the <= test, and the eleventh ends the retries.
    isBarLoadError = false;
    RequestBanner();
  }
  // 3. Video reload: after a failure, or 10 s after a close.
  const bool retryVideo =
      isVideoLoadError && videoFailedCount <= MAX_FAILURES && now - lastLoadVideoTime >= retryTicks;
  const bool reloadAfterClose =
      isVideoClosed && now - lastVideoCloseTime >= Ticks(VIDEO_RELOAD_SECONDS);
  // The flags need no clearing here, because RequestRewardedVideo resets both. A reload after a
  // close does not look at the failure count.
  if (retryVideo || reloadAfterClose) RequestRewardedVideo();
  // 4. Interstitial retry.
  if (isSpotoLoadError && spotFailedCount <= MAX_FAILURES && now - lastLoadSpotTime >= retryTicks) {
    isSpotoLoadError = false;
    lastLoadSpotTime = now;
    RequestInterstitial();
  }
  // 5. The armed interstitial.
  if (bShowInterstitial && now >= fShowInterstitial) {
    // Disarmed before the attempt, so each arming gives one try: if nothing is loaded, the
    // interstitial is not shown later by itself.
    bShowInterstitial = false;
    ShowInterstitial();
  }
}

QM_REGISTER_COMPONENT(AdMediator)

}  // namespace qm::game
