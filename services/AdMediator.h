#pragma once
// The ad mediator between the game and its ad networks (banner, interstitial, rewarded video).
// One copy lives on a persistent object of the start-up scene; a copy in a later scene destroys
// itself. Game code asks through the class-level requests, which reach the live copy's network.
//
// This is the session's side of the mediator: the requests and the network seam. Loading,
// retries, banners and the second network's videos come with the ad services.
#include <functional>
#include <memory>

#include "common/GameCommon.h"

namespace qm::game {

// What the mediator hands its requests to: the ad networks' SDKs in the shipped game, a
// recorder in tests. Delays are in seconds of real time (ads run while the game is paused).
class AdNetwork {
 public:
  virtual ~AdNetwork() = default;
  virtual void ShowInterstitial(float delaySeconds) = 0;
  // False when no video is ready; the callback is then never called. Otherwise the callback
  // hears once whether the video was watched to the end.
  virtual bool ShowRewardVideo(std::function<void(bool)> callback) = 0;
};

class AdMediator : public Component {
  QM_COMPONENT(AdMediator, Component)
 public:
  static inline Ref<AdMediator> instance;

  void VisitFields(FieldVisitor& v) override { Component::VisitFields(v); }

  // An interstitial shown after delaySeconds (real time). Without a live mediator or network
  // the request is one log line.
  static void s_ShowInterstitial(float delaySeconds);
  // Runs callback(true) only after a finished video; with no video ready, the notice "VIDEO IS
  // NOT READY!" and no call.
  static void s_ShowRewardVideo(std::function<void(bool)> callback);

  void SetNetwork(std::shared_ptr<AdNetwork> adNetwork) { network_ = std::move(adNetwork); }
  AdNetwork* network() const { return network_.get(); }

 protected:
  void OnCreate() override;

 private:
  std::shared_ptr<AdNetwork> network_;
};

}  // namespace qm::game
