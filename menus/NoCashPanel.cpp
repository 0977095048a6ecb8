/*
 * Both buttons lead to press handlers. The video press hands OnVideoClosed to the ad mediator, and
 * the outcome ends in PayVideoReward, a free function so that another screen can pay by the same
 * rule.
 */
#include "menus/NoCashPanel.h"

#include "engine/ui/UiButton.h"
#include "menus/MainMenuController.h"
#include "services/AdMediator.h"

namespace qm::game {

void PayVideoReward(const Component& screen, bool finished) {
  if (!finished) return;  // closed early: nothing
  auto* menu = screen.engine().FindFirst<MainMenuController>(true);
  // The menu is looked up at payout, not kept, so without one the payout ends here and no
  // broadcast is sent.
  QM_FAIL_IF(!menu, "menus", "no main menu controller to pay the video reward of '{}'",
             screen.object().Path());
  menu->object().Broadcast("SetDollars", NoCashPanel::VIDEO_REWARD, true);
}

void NoCashPanel::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("backBtn", backBtn);
  v.Field("watchVideoBtn", watchVideoBtn);
  v.Field("noCashEffect", noCashEffect);
}

void NoCashPanel::DescribeMethods(MethodTable& m) {
  using C = NoCashPanel;
  m.Method("BackButtonPress", &C::BackButtonPress);
  m.Method("WatchVideoPress", &C::WatchVideoPress);
  m.Method("OnRewardedVideoCallBack", &C::OnRewardedVideoCallBack);
  m.Method("DisableEffect", &C::DisableEffect);
}

void NoCashPanel::OnEnabled() {
  // Nothing here unsubscribes, so a second round of subscribing would make one tap run its handler
  // twice.
  if (connected_) return;
  connected_ = true;
  // The handlers hold a Ref and test it, so a tap that comes after the panel is gone does nothing.
  const Ref<NoCashPanel> self(this);
  if (backBtn)
    backBtn->onClick.Subscribe([self] {
      if (self) self->BackButtonPress();
    });
  if (watchVideoBtn)
    watchVideoBtn->onClick.Subscribe([self] {
      if (self) self->WatchVideoPress();
    });
}

void NoCashPanel::BackButtonPress() {
  object().SetShown(false);
}

void NoCashPanel::WatchVideoPress() {
  AdMediator::s_ShowRewardVideo(AdMediator::ForScreen(*this, &NoCashPanel::OnVideoClosed));
}

void NoCashPanel::OnVideoClosed(bool finished) {
  PayVideoReward(*this, finished);
}

void NoCashPanel::OnRewardedVideoCallBack() {
  // A separate route from OnVideoClosed: it calls the menu directly, and with no menu it does
  // nothing and logs nothing.
  if (auto* menu = engine().FindFirst<MainMenuController>(true)) menu->addRewardAfterWatchingAd();
}

void NoCashPanel::DisableEffect() {
  if (noCashEffect) noCashEffect->SetShown(false);
}

QM_REGISTER_COMPONENT(NoCashPanel)

}  // namespace qm::game
