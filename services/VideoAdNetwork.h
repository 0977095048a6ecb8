#pragma once
// The second ad network's videos by placement: "video", a plain video the ad mediator shows as
// an interstitial, and "rewardedVideo", a rewarded video whose end the wrapper reports through
// a VideoAdCallback. The mediator adds one to its own object; the wrapper initialises the
// network's SDK (engine/platform/PlacementVideoSdk.h) when it starts, where the platform is
// supported. VideoAdSample is the wrapper's two-button test screen.
#include <functional>
#include <string>

#include "common/GameCommon.h"
#include "engine/platform/PlacementVideoSdk.h"
#include "engine/ui/UiText.h"

namespace qm::game {

// bSuccess: the video was watched to the end; msg: the name of how it ended ("Finished",
// "Skipped", "Failed").
using VideoAdCallback = std::function<void(bool bSuccess, const std::string& msg)>;

class VideoAdNetwork : public Component {
  QM_COMPONENT(VideoAdNetwork, Component)
 public:
  static constexpr std::string_view VIDEO_PLACEMENT = "video";
  static constexpr std::string_view REWARDED_PLACEMENT = "rewardedVideo";

  static inline std::string gameId;  // from AdConf when a wrapper is made
  static inline bool isTest = false;

  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }

  // Shows "video" when the SDK's default placement is ready; false (nothing shown) otherwise.
  bool ShowVideoAd();
  bool IsVideoAdReady();
  // Shows "rewardedVideo" when ready; callback (when set) hears how it ended. False, with
  // nothing shown and no call, when it is not ready.
  bool ShowRewardVideo(VideoAdCallback callback);
  bool IsRewardVideoReady();
  void HandleShowResult(engine::VideoOutcome result);  // a hook with no effect

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  engine::PlacementVideoSdk& Sdk() const;
};

// The wrapper's test screen: two buttons and a line of text.
class VideoAdSample : public Component {
  QM_COMPONENT(VideoAdSample, Component)
 public:
  Ref<VideoAdNetwork> m_VideoAdNetwork;
  Ref<engine::UiText> m_Text;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void OnVideo();
  void OnRewardVideo();

 private:
  void SetText(std::string text);
};

}  // namespace qm::game
