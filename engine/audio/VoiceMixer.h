#pragma once
// The engine's audio: the listener (global volume and pause), the clip library, the audio
// clock and every voice that plays or waits to play. Headless it is the output: tests and
// headless runs ask what is playing (Voices), what has played (Played) and at what gain. The
// desktop window reads the same voices and plays them.
//
// The audio clock is its own clock, in seconds. By default each frame advances it by the
// frame's real (unscaled) time, so it runs on through time scale 0; a test or the window's
// audio device can drive it instead (SetFramesDriveClock(false), then AdvanceAudioTime).
//
// Gain of a voice at the listener:
//   volume (0..1) × listener volume (0..1) × ((1 − blend) + blend × DistanceGain(distance))
// where blend is the positional blend (0 flat, 1 positional) and DistanceGain is the roll-off
// of RollOff.h; a muted voice has gain 0. Positions are refreshed and gains recomputed in the
// LateFrame pass (after cameras and listeners have moved) and when a voice starts.
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Voice.h"
#include "engine/core/EngineService.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class SoundListener;
class SoundSource;
class Engine;

// A voice as it began sounding: the mixer's history for tests and headless runs.
struct PlayedSound {
  int voiceId = 0;
  std::string clip;
  std::string sourcePath;  // object path of the source; empty for sounds played at a point
  double startTime = 0;    // audio seconds
  float pitch = 1;
  float gain = 0;  // at the listener when it started
  glm::vec3 position{0, 0, 0};
  bool oneShot = false;
};

class VoiceMixer : public EngineService {
 public:
  static constexpr std::size_t HISTORY_LIMIT = 4096;  // oldest records are dropped beyond it

  explicit VoiceMixer(Engine& engine);
  ~VoiceMixer() override;

  ClipLibrary& clips() { return clips_; }

  // --- listener
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);  // clamped to 0..1
  bool listenerPaused() const { return listenerPaused_; }
  // Holds every voice (except those marked playsWhileListenerPaused) where it is.
  void SetListenerPaused(bool paused);
  // The position of the most recently enabled SoundListener; the world origin without one.
  glm::vec3 ListenerPosition() const;
  SoundListener* activeListener() const;

  // --- audio clock (seconds)
  double audioTime() const;
  void SetAudioTime(double seconds);
  void AdvanceAudioTime(double seconds);  // negative values are ignored
  bool framesDriveClock() const { return framesDriveClock_; }
  void SetFramesDriveClock(bool drive) { framesDriveClock_ = drive; }

  // --- voices
  // Starts a voice of a clip now or at a later audio time. Returns its id, or 0 (silence) for a
  // missing clip. A source's voices follow the source's settings and position (a one-shot's
  // volume is the source's volume times volumeScale).
  int StartVoice(std::string_view clip, const VoiceSettings& settings, glm::vec3 position,
                 SoundSource* source, bool oneShot, double startTime, float volumeScale = 1);
  void StopVoice(int id);
  void SetVoicePaused(int id, bool paused);
  void SetVoicePosition(int id, double clipSeconds);
  const Voice* FindVoice(int id) const;
  // Scheduled and sounding voices, in the order they were started.
  const std::vector<Voice>& Voices() const { return voices_; }
  // Voices of that clip that are sounding now.
  int AudibleCount(std::string_view clip) const;
  const std::vector<PlayedSound>& Played() const { return played_; }
  void ClearPlayed() { played_.clear(); }

  // Refreshes voices from their sources and recomputes every gain now.
  void Mix();

  // Components.
  void AddListener(SoundListener& listener);
  void RemoveListener(SoundListener& listener);

  void FrameBegin() override;
  void LateFrame() override;

 private:
  void Advance();
  void Begin(Voice& voice);
  void Refresh(Voice& voice, double now);
  float GainOf(const Voice& voice) const;
  void SetHeld(Voice& voice, bool held, double now);
  Voice* FindMutable(int id);

  Engine& engine_;
  ClipLibrary clips_;
  std::vector<Voice> voices_;
  std::vector<PlayedSound> played_;
  std::vector<Ref<SoundListener>> listeners_;
  std::int64_t audioTicks_ = 0;
  std::int64_t lastRealTicks_ = 0;
  float listenerVolume_ = 1;
  bool listenerPaused_ = false;
  bool framesDriveClock_ = true;
  int nextId_ = 1;
};

// A one-shot voice at a world point: fully positional, logarithmic roll-off from 1 to 500
// metres, pitch 1. Returns the voice id, 0 for a missing clip.
int PlaySoundAt(Engine& engine, std::string_view clip, glm::vec3 position, float volume = 1);

}  // namespace qm::engine
