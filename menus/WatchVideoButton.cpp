/*
 * Passes a tap to the ad mediator and its result to PayVideoReward, so the amount and the pay rule
 * are shared with the panel.
 */
#include "menus/WatchVideoButton.h"

#include "menus/NoCashPanel.h"
#include "services/AdMediator.h"

namespace qm::game {

void WatchVideoButton::DescribeMethods(MethodTable& m) {
  m.Method("OnClickVedio", &WatchVideoButton::OnClickVedio);
}

void WatchVideoButton::OnClickVedio() {
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(*this, &WatchVideoButton::OnVideoClosed));
}

void WatchVideoButton::OnVideoClosed(bool finished) {
  PayVideoReward(*this, finished);
}

QM_REGISTER_COMPONENT(WatchVideoButton)

}  // namespace qm::game
