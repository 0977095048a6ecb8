/*
 * Turns a source's fields into voices on the AudioMixer and controls those voices afterwards. Play
 * and PlayAfter both go through PlayAtAudioTime, which keeps the id of one main voice in voice_;
 * PlayOnce starts extra voices whose ids are not kept. Stop, Pause, Resume and playing therefore
 * find voices by their source and cover both kinds, while the play position concerns the main
 * voice alone. Disabling or destroying the source stops everything it started.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/Engine.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(AudioSource)

void AudioSource::VisitFields(FieldVisitor& v) {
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

void AudioSource::DescribeMethods(MethodTable& m) {
  m.Method("Play", &AudioSource::Play);
  m.Method("PlayAfter", &AudioSource::PlayAfter);
  m.Method("Stop", &AudioSource::Stop);
  m.Method("Pause", &AudioSource::Pause);
  m.Method("Resume", &AudioSource::Resume);
}

AudioMixer& AudioSource::mixer() const {
  return engine().Service<AudioMixer>();
}

// The values are copied when a voice starts. A one-shot never loops, whatever the loop field says,
// and the scale multiplies the source's volume: 0.5 with a scale of 0.5 gives 0.25.
VoiceSettings AudioSource::Settings(bool oneShot, float volumeScale) const {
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

bool AudioSource::CanPlay(std::string_view what) const {
  if (!activeAndEnabled()) {
    Log::Debug("audio", "{} on '{}': the audio source is disabled or its object hidden", what,
               object().Path());
    return false;
  }
  return true;
}

void AudioSource::Play() {
  PlayAtAudioTime(mixer().audioTime());
}

// A zero, negative or NaN delay fails the comparison and starts the clip now.
void AudioSource::PlayAfter(float seconds) {
  PlayAtAudioTime(mixer().audioTime() + (seconds > 0 ? seconds : 0));
}

void AudioSource::PlayAtAudioTime(double audioTime) {
  // Checked before anything is touched, so a refused call leaves the main voice and the paused
  // state as they were.
  if (!CanPlay("Play")) return;
  AudioMixer& m = mixer();
  if (voice_) m.StopVoice(voice_);
  // Cleared here because the empty-clip return below would otherwise leave the id of a stopped
  // voice.
  voice_ = 0;
  // A new play ends a pause for the whole source, so paused one-shots continue as well.
  if (paused_) Resume();
  if (clip.empty()) {
    Log::Debug("audio", "Play on '{}': the audio source has no clip", object().Path());
    return;
  }
  voice_ = m.StartVoice(clip, Settings(), transform().position(), this, false, audioTime);
}

// Leaves voice_ and paused_ alone: the main voice plays on, and one-shots can overlap each other.
void AudioSource::PlayOnce(std::string_view clipName, float volumeScale) {
  if (!CanPlay("PlayOnce")) return;
  mixer().StartVoice(clipName, Settings(true, volumeScale), transform().position(), this, true,
                     mixer().audioTime(), volumeScale);
}

void AudioSource::Stop() {
  // The source's own state is reset before the mixer is looked up, so it is clean even when there
  // is no mixer.
  voice_ = 0;
  paused_ = false;
  AudioMixer* m = engine().FindService<AudioMixer>();
  if (!m) return;
  // Ids are gathered first so that no voice is stopped while the mixer's list is being walked.
  std::vector<int> mine;
  for (const Voice& voice : m->Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m->StopVoice(id);
}

void AudioSource::Pause() {
  paused_ = true;
  AudioMixer& m = mixer();
  std::vector<int> mine;
  for (const Voice& voice : m.Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m.SetVoicePaused(id, true);
}

void AudioSource::Resume() {
  paused_ = false;
  AudioMixer& m = mixer();
  std::vector<int> mine;
  for (const Voice& voice : m.Voices()) {
    if (voice.source.get() == this) mine.push_back(voice.id);
  }
  for (int id : mine)
    m.SetVoicePaused(id, false);
}

// A paused source reads as not playing. Otherwise one unfinished voice is enough, so a one-shot
// counts after the main voice has ended.
bool AudioSource::playing() const {
  if (paused_) return false;
  const AudioMixer* m = engine().FindService<AudioMixer>();
  if (!m) return false;
  const double now = m->audioTime();
  for (const Voice& voice : m->Voices()) {
    if (voice.source.get() == this && !voice.EndedAt(now)) return true;
  }
  return false;
}

// Seconds into the main voice, or 0 when there is no mixer, no main voice, or the mixer no longer
// finds its id.
double AudioSource::playPosition() const {
  const AudioMixer* m = engine().FindService<AudioMixer>();
  const Voice* voice = m && voice_ ? m->FindVoice(voice_) : nullptr;
  return voice ? voice->PositionAt(m->audioTime()) : 0.0;
}

void AudioSource::SetPlayPosition(double seconds) {
  if (voice_) mixer().SetVoicePosition(voice_, seconds);
}

void AudioSource::OnEnabled() {
  // The empty clip is tested here so that enabling a source without one does not log Play's debug
  // line.
  if (playOnEnable && !clip.empty()) Play();
}

void AudioSource::OnDisabled() {
  Stop();
}

void AudioSource::OnDestroyed() {
  Stop();
}

}  // namespace qm::engine
