#pragma once
// A loot box: one gift drawn from its table when the level starts, offered through the scene's
// loot-box screen while the player stands in its trigger, and collected only after a rewarded
// video watched to the end. A box pays at most once.
#include <string>

#include "common/GameCommon.h"
#include "session/LootBoxGifts.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class LootBoxScreen;

class LootBoxController : public Component {
  QM_COMPONENT(LootBoxController, Component)
 public:
  static constexpr int FULL_HEALTH = 100;  // hit points above which health pays Dollars

  LootBoxGifts gifts;
  std::string giftKey;  // chosen at start
  int giftValue = 0;    // chosen at start
  bool isOpened = false;
  GiftType gift = GiftType::None;
  std::string spr_gift;  // the collect panel's picture
  Ref<engine::Animator> anim_Box;
  Ref<LootBoxScreen> looBoxScreen;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Opens the box and applies its gift, once.
  void GiveGiftToUser();
  GiftType GetGiftType() const { return gift; }
  bool GetBoxStatus() const { return isOpened; }
  const std::string& GetGiftSpr() const { return spr_gift; }

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnStart() override;

 private:
  void ChooseGift();
  void ApplyGift();
};

}  // namespace qm::game
