#pragma once
// The white screen flash of a flashbang, on the flash image. Switching on its parent (the
// overlay object) replays it: full opacity at once, held 0.7 s, faded out in 0.5 s, and the
// parent switched off again 1.2 s after it came on (all in game time). Switching the overlay
// on while it is already on changes nothing, so several reactions to one blast show one flash.
#include "common/GameCommon.h"

namespace qm::engine {
class UiImage;
}

namespace qm::game {

class FlashEffect : public Component {
  QM_COMPONENT(FlashEffect, Component)
 public:
  static constexpr float FADE_IN_RATE = 100;  // alpha per second: opaque within one frame
  static constexpr float HOLD_SECONDS = 0.7f;
  static constexpr float FADE_OUT_RATE = 2;  // alpha per second

 protected:
  void OnEnabled() override;

 private:
  Routine FadeOutThenSwitchOff(Ref<engine::UiImage> image);
};

}  // namespace qm::game
