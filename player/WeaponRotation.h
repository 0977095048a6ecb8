#pragma once
// Turns a weapon model on a turntable (pickups, the store): 60 degrees per second of game time
// about its own vertical axis.
#include "common/GameCommon.h"

namespace qm::game {

class WeaponRotation : public Component {
  QM_COMPONENT(WeaponRotation, Component)
 public:
  static constexpr float DEGREES_PER_SECOND = 60;

 protected:
  void OnFrame() override;
};

}  // namespace qm::game
