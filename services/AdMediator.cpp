#include "services/AdMediator.h"

namespace qm::game {

void AdMediator::OnCreate() {
  engine().ClaimSingleton(*this, instance);
}

void AdMediator::s_ShowInterstitial(float delaySeconds) {
  Log::Debug("ads", "interstitial requested after {} s", delaySeconds);
  AdMediator* mediator = instance.get();
  QM_FAIL_IF(!mediator || !mediator->network_, "ads", "no ad network: interstitial skipped");
  mediator->network_->ShowInterstitial(delaySeconds);
}

void AdMediator::s_ShowRewardVideo(std::function<void(bool)> callback) {
  AdMediator* mediator = instance.get();
  if (!mediator || !mediator->network_ || !mediator->network_->ShowRewardVideo(callback)) {
    Log::Debug("ads", "VIDEO IS NOT READY!");
  }
}

QM_REGISTER_COMPONENT(AdMediator)

}  // namespace qm::game
