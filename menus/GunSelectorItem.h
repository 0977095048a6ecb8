#pragma once
// One gun card of the older gun carousel: its buy button while the gun is not owned, else its
// select button or its "selected" label, and the gun's 3D model while the card is centred. The
// centred card's image fades up to 0.9 alpha, the others down to 0.5, at 1 alpha per second.
#include <string>

#include "common/GameCommon.h"

namespace qm::game {

// "Gun" + index + "Bought": 1 once the gun is owned.
std::string GunBoughtKey(int gunIndex);

class GunSelectorItem : public Component {
  QM_COMPONENT(GunSelectorItem, Component)
 public:
  static constexpr float CENTRED_ALPHA = 0.9f;
  static constexpr float SIDE_ALPHA = 0.5f;
  static constexpr float FADE_RATE = 1;  // alpha per second of game time

  std::string weaponName;
  int gunIndex = 0;
  int gunPrice = 0;  // Dollars, the price purchaseWeapon asks
  Ref<SceneObject> selectButton;
  Ref<SceneObject> selectedText;
  Ref<SceneObject> buyObj;
  Ref<SceneObject> gun3D;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void setUpNewIndex(int index);
  void purchaseGun() {}
  void selectGun() {}

  bool owned() const;
  // Shows the card as the chosen gun (label) or as an owned one to choose (select button).
  void ShowChosen(bool chosen);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  void StartFade();

  float fadeTarget_ = -1;  // alpha, none yet
};

}  // namespace qm::game
