#pragma once
// One playing (or scheduled) sound in the mixer: which clip, who plays it, when it started on
// the audio clock, how it is heard and its gain at the listener. The playback position is kept
// exactly: the clip position at an anchor time plus |pitch| clip seconds per audio second, so
// a voice ends exactly at start + length / |pitch| and a pitch of 0 holds it in place.
#include <glm/vec3.hpp>

#include <limits>
#include <string>

#include "engine/audio/RollOff.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class SoundSource;

// How a voice is heard; a source's voices copy these from the source at every mix.
struct VoiceSettings {
  float volume = 1;  // 0..1 (a source's volume times a one-shot's scale)
  float pitch = 1;   // playback rate: |pitch| clip seconds per audio second; 0 holds the voice
  bool loop = false;
  bool mute = false;          // keeps playing, heard at gain 0
  float positionalBlend = 0;  // 0 flat (same gain everywhere), 1 fully positional
  float minDistance = 1;      // metres
  float maxDistance = 500;    // metres
  RollOff rollOff = RollOff::Logarithmic;
  float dopplerAmount = 1;  // applied by the desktop output; held headless
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool playsWhileListenerPaused = false;  // menu sounds keep playing under a paused listener
};

struct Voice {
  static constexpr double NEVER = std::numeric_limits<double>::infinity();

  int id = 0;
  std::string clip;
  double clipLength = 0;        // seconds at pitch 1
  Ref<SoundSource> source;      // the source that plays it; empty for sounds played at a point
  bool attached = false;        // played by a source: ends with it
  bool oneShot = false;         // PlayOnce or PlaySoundAt: a source's Play leaves it running
  float volumeScale = 1;        // a one-shot's scale of its source's volume
  double startTime = 0;         // audio seconds at which it starts (or started) sounding
  bool started = false;         // the audio clock has reached startTime
  glm::vec3 position{0, 0, 0};  // world position, refreshed from the source at every mix
  VoiceSettings settings;
  float gain = 0;  // at the listener, from the last mix
  bool pausedBySource = false;
  bool held = false;  // not advancing: paused by its source or by the listener

  // Clip position at anchorTime; it advances at |pitch| from there unless held.
  double anchorTime = 0;
  double anchorPosition = 0;

  // Clip seconds played by audio time `now`, not wrapped for loops.
  double PlayedAt(double now) const;
  // Position in the clip at `now` (wrapped for loops), seconds.
  double PositionAt(double now) const;
  // Audio time at which the voice ends; NEVER while looping, held or at pitch 0.
  double EndTime() const;
  bool EndedAt(double now) const { return started && now >= EndTime(); }
  // Sounding at `now`: started, not ended, not held and not muted.
  bool AudibleAt(double now) const;
};

}  // namespace qm::engine
