#pragma once
// A sound source on a scene object: plays its clip (or one-shots of other clips) through the
// VoiceMixer, heard from the object's position. Times are seconds on the audio clock (see
// VoiceMixer.h) unless noted.
//
// A source's voices follow its fields while they play (game code may tie pitch to the time
// scale each frame). Disabling the source or hiding its object stops its voices; with
// playOnEnable it starts its clip each time it is enabled.
#include <string>
#include <string_view>

#include "engine/audio/RollOff.h"
#include "engine/audio/Voice.h"
#include "engine/core/Component.h"

namespace qm::engine {

class VoiceMixer;

class SoundSource : public Component {
  QM_COMPONENT(SoundSource, Component)

 public:
  std::string clip;  // clip name, see ClipLibrary
  float volume = 1;  // 0..1
  float pitch = 1;   // playback rate; 0 holds the voice, negative plays at |pitch|
  bool loop = false;
  bool mute = false;
  float positionalBlend = 0;  // 0 flat, 1 fully positional
  float minDistance = 1;      // metres: full volume up to here
  float maxDistance = 500;    // metres: see RollOff.h for what happens beyond
  RollOff rollOff = RollOff::Logarithmic;
  float dopplerAmount = 1;
  bool bypassEffects = false;
  bool bypassListenerEffects = false;
  bool bypassReverbZones = false;
  bool playsWhileListenerPaused = false;
  bool playOnEnable = true;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // Starts the clip from its beginning now (a voice already playing the clip restarts).
  void Play();
  // Starts the clip after a delay in audio seconds.
  void PlayAfter(float seconds);
  // Starts the clip exactly when the audio clock reaches `audioTime` (now, if that has passed).
  void PlayAtAudioTime(double audioTime);
  // Plays another clip once over whatever is playing, at volume × volumeScale.
  void PlayOnce(std::string_view clipName, float volumeScale = 1);
  // Stops every voice of this source, one-shots included.
  void Stop();
  void Pause();
  void Resume();

  // A voice of this source is scheduled or sounding and the source is not paused.
  bool playing() const;
  bool paused() const { return paused_; }
  // Seconds into the clip of the main voice (0 when it is not playing).
  double playPosition() const;
  void SetPlayPosition(double seconds);
  // The main voice in the mixer (0 when none).
  int voiceId() const { return voice_; }

  // The settings its voices are heard with.
  VoiceSettings Settings(bool oneShot = false, float volumeScale = 1) const;

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

 private:
  VoiceMixer& mixer() const;
  bool CanPlay(std::string_view what) const;

  int voice_ = 0;
  bool paused_ = false;
};

}  // namespace qm::engine
