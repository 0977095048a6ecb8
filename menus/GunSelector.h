#pragma once
// The older gun carousel of the main menu: a column of gun cards that slides one card (230
// canvas units) per next or previous tap, with an overshooting ease over 0.4 s. The player buys
// guns with Dollars and chooses one; the choice is "SelectedGunIndex", each owned gun
// "Gun" + index + "Bought". On the very first opening the first gun is given.
//
// Every gun index, from a button or the scene, is checked against the cards (and the prices):
// one outside them is a log line and nothing happens, and the carousel never leaves its cards.
#include <vector>

#include "common/GameCommon.h"
#include "engine/tween/Tweens.h"

namespace qm::engine {
class UiButton;
}

namespace qm::game {

class GunSelectorItem;
class MainMenuController;

class GunSelector : public Component {
  QM_COMPONENT(GunSelector, Component)
 public:
  static constexpr float CARD_STEP = 230;    // canvas units between cards
  static constexpr float SLIDE_TIME = 0.4f;  // seconds of game time
  static constexpr glm::vec3 COLUMN_ORIGIN{-183, 0, -170};

  static inline Ref<GunSelector> instance;

  int currentGunIndex = 0;
  Ref<engine::UiButton> nextGunBtn;
  Ref<engine::UiButton> previosGunBtn;
  Ref<SceneObject> buttonsParent;
  std::vector<Ref<GunSelectorItem>> weapons;  // by gun index
  Ref<SceneObject> weaponsMainPopupObj;
  Ref<MainMenuController> mainMenu;
  std::vector<int> weaponPrice;  // Dollars, the prices PurchaseGun asks

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void nextGunOnClick();
  void previosGunOnClick();
  void doneSelection();
  void selectWeapon(int index);
  void purchaseWeapon(int index);
  void PurchaseGun(int index);
  void GunPurchased(int index);
  void updateButtonsInfo();

 protected:
  void OnEnabled() override;
  void OnDestroyed() override;

 private:
  GunSelectorItem* Card(int index) const;
  void Click();
  void SlideTo(int index);
  void Choose(int index, bool bought);
  void Paid();

  engine::TweenId slide_ = 0;
};

}  // namespace qm::game
