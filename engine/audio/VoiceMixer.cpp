/*
 * Keeps the voices, moves the audio clock in integer ticks and works out gains. Each clock change
 * ends in Advance, which begins due voices and erases ended ones; Mix first pulls settings and
 * positions from the sources through Refresh. Playback is not stepped: a change of rate or hold
 * re-anchors the voice, and its position follows from the clock. Advance may erase voices, so a
 * pointer or reference to one must not be used after a call that reaches it.
 */
#include "engine/audio/VoiceMixer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/math/MathUtil.h"

namespace qm::engine {

VoiceMixer::VoiceMixer(Engine& engine)
    : engine_(engine),
      clips_(engine.config().assetsDir / "sounds"),
      lastRealTicks_(engine.clock().realTicks()) {}

VoiceMixer::~VoiceMixer() = default;

void VoiceMixer::SetListenerVolume(float volume) {
  listenerVolume_ = Saturate(volume);
  Mix();
}

void VoiceMixer::SetListenerPaused(bool paused) {
  listenerPaused_ = paused;
  const double now = audioTime();
  // Refreshing now anchors the voices at the moment of the switch; waiting for the next mix would
  // let them run on until then.
  for (Voice& voice : voices_)
    Refresh(voice, now);
}

SoundListener* VoiceMixer::activeListener() const {
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (SoundListener* listener = it->get()) return listener;
  }
  return nullptr;
}

glm::vec3 VoiceMixer::ListenerPosition() const {
  const SoundListener* listener = activeListener();
  return listener ? listener->transform().position() : glm::vec3(0, 0, 0);
}

void VoiceMixer::AddListener(SoundListener& listener) {
  // Removing first keeps a listener in the list once and moves it to the back, where
  // activeListener looks first.
  RemoveListener(listener);
  listeners_.emplace_back(&listener);
}

void VoiceMixer::RemoveListener(SoundListener& listener) {
  std::erase_if(listeners_,
                [&](const Ref<SoundListener>& r) { return !r || r.get() == &listener; });
}

double VoiceMixer::audioTime() const {
  return Clock::ToSeconds(audioTicks_);
}

void VoiceMixer::SetAudioTime(double seconds) {
  audioTicks_ = Clock::ToTicks(seconds);
  Advance();
}

void VoiceMixer::AdvanceAudioTime(double seconds) {
  // The negated test rejects NaN along with 0 and negative values.
  if (!(seconds > 0)) return;
  audioTicks_ += Clock::ToTicks(seconds);
  Advance();
}

void VoiceMixer::FrameBegin() {
  const std::int64_t real = engine_.clock().realTicks();
  if (framesDriveClock_) audioTicks_ += real - lastRealTicks_;
  // Updated even when frames do not drive the clock, so that turning this back on does not add all
  // the time in between as one jump.
  lastRealTicks_ = real;
  Advance();
}

void VoiceMixer::LateFrame() {
  Mix();
}

int VoiceMixer::StartVoice(std::string_view clip, const VoiceSettings& settings, glm::vec3 position,
                           SoundSource* source, bool oneShot, double startTime, float volumeScale) {
  const SoundClip* found = clips_.Find(clip);
  if (!found) return 0;  // the library logged the missing clip
  Voice voice;
  voice.id = nextId_++;
  voice.clip = found->name;
  voice.clipLength = found->lengthSeconds;
  voice.source = source;
  voice.attached = source != nullptr;
  voice.oneShot = oneShot;
  voice.volumeScale = volumeScale;
  voice.settings = settings;
  voice.position = source ? source->transform().position() : position;
  const double now = audioTime();
  // A start in the past becomes now: 3 s asked for at 5 s starts at 5 s.
  voice.startTime = std::max(startTime, now);
  voice.anchorTime = voice.startTime;
  // Under a paused listener this holds the voice before the start check below, so it waits
  // unstarted and out of the history until released.
  Refresh(voice, now);
  voice.gain = GainOf(voice);
  voices_.push_back(std::move(voice));
  Voice& added = voices_.back();
  if (!added.held && now >= added.startTime) Begin(added);
  // Copied first, because Advance can erase the voice and leave the reference dangling.
  const int id = added.id;
  // A clip of length 0 ends the moment it starts.
  Advance();
  return id;
}

void VoiceMixer::Begin(Voice& voice) {
  voice.started = true;
  // Taken afresh, since the listener may have moved while the voice was waiting.
  voice.gain = GainOf(voice);
  PlayedSound record;
  record.voiceId = voice.id;
  record.clip = voice.clip;
  if (SoundSource* source = voice.source.get()) record.sourcePath = source->object().Path();
  record.startTime = voice.startTime;
  record.pitch = voice.settings.pitch;
  record.gain = voice.gain;
  record.position = voice.position;
  record.oneShot = voice.oneShot;
  if (played_.size() >= HISTORY_LIMIT) played_.erase(played_.begin(), played_.begin() + 1);
  played_.push_back(std::move(record));
}

