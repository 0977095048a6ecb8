#pragma once
// The one ad component of the game: it lives on a persistent object of the start-up scene and
// serves banners, interstitials and rewarded videos over two ad networks, the first through
// its SDK (engine/platform/AdUnitSdk.h), the second through the VideoAdNetwork it adds to its
// own object. Game screens never talk to the networks; they call the class-level operations:
//
//   AdMediator::s_ShowInterstitial(0.5f);                    // shown 0.5 s (real) from now
//   AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(*this, &Store::OnVideoClosed));
//
// The mediator keeps one interstitial and one rewarded video loaded, reloads them after use and
// retries failed loads every 30 s of real time until 11 have failed in a row. Its timers run in
// real time, so they go on while the game is paused (time scale 0). The first copy wins; a
// later copy destroys itself at start and initialises nothing.
//
// The networks' events reach the handlers between frames; the handlers only set flags and
// counters and run the reward and close actions. A handler never destroys the SDK object that
// raised it: that destroy (and the reload that makes a new one) waits for the next update.
// Percentage gates draw from the mediator's own random sequence (seeded from the run's seed),
// so ads never change what a seed plays.
#include <functional>
#include <memory>
#include <string>

#include "common/GameCommon.h"
#include "engine/core/Clock.h"
#include "engine/math/Random.h"
#include "engine/platform/AdUnitSdk.h"
#include "services/VideoAdNetwork.h"

namespace qm::game {

enum class AdNetworkMode { Mix = 0, FirstNetworkOnly = 1, SecondNetworkOnly = 2 };

class AdMediator : public Component {
  QM_COMPONENT(AdMediator, Component)
 public:
  using CallbackFunc = std::function<void()>;
  // The caller's end-of-video notice: true when the player earned the reward. Called at most
  // once per request.
  using OnCloseAdCallback = std::function<void(bool bSuccess)>;

  static constexpr float RETRY_SECONDS = 30;         // real time between failed-load retries
  static constexpr int MAX_FAILURES = 10;            // retries stop once more have failed
  static constexpr float VIDEO_RELOAD_SECONDS = 10;  // real time from a close to the reload
  static constexpr std::string_view NOT_READY_NOTICE = "VIDEO IS NOT READY!";

  // --- class-level state
  static inline bool requireConfig = false;   // the delayed banner start has run in this run
  static inline int s_showAdBar = -1;         // banner gate, percent; -1 never
  static inline int s_showInterstitial = 85;  // interstitial gate, percent (86 draws of 100)
  static inline int s_noAdCount = 3;          // not read
  static inline int s_PlayCount = 0;          // not read
  static inline AdNetworkMode s_mode = AdNetworkMode::Mix;
  static inline Ref<AdMediator> Instance;
  static inline int VideoCheckCount = 0;
  // Back to the values a run starts with (a fresh engine, tests).
  static void ResetClassState();

  // --- for game screens
  // Arms an interstitial for `time` seconds of real time from now; arming again moves the time
  // (one interstitial). Nothing without a mediator.
  static void s_ShowInterstitial(float time);
  // Shows a rewarded video now; closeCallback hears once whether the reward was earned. With no
  // video ready: the notice "VIDEO IS NOT READY!" and closeCallback is never called.
  static void s_ShowRewardVideo(OnCloseAdCallback closeCallback);
  // With a video ready, a rewarded video instead of the interstitial on draws up to 0.6 times
  // the interstitial gate; otherwise s_ShowInterstitial(time).
  static void s_ShowInterstitialOrVideo(float time, OnCloseAdCallback closeCallback);
  static bool s_IsVideoReady();
  // Counts calls; each call that takes the count above `count` resets it and runs
  // CheckRewardVideoReady().
  static void s_CheckVideoReady(int count);

  // A callback that reaches screen.method(bSuccess) only while the screen still exists: a
  // screen destroyed before its video ends is never called.
  template <class Screen>
  static OnCloseAdCallback ForScreen(Screen& screen, void (Screen::*method)(bool)) {
    return [target = Ref<Screen>(&screen), method](bool bSuccess) {
      if (Screen* alive = target.get()) (alive->*method)(bSuccess);
    };
  }

