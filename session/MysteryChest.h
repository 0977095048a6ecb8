#pragma once
// A chest of the zombie arena that sells a random weapon. Standing in its trigger offers it
// through the session's open button; paying opens the lid, the models inside flick through the
// available weapons for 10 to 22 shows of 0.15 s, and the weapon shown last is given to the
// player and put in hand. A chest that is spinning is not offered, so one purchase always gives
// the weapon it showed.
#include <functional>
#include <vector>

#include "common/GameCommon.h"
#include "session/ChestWeapon.h"

namespace qm::engine {
class Animator;
}

namespace qm::game {

class WeaponBehaviour;

class MysteryChest : public Component {
  QM_COMPONENT(MysteryChest, Component)
 public:
  std::vector<ChestWeapon> weapons;
  Ref<engine::Animator> animBox;              // the lid; bool parameter "Open"
  int openPrice = 500;                        // Dollars
  bool isOpened = false;                      // a chest with this set does not offer itself
  std::vector<ChestWeapon> availableWeapons;  // built at creation
  Ref<WeaponBehaviour> weaponComponent;       // the weapon given last

  void VisitFields(FieldVisitor& v) override;

  // Pays and opens; response runs first, whether or not the player can pay.
  void OpenBox(const std::function<void()>& response);
  bool spinning() const { return spinning_; }
  // The number of shows a spin of this timer makes (10 to 22 for 2 to 4.5 s).
  static int ShowsForTimer(float timer);

  void OnTriggerBegin(engine::Collider& other) override;
  void OnTriggerEnd(engine::Collider& other) override;

 protected:
  void OnCreate() override;

 private:
  Routine Spin(float firstWait);
  void ShowOnly(int entry);
  void GivePrize(const ChestWeapon& prize);

  bool spinning_ = false;
};

}  // namespace qm::game
