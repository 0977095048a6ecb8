#pragma once
// Leaves that rustle when the player or a character walks into them: a sound source of its own,
// heard within 10 m, plays one of the footstep sounds' foliage rustles at the footsteps'
// foliage volume.
#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
}

namespace qm::game {

class FootstepSounds;

class LeafRustle : public Component {
  QM_COMPONENT(LeafRustle, Component)
 public:
  static constexpr float HEARD_WITHIN = 10;  // metres

  Ref<engine::SoundSource> rustleFx;
  Ref<FootstepSounds> FootstepsComponent;

  void OnTriggerBegin(engine::Collider& other) override;

 protected:
  void OnStart() override;
};

}  // namespace qm::game
