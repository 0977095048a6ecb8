/*
 * Keeps the listener registered with the AudioMixer while it is enabled; leaving tolerates a mixer
 * that does not exist.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(AudioListener)

void AudioListener::OnEnabled() {
  engine().Service<AudioMixer>().AddListener(*this);
}

void AudioListener::OnDisabled() {
  if (AudioMixer* mixer = engine().FindService<AudioMixer>()) mixer->RemoveListener(*this);
}

}  // namespace qm::engine
