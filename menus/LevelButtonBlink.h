#pragma once
// Pulses the image on its object while the object is on: its alpha falls to 0.3 and climbs
// back to 1 at 1.5 per second of game time (about 0.93 s a pulse), colour kept. Switched off,
// the alpha stays where it was.
#include "common/GameCommon.h"

namespace qm::engine {
class UiImage;
}

namespace qm::game {

class LevelButtonBlink : public Component {
  QM_COMPONENT(LevelButtonBlink, Component)
 public:
  static constexpr float LOW_ALPHA = 0.3f;
  static constexpr float RATE = 1.5f;  // alpha per second

 protected:
  void OnEnabled() override;

 private:
  Routine Pulse(Ref<engine::UiImage> image);
};

}  // namespace qm::game
