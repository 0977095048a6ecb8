#pragma once
// Starts its sound each time its object is shown, when the player's sound switch ("Sound",
// 1 when absent) is on.
#include "common/GameCommon.h"

namespace qm::engine {
class SoundSource;
}

namespace qm::game {

class SoundPrefAudioStarter : public Component {
  QM_COMPONENT(SoundPrefAudioStarter, Component)
 public:
  Ref<engine::SoundSource> audioSource;

  void VisitFields(FieldVisitor& v) override;

 protected:
  void OnEnabled() override;
};

}  // namespace qm::game
