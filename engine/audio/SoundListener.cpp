/*
 * Keeps the listener in the mixer's list while it is enabled; disabling does nothing when there is
 * no mixer.
 */
#include "engine/audio/SoundListener.h"

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(SoundListener)

void SoundListener::OnEnabled() {
  engine().Service<VoiceMixer>().AddListener(*this);
}

void SoundListener::OnDisabled() {
  if (VoiceMixer* mixer = engine().FindService<VoiceMixer>()) mixer->RemoveListener(*this);
}

}  // namespace qm::engine
