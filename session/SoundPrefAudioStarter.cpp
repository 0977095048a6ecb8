/*
 * Plays the assigned source on enable if the stored switch equals 1; the switch is read only at
 * that moment, so changing it later has no effect here until the next enable.
 */
#include "session/SoundPrefAudioStarter.h"

#include "engine/audio/SoundSource.h"
#include "engine/prefs/Preferences.h"

namespace qm::game {

void SoundPrefAudioStarter::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("audioSource", audioSource);
}

void SoundPrefAudioStarter::OnEnabled() {
  if (engine().prefs().GetInt("Sound", 1) != 1) return;
  if (engine::SoundSource* source = audioSource.get()) source->Play();
}

QM_REGISTER_COMPONENT(SoundPrefAudioStarter)

}  // namespace qm::game