  // --- the first network's ids, from AdConf when the mediator is made
  std::string appId;
  std::string adBarUnitId;
  std::string adInterstitialUnitId;
  std::string adRewardVideoUnitId;

  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }

  void RequestBanner();
  void ShowBanner() { RequestBanner(); }
  void HideBanner() { DestroyBanner(); }
  void DestroyBanner();
  void RequestInterstitial();
  void DestoryInterstitial();
  void ShowInterstitial();
  void ShowInterstitial(float time);
  bool ShowInterstitialFirstNetwork();
  bool ShowInterstitialSecondNetwork();
  void RequestRewardedVideo();
  bool ShowRewardVideo();
  bool ShowRewardVideoFirstNetwork();
  bool ShowRewardVideoSecondNetwork();
  bool IsRewardVideoReady();
  bool IsRewardVideoReadyFirstNetwork();
  bool IsRewardVideoReadySecondNetwork();
  bool CheckRewardVideoReady();

  Ref<VideoAdNetwork> m_VideoAdNetwork;
  // The draws of the gates.
  engine::Random& random() { return random_; }

  // A snapshot of the load and retry state, for tests and the state dump.
  struct LoadState {
    bool isError = false;
    int failedCount = 0;
    double lastLoadTime = 0;  // real seconds
  };
  LoadState bannerState() const {
    return {isBarLoadError, barFailedCount, TickSeconds(lastLoadBarTime)};
  }
  LoadState interstitialState() const {
    return {isSpotoLoadError, spotFailedCount, TickSeconds(lastLoadSpotTime)};
  }
  LoadState videoState() const {
    return {isVideoLoadError, videoFailedCount, TickSeconds(lastLoadVideoTime)};
  }
  bool interstitialArmed() const { return bShowInterstitial; }

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  // One rewarded-video request: its callback runs at most once.
  struct RewardRequest {
    OnCloseAdCallback closeCallback;
    bool bReward = false;
    bool answered = false;
    void Answer(bool success);
  };

  engine::AdUnitSdk& Sdk() const;
  void SetRewardActions(OnCloseAdCallback closeCallback);
  Routine RequestBannerNextFrame();
  engine::AdListener Listener(void (AdMediator::*handler)(const engine::AdEvent&));
  void DoDeferredWork();

  // Event handlers (they never read the clock).
  void HandleBannerEvent(const engine::AdEvent& event);
  void HandleInterstitialEvent(const engine::AdEvent& event);
  void HandleRewardBasedVideoEvent(const engine::AdEvent& event);

  engine::AdHandle bannerView = 0;
  engine::AdHandle interstitial = 0;
  engine::AdHandle rewardBasedVideo = 0;

  CallbackFunc onRewardFunc;
  CallbackFunc onCloseFunc;
  OnCloseAdCallback m_OnCloseAdCallback;

  static double TickSeconds(std::int64_t ticks) { return engine::Clock::ToSeconds(ticks); }

  // Every time is real time in clock ticks (Clock::TICKS_PER_SECOND), so that "30 s later"
  // and "0.8 s after arming" fall on the exact frame.
  bool isBarLoadError = false, updateLastLoadBarTime = false;
  std::int64_t lastLoadBarTime = 0;
  int barFailedCount = 0;
  bool isSpotoLoadError = false, updateLastLoadSpotTime = false;
  std::int64_t lastLoadSpotTime = 0;
  int spotFailedCount = 0;
  bool isVideoLoadError = false, updateLastLoadVideoTime = false;
  std::int64_t lastLoadVideoTime = 0;
  int videoFailedCount = 0;
  bool isVideoClosed = false, updateVideoCloseTime = false;
  std::int64_t lastVideoCloseTime = 0;
  bool bShowInterstitial = false;
  std::int64_t fShowInterstitial = 0;

  // Work a handler asked for that must not run inside the SDK object's own handler.
  bool destroyBannerPending = false;
  bool destroyInterstitialPending = false;
  bool requestInterstitialPending = false;

  bool live = false;  // this copy is Instance and initialised the networks
  engine::Random random_;
};

}  // namespace qm::game
