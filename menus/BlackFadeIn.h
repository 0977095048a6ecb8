#pragma once
// A black cover that fades in (from clear to opaque in about 1.33 s of game time) each time its
// object is switched on; it stays on, opaque, at the end.
#include "common/GameCommon.h"

namespace qm::game {

class BlackFadeIn : public Component {
  QM_COMPONENT(BlackFadeIn, Component)
 public:
  static constexpr float FADE_RATE = 0.75f;  // alpha per second of game time

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game
