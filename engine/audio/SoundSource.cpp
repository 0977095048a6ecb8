/*
 * Drives mixer voices on behalf of one scene object. Starting a sound copies the fields into a
 * VoiceSettings for the mixer, which calls Settings again at each refresh, so field edits reach
 * running sounds. Only the main voice's id is kept here; one-shots are found by scanning the
 * mixer's voices for this source.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(SoundSource)

void SoundSource::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("mute", mute);
  v.Field("positionalBlend", positionalBlend);
  v.Field("minDistance", minDistance);
  v.Field("maxDistance", maxDistance);
  v.Field("rollOff", rollOff);
  v.Field("dopplerAmount", dopplerAmount);
  v.Field("bypassEffects", bypassEffects);
  v.Field("bypassListenerEffects", bypassListenerEffects);
  v.Field("bypassReverbZones", bypassReverbZones);
  v.Field("playsWhileListenerPaused", playsWhileListenerPaused);
  v.Field("playOnEnable", playOnEnable);
}

void SoundSource::DescribeMethods(MethodTable& m) {
  m.Method("Play", &SoundSource::Play);
  m.Method("PlayAfter", &SoundSource::PlayAfter);
  m.Method("Stop", &SoundSource::Stop);
  m.Method("Pause", &SoundSource::Pause);
  m.Method("Resume", &SoundSource::Resume);
}

VoiceMixer& SoundSource::mixer() const {
  return engine().Service<VoiceMixer>();
}

// A one-shot never loops, even on a looping source, so it ends by itself. Volume 0.5 with scale
// 0.5 gives 0.25. A new field must be copied here too, or its voices never see it.
VoiceSettings SoundSource::Settings(bool oneShot, float volumeScale) const {
  VoiceSettings s;
  s.volume = volume * volumeScale;
  s.pitch = pitch;
  s.loop = loop && !oneShot;
  s.mute = mute;
  s.positionalBlend = positionalBlend;
  s.minDistance = minDistance;
  s.maxDistance = maxDistance;
  s.rollOff = rollOff;
  s.dopplerAmount = dopplerAmount;
  s.bypassEffects = bypassEffects;
  s.bypassListenerEffects = bypassListenerEffects;
  s.bypassReverbZones = bypassReverbZones;
  s.playsWhileListenerPaused = playsWhileListenerPaused;
  return s;
}

bool SoundSource::CanPlay(std::string_view what) const {
  if (!activeAndEnabled()) {
    Log::Debug("audio", "{} on '{}': the audio source is disabled or its object hidden", what,
               object().Path());
    return false;
  }
  return true;
}

void SoundSource::Play() {
  PlayAtAudioTime(mixer().audioTime());
}

void SoundSource::PlayAfter(float seconds) {
  // A negative or NaN delay fails the comparison and counts as 0.
  PlayAtAudioTime(mixer().audioTime() + (seconds > 0 ? seconds : 0));
}

void SoundSource::PlayAtAudioTime(double audioTime) {
  if (!CanPlay("Play")) return;
  VoiceMixer& m = mixer();
  if (voice_) m.StopVoice(voice_);
  // Cleared before the clip check, so that a source with an empty clip does not keep the id of the
  // voice just stopped.
  voice_ = 0;
  // Without this, playing() would stay false after a Play on a paused source. It also releases
  // one-shots that were paused with it.
  if (paused_) Resume();
  if (clip.empty()) {
    Log::Debug("audio", "Play on '{}': the audio source has no clip", object().Path());
    return;
  }
  voice_ = m.StartVoice(clip, Settings(), transform().position(), this, false, audioTime);
}

void SoundSource::PlayOnce(std::string_view clipName, float volumeScale) {
  if (!CanPlay("PlayOnce")) return;
  // The scale is passed on its own as well, because the mixer rebuilds the settings from the
  // source and needs it each time.
  mixer().StartVoice(clipName, Settings(true, volumeScale), transform().position(), this, true,
                     mixer().audioTime(), volumeScale);
}

void SoundSource::Stop() {
  voice_ = 0;
  paused_ = false;
  VoiceMixer* m = engine().FindService<VoiceMixer>();
  if (!m) return;
  // The ids are gathered first, since StopVoice erases from the vector this loop walks.
  std::vector<int> mine;
  for (const Voice& voice : m->Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m->StopVoice(id);
}

void SoundSource::Pause() {
  paused_ = true;
  VoiceMixer& m = mixer();
  // SetVoicePaused can erase ended voices, so it must not be called while walking the vector.
  std::vector<int> mine;
  for (const Voice& voice : m.Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m.SetVoicePaused(id, true);
}

void SoundSource::Resume() {
  paused_ = false;
  VoiceMixer& m = mixer();
  std::vector<int> mine;
  for (const Voice& voice : m.Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m.SetVoicePaused(id, false);
}

bool SoundSource::playing() const {
  if (paused_) return false;
  const VoiceMixer* m = engine().FindService<VoiceMixer>();
  if (!m) return false;
  const double now = m->audioTime();
  for (const Voice& voice : m->Voices()) {
    // EndedAt is false until a voice has started, so one waiting on PlayAfter counts as playing.
    if (voice.source.get() == this && !voice.EndedAt(now)) return true;
  }
  return false;
}

double SoundSource::playPosition() const {
  const VoiceMixer* m = engine().FindService<VoiceMixer>();
  // voice_ can outlive its voice; once the clip has ended the lookup gives null and the position
  // reads 0.
  const Voice* voice = m && voice_ ? m->FindVoice(voice_) : nullptr;
  return voice ? voice->PositionAt(m->audioTime()) : 0.0;
}

void SoundSource::SetPlayPosition(double seconds) {
  if (voice_) mixer().SetVoicePosition(voice_, seconds);
}

void SoundSource::OnEnabled() {
  if (playOnEnable && !clip.empty()) Play();
}

void SoundSource::OnDisabled() {
  Stop();
}

void SoundSource::OnDestroyed() {
  Stop();
}

}  // namespace qm::engine
