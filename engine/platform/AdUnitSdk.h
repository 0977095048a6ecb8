#pragma once
// The first ad network's SDK as the game sees it: banners, interstitials and rewarded videos
// by ad unit id, under one application id. This build carries the in-process stand-in for it,
// the same in headless runs, tests and the desktop window: loads answer on the next frame (or
// fail, or never answer, as scripted), a shown ad stays on the screen for videoSeconds of real
// time (the window draws it as a full-screen panel) and ends the way its show script says.
//
// Events reach an ad's listener only between frames (in the FrameBegin hook), never inside a
// call of the game's and never for an ad that has been destroyed. Every call and every event is
// recorded, with the real time it happened at, for tests to read; nothing of it (the ids least
// of all) goes to the log.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

enum class AdFormat { Banner, Interstitial, RewardVideo };
std::string_view AdFormatName(AdFormat format);  // "banner", "interstitial", "reward video"

enum class AdEventKind {
  Loaded,
  FailedToLoad,
  Opening,
  Started,
  Rewarded,
  Closed,
  LeftApplication
};
std::string_view AdEventName(AdEventKind kind);  // "loaded", "failed to load", ...

struct AdEvent {
  AdEventKind kind = AdEventKind::Loaded;
  std::string reason;  // why a load failed
};

using AdHandle = std::uint64_t;  // 0 is no ad
using AdListener = std::function<void(const AdEvent&)>;

// How a shown ad ends, in the stand-in.
enum class AdShowScript {
  Finish,            // a video: rewarded, then closed; an interstitial: closed
  Skip,              // closed without a reward
  RewardAfterClose,  // closed, then (late) rewarded
  LeaveApp,          // the player follows the ad out of the game; closed when back
};

class AdUnitSdk : public EngineService {
 public:
  static constexpr float DEFAULT_VIDEO_SECONDS = 3;  // real seconds on the screen
  static constexpr float BACK_FROM_LEAVING_SECONDS = 0.5f;

  explicit AdUnitSdk(Engine& engine);
  int order() const override { return -10; }  // events before the frame's input and game code
  void FrameBegin() override;

  // --- the SDK
  void Initialize(std::string_view appId);
  bool initialized() const { return initialized_; }
  // A standard-size banner at the top of the screen; it shows itself once loaded.
  AdHandle CreateBanner(std::string_view unitId, AdListener listener);
  AdHandle CreateInterstitial(std::string_view unitId, AdListener listener);
  // The one rewarded-video object of the SDK; Load names its unit.
  AdHandle RewardVideo();
  void SetListener(AdHandle ad, AdListener listener);
  // Loads with a default request; unitId is for the rewarded video (the others have theirs).
  void Load(AdHandle ad, std::string_view unitId = {});
  bool IsLoaded(AdHandle ad) const;
  // Shows a loaded ad; one that is not loaded is recorded and shows nothing.
  void Show(AdHandle ad);
  // The rewarded video cannot be destroyed. Destroying an ad from inside its own listener is a
  // caller's fault (recorded in destroyedInOwnListener); the ad still goes after the listener.
  void Destroy(AdHandle ad);
  bool Exists(AdHandle ad) const { return ads_.count(ad) != 0; }
  std::string UnitOf(AdHandle ad) const;
  const std::string& appId() const { return appId_; }

  // --- the stand-in's script
  void FailNextLoads(AdFormat format, int count);
  // Loads of the format that never answer (until set back).
  void SetLoadsHang(AdFormat format, bool hang);
  void SetShowScript(AdFormat format, AdShowScript script);
  float videoSeconds = DEFAULT_VIDEO_SECONDS;

  // --- what happened
  struct Record {
    double realTime = 0;  // seconds
    std::string what;     // "load interstitial", "interstitial loaded", "show reward video"...
  };
  const std::vector<Record>& records() const { return records_; }
  int Count(std::string_view what) const;
  int destroyedInOwnListener() const { return destroyedInOwnListener_; }
  // The ad on the screen, for the window's panel.
  struct OnScreen {
    AdFormat format = AdFormat::Interstitial;
    float secondsLeft = 0;  // real seconds
  };
  std::optional<OnScreen> onScreen() const;

 private:
  struct Ad {
    AdFormat format = AdFormat::Interstitial;
    std::string unitId;
    AdListener listener;
    bool loading = false;
    bool loaded = false;
    bool removed = false;  // destroyed from inside its own listener; erased after it
  };
  struct Pending {
    std::int64_t dueTicks = 0;  // real time
    std::uint64_t order = 0;
    AdHandle ad = 0;
    AdEvent event;
  };

  void Note(std::string what);
  void Post(AdHandle ad, AdEventKind kind, double delaySeconds, std::string reason = {});
  void Deliver(const Pending& pending);
  std::int64_t NowTicks() const;

  Engine& engine_;
  std::map<AdHandle, Ad> ads_;
  std::vector<Pending> pending_;
  std::vector<Record> records_;
  std::map<AdFormat, int> failuresLeft_;
  std::map<AdFormat, bool> hanging_;
  std::map<AdFormat, AdShowScript> scripts_;
  std::string appId_;
  AdHandle nextHandle_ = 1;
  AdHandle rewardVideo_ = 0;
  AdHandle delivering_ = 0;
  std::uint64_t nextOrder_ = 0;
  std::int64_t onScreenUntilTicks_ = 0;
  AdFormat onScreenFormat_ = AdFormat::Interstitial;
  int destroyedInOwnListener_ = 0;
  bool initialized_ = false;
};

}  // namespace qm::engine
