#pragma once
// Removes its object once its particle effect has played out (nothing emitting, no particle
// left). A looping effect never ends, so it stays.
#include "common/GameCommon.h"

namespace qm::engine {
class ParticleSource;
}

namespace qm::game {

class ParticleAutoDestroy : public Component {
  QM_COMPONENT(ParticleAutoDestroy, Component)
 protected:
  void OnStart() override;
  void OnFrame() override;

 private:
  Ref<engine::ParticleSource> effect_;
};

}  // namespace qm::game