void VoiceMixer::Advance() {
  const double now = audioTime();
  for (Voice& voice : voices_) {
    if (voice.attached && !voice.source) continue;
    if (!voice.started && !voice.held && now >= voice.startTime) Begin(voice);
  }
  // Erasing comes after beginning, so a short voice that one clock jump both reaches and passes is
  // still recorded in the history.
  std::erase_if(voices_, [&](const Voice& voice) {
    return (voice.attached && !voice.source) || voice.EndedAt(now);
  });
}

void VoiceMixer::StopVoice(int id) {
  std::erase_if(voices_, [&](const Voice& voice) { return voice.id == id; });
}

void VoiceMixer::SetVoicePaused(int id, bool paused) {
  if (Voice* voice = FindMutable(id)) {
    voice->pausedBySource = paused;
    Refresh(*voice, audioTime());
    Advance();
  }
}

void VoiceMixer::SetVoicePosition(int id, double clipSeconds) {
  Voice* voice = FindMutable(id);
  if (!voice) return;
  const double now = audioTime();
  voice->anchorPosition = std::clamp(clipSeconds, 0.0, voice->clipLength);
  // A voice still waiting is anchored at its start time, so it will begin from the chosen
  // position.
  voice->anchorTime = std::max(now, voice->startTime);
  Advance();
}

const Voice* VoiceMixer::FindVoice(int id) const {
  for (const Voice& voice : voices_) {
    if (voice.id == id) return &voice;
  }
  return nullptr;
}

Voice* VoiceMixer::FindMutable(int id) {
  return const_cast<Voice*>(FindVoice(id));
}

int VoiceMixer::AudibleCount(std::string_view clip) const {
  const double now = audioTime();
  return static_cast<int>(std::count_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
    return v.clip == clip && v.AudibleAt(now);
  }));
}

void VoiceMixer::SetHeld(Voice& voice, bool held, double now) {
  // Without this return, each mix would move a playing voice's anchor time to now but not its
  // position, and the clip would never advance.
  if (voice.held == held) return;
  if (held) {
    // Must run before held is set, as PlayedAt returns the old anchor for a held voice. Started at
    // 10 s with pitch 1, held at 12 s and released at 20 s, the voice carries on from clip second
    // 2.
    voice.anchorPosition = voice.PlayedAt(now);
    voice.anchorTime = std::max(now, voice.startTime);
  } else {
    // A voice released after its scheduled start begins (or carries on) from now.
    voice.anchorTime = std::max(now, voice.startTime);
    if (!voice.started) voice.startTime = voice.anchorTime;
  }
  voice.held = held;
}

void VoiceMixer::Refresh(Voice& voice, double now) {
  if (SoundSource* source = voice.source.get()) {
    const VoiceSettings next = source->Settings(voice.oneShot, voice.volumeScale);
    if (next.pitch != voice.settings.pitch || next.loop != voice.settings.loop) {
      // Re-anchor so the new rate (or the end of looping) applies from now on only.
      if (!voice.held && now > voice.anchorTime) {
        // The old settings are still in place here, so the time so far counts at the old rate: 2 s
        // at pitch 1, then 3 s at pitch 2, make 8 s played.
        voice.anchorPosition = voice.PlayedAt(now);
        voice.anchorTime = now;
      }
      // A 3 s clip that has looped for 7 s carries on from 1 s and plays out; unwrapped, it would
      // end at once.
      if (voice.settings.loop && !next.loop && voice.clipLength > 0)
        voice.anchorPosition = std::fmod(voice.anchorPosition, voice.clipLength);
    }
    voice.settings = next;
    voice.position = source->transform().position();
  }
  // Done last because it reads the new settings. Either cause alone holds the voice, so resuming
  // the listener does not release one its source paused.
  SetHeld(voice,
          voice.pausedBySource || (listenerPaused_ && !voice.settings.playsWhileListenerPaused),
          now);
}

float VoiceMixer::GainOf(const Voice& voice) const {
  if (voice.settings.mute) return 0;
  const float blend = Saturate(voice.settings.positionalBlend);
  float spatial = 1;
  if (blend > 0) {
    const float distance = glm::length(voice.position - ListenerPosition());
    spatial = (1 - blend) + blend * DistanceGain(voice.settings.rollOff, voice.settings.minDistance,
                                                 voice.settings.maxDistance, distance);
  }
  // Volume 0.8, listener 0.5, blend 0.5 and a distance gain of 0.25 give 0.8 × 0.5 × 0.625 = 0.25.
  return Saturate(voice.settings.volume) * listenerVolume_ * spatial;
}

void VoiceMixer::Mix() {
  const double now = audioTime();
  for (Voice& voice : voices_) {
    Refresh(voice, now);
    voice.gain = GainOf(voice);
  }
  Advance();
}

int PlaySoundAt(Engine& engine, std::string_view clip, glm::vec3 position, float volume) {
  VoiceSettings settings;
  settings.volume = volume;
  settings.positionalBlend = 1;
  VoiceMixer& mixer = engine.Service<VoiceMixer>();
  // With no source, Refresh leaves these settings and the position as given, and the voice lives
  // until its clip ends or it is stopped.
  return mixer.StartVoice(clip, settings, position, nullptr, true, mixer.audioTime());
}

}  // namespace qm::engine
