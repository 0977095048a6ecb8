#pragma once
// A black cover that fades away (from opaque to clear in 2 s of game time) each time its
// object is switched on; the object stays on, clear, at the end.
#include "common/GameCommon.h"

namespace qm::game {

class BlackFadeOut : public Component {
  QM_COMPONENT(BlackFadeOut, Component)
 public:
  static constexpr float FADE_RATE = 0.5f;  // alpha per second of game time

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game
