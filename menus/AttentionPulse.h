#pragma once
// A button that pulses to draw the eye: every 0.8 s (the first after 0.8 s) it shrinks to 0.6 and
// springs back to full size over 0.2 s with an overshoot. Switched off, it stops; switched on
// again, it starts a fresh 0.8 s cycle. Times are seconds of game time.
#include "common/GameCommon.h"

namespace qm::game {

class AttentionPulse : public Component {
  QM_COMPONENT(AttentionPulse, Component)
 public:
  static constexpr float INTERVAL = 0.8f;
  static constexpr float SMALL = 0.6f;
  static constexpr float GROW_TIME = 0.2f;

  static void DescribeMethods(MethodTable& m);

  void animate();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
};

}  // namespace qm::game
