#pragma once
// The panel the weapon store opens when the player has too few Dollars: it closes on its back
// button, or pays 300 Dollars for a rewarded video watched to the end. The reward reaches the
// menu as the broadcast "SetDollars" to the main menu controller's object. The panel stays open
// whatever the video's ending. Its buttons are connected once, however often it is shown.
#include "common/GameCommon.h"

namespace qm::engine {
class UiButton;
}

namespace qm::game {

// Pays the video reward of the menu's economy screens: "SetDollars" 300 to the main menu
// controller of the scene the screen lives in (one log line when there is none).
void PayVideoReward(const Component& screen, bool finished);

class NoCashPanel : public Component {
  QM_COMPONENT(NoCashPanel, Component)
 public:
  static constexpr int VIDEO_REWARD = 300;  // Dollars

  Ref<engine::UiButton> backBtn;
  Ref<engine::UiButton> watchVideoBtn;
  Ref<SceneObject> noCashEffect;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void BackButtonPress();
  void WatchVideoPress();
  void OnRewardedVideoCallBack();
  void DisableEffect();

 protected:
  void OnEnabled() override;

 private:
  void OnVideoClosed(bool finished);

  bool connected_ = false;
};

}  // namespace qm::game
