/*
 * Checks when voices start and end on the audio clock and how loud they are. A SoundSource or
 * PlaySoundAt hands a clip to the mixer, which keeps a voice for it, found by id while it lives,
 * and an entry in Played() that outlasts the voice. Tests typically set fields on the source, let
 * Mix() or a frame pick the change up, then advance the clock to just before and exactly onto an
 * expected end.
 */
#include <gtest/gtest.h>

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/core/Engine.h"

namespace qm::engine {
namespace {

// A listener at the origin and a one-second clip; the test drives the audio clock unless a
// test hands it back to the frames.
class VoiceMixerTest : public ::testing::Test {
 protected:
  VoiceMixerTest() : mixer(engine.Service<VoiceMixer>()) {
    mixer.clips().Add("shot", 1.0);
    mixer.clips().Add("loop", 2.0);
    engine.CreateObject("Listener").Add<SoundListener>();
    // From here StepFrame mixes without moving audio time, so a test can step frames to update
    // gains and no voice runs out meanwhile.
    mixer.SetFramesDriveClock(false);
  }

  // The clip is set after Add() has returned, so tests start the sound themselves with Play().
  SoundSource& MakeSource(glm::vec3 position = {0, 0, 0}, std::string clip = "shot") {
    SceneObject& object = engine.CreateObject("Source");
    object.transform().SetPosition(position);
    SoundSource& source = object.Add<SoundSource>();
    source.clip = std::move(clip);
    return source;
  }

  // Must stay above mixer: members are initialised in declaration order, and mixer's reference
  // comes out of engine.
  Engine engine;
  VoiceMixer& mixer;
};

struct PitchCase {
  float pitch;
  double expectedSeconds;
};

TEST_F(VoiceMixerTest, VoiceEndsAfterClipLengthOverAbsolutePitch) {
  // A one-second clip lasts 1 / |pitch| seconds, so -2 ends after 0.5 s just as 2 does. The clock
  // runs on from case to case, so each end counts from that voice's own start.
  const PitchCase cases[] = {{1, 1.0}, {2, 0.5}, {0.5f, 2.0}, {-2, 0.5}, {4, 0.25}};
  for (const PitchCase& c : cases) {
    SCOPED_TRACE(c.pitch);
    SoundSource& source = MakeSource();
    source.pitch = c.pitch;
    source.Play();
    ASSERT_TRUE(source.playing());
    mixer.AdvanceAudioTime(c.expectedSeconds - 0.001);
    EXPECT_TRUE(source.playing());
    EXPECT_NEAR(source.playPosition(), (c.expectedSeconds - 0.001) * std::fabs(c.pitch), 1e-9);
    mixer.AdvanceAudioTime(0.001);
    EXPECT_FALSE(source.playing());
    EXPECT_TRUE(mixer.Voices().empty());
  }
}

TEST_F(VoiceMixerTest, OneShotAtAPointEndsAfterItsLength) {
  const int id = PlaySoundAt(engine, "shot", {3, 0, 0}, 0.5f);
  ASSERT_NE(id, 0);
  mixer.AdvanceAudioTime(0.999);
  EXPECT_NE(mixer.FindVoice(id), nullptr);
  mixer.AdvanceAudioTime(0.001);
  EXPECT_EQ(mixer.FindVoice(id), nullptr);
  ASSERT_EQ(mixer.Played().size(), 1u);
  EXPECT_EQ(mixer.Played()[0].clip, "shot");
  EXPECT_TRUE(mixer.Played()[0].oneShot);
  EXPECT_EQ(mixer.Played()[0].sourcePath, "");
  EXPECT_FLOAT_EQ(mixer.Played()[0].gain, 0.5f * (1.0f / 3.0f));  // logarithmic, min 1
}

TEST_F(VoiceMixerTest, PitchZeroHoldsTheVoiceUntilThePitchReturns) {
  SoundSource& source = MakeSource();
  source.pitch = 0;
  source.Play();
  mixer.AdvanceAudioTime(0.25);
  EXPECT_TRUE(source.playing());
  EXPECT_EQ(source.playPosition(), 0.0);
  // A voice at pitch zero uses up no clip time, so no advance, however long, reaches its end.
  mixer.AdvanceAudioTime(1000);
  EXPECT_TRUE(source.playing());
  EXPECT_EQ(mixer.FindVoice(source.voiceId())->EndTime(), Voice::NEVER);

  // The new pitch applies from the mix that sees it, not back to the start.
  source.pitch = 1;
  // The running voice takes the new pitch over in a mix, so mixing here, before the clock moves,
  // makes all of the next 0.5 s count at pitch 1.
  mixer.Mix();
  mixer.AdvanceAudioTime(0.5);
  EXPECT_DOUBLE_EQ(source.playPosition(), 0.5);
  mixer.AdvanceAudioTime(0.5);
  EXPECT_FALSE(source.playing());
}

TEST_F(VoiceMixerTest, ChangingPitchMidwayStretchesOnlyTheRest) {
  SoundSource& source = MakeSource();
  source.Play();
  mixer.AdvanceAudioTime(0.25);
  source.pitch = 0.5f;  // the time scale went to one half
  // Mixing now settles the 0.25 s already played at pitch 1. The total is 0.25 + 0.75 / 0.5 = 1.75
  // s; dividing the whole clip by 0.5 would give 2 s.
  mixer.Mix();
  // 0.75 s of clip left at half speed: 1.5 s more.
  mixer.AdvanceAudioTime(1.499);
  EXPECT_TRUE(source.playing());
  mixer.AdvanceAudioTime(0.001);
  EXPECT_FALSE(source.playing());
}

struct RollOffCase {
  RollOff mode;
  float distance;
  float blend;
  float expectedGain;
};

// Linear gain is (max - d) / (max - min), so 5 m gives 4 / 8 = 0.5; logarithmic gain is min / d,
// so 5 m gives 0.2. The blend mixes that with a flat 1: 0.5 * 1 + 0.5 * 0.5 = 0.75. The source's
// volume of 0.8 comes on top and is not part of the table.
TEST_F(VoiceMixerTest, PositionalGainFollowsTheRollOffBetweenMinAndMaxDistance) {
  // Distances 1 to 9 metres; 5 is halfway.
  const RollOffCase cases[] = {
      {RollOff::Linear, 0.5f, 1, 1},
      {RollOff::Linear, 1, 1, 1},
      {RollOff::Linear, 5, 1, 0.5f},
      {RollOff::Linear, 9, 1, 0},
      {RollOff::Linear, 20, 1, 0},
      {RollOff::Logarithmic, 1, 1, 1},
      {RollOff::Logarithmic, 5, 1, 0.2f},
      {RollOff::Logarithmic, 9, 1, 1.0f / 9},
      {RollOff::Logarithmic, 20, 1, 1.0f / 9},  // held at its value at the maximum distance
      {RollOff::Linear, 5, 0.5f, 0.75f},        // half positional: half flat, half rolled off
      {RollOff::Linear, 20, 0, 1},              // flat voices ignore distance
  };
  for (const RollOffCase& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << static_cast<int>(c.mode) << " at " << c.distance << " blend " << c.blend);
    SoundSource& source = MakeSource({0, 0, c.distance});
    source.rollOff = c.mode;
    source.minDistance = 1;
    source.maxDistance = 9;
    source.positionalBlend = c.blend;
    source.volume = 0.8f;
    source.Play();
    const Voice* voice = mixer.FindVoice(source.voiceId());
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->gain, 0.8f * c.expectedGain, 1e-6f);
    EXPECT_NEAR(mixer.Played().back().gain, 0.8f * c.expectedGain, 1e-6f);
    source.Stop();
  }
}

// With a range of 1 to 5 m the gain is (5 - d) / 4. The distance goes 2, 1, 4 as one or the other
// moves, which gives 0.75, 1 and 0.25; at 6 m it is past the maximum and stays at 0.
TEST_F(VoiceMixerTest, GainFollowsTheSourceAndListenerAsTheyMove) {
  SoundSource& source = MakeSource({0, 0, 2});
  source.positionalBlend = 1;
  source.rollOff = RollOff::Linear;
  source.minDistance = 1;
  source.maxDistance = 5;
  source.loop = true;
  source.Play();
  EXPECT_FLOAT_EQ(mixer.FindVoice(source.voiceId())->gain, 0.75f);
  engine.FindByName("Listener")->transform().SetPosition({0, 0, 1});
  engine.StepFrame();  // the LateFrame mix sees the move
  EXPECT_FLOAT_EQ(mixer.FindVoice(source.voiceId())->gain, 1.0f);
  source.transform().SetPosition({0, 0, 5});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(mixer.FindVoice(source.voiceId())->gain, 0.25f);
  source.transform().SetPosition({0, 0, 7});
  engine.StepFrame();
  // Out of range is silent, not ended: the voice is still there to be found.
  EXPECT_EQ(mixer.FindVoice(source.voiceId())->gain, 0.0f);
}

TEST_F(VoiceMixerTest, ListenerVolumeZeroSilencesEveryVoice) {
  SoundSource& flat = MakeSource();
  flat.loop = true;
  flat.Play();
  SoundSource& near = MakeSource({0, 0, 0.5f});
  near.positionalBlend = 1;
  near.loop = true;
  near.Play();
  PlaySoundAt(engine, "loop", {1, 0, 0});
  ASSERT_EQ(mixer.Voices().size(), 3u);
  for (const Voice& voice : mixer.Voices())
    EXPECT_GT(voice.gain, 0);

  // No mix or frame follows, so the setter itself has to bring the new volume to the running
  // voices.
  mixer.SetListenerVolume(0);
  for (const Voice& voice : mixer.Voices())
    EXPECT_EQ(voice.gain, 0);
  flat.PlayOnce("shot");
  EXPECT_EQ(mixer.Played().back().gain, 0);

  mixer.SetListenerVolume(2);  // clamped to 1
  EXPECT_EQ(mixer.listenerVolume(), 1);
  EXPECT_FLOAT_EQ(mixer.FindVoice(flat.voiceId())->gain, 1);
}

TEST_F(VoiceMixerTest, PlayAtAudioTimeStartsExactlyThenWithTheFramesDrivingTheClock) {
  mixer.SetFramesDriveClock(true);
  mixer.SetAudioTime(10);
  SoundSource& source = MakeSource();
  source.PlayAtAudioTime(10.5);
  EXPECT_TRUE(source.playing());  // scheduled
  engine.StepFrames(29);          // 10 + 29/60 s
  EXPECT_TRUE(mixer.Played().empty());
  // A scheduled voice counts as playing() and has an id, yet it is not started, has no entry in
  // Played() and stays at position 0.
  EXPECT_FALSE(mixer.FindVoice(source.voiceId())->started);
  EXPECT_EQ(source.playPosition(), 0.0);
  engine.StepFrame();  // 10.5 s exactly
  // Compared exactly: thirty frames of 1/60 s have to add up to 0.5 with no drift, or the start
  // could slip to the next frame.
  EXPECT_EQ(mixer.audioTime(), 10.5);
  ASSERT_EQ(mixer.Played().size(), 1u);
  EXPECT_EQ(mixer.Played()[0].startTime, 10.5);
  EXPECT_EQ(mixer.Played()[0].sourcePath, "Source");
  // It then lasts exactly its length.
  engine.StepFrames(59);
  EXPECT_TRUE(source.playing());
  engine.StepFrame();
  EXPECT_FALSE(source.playing());
}

TEST_F(VoiceMixerTest, PlayAfterSchedulesOnTheAudioClockAndATestClockStartsItOnTheDot) {
  mixer.SetAudioTime(3);
  SoundSource& source = MakeSource();
  source.PlayAfter(0.125f);
  mixer.AdvanceAudioTime(0.1);
  EXPECT_TRUE(mixer.Played().empty());
  mixer.AdvanceAudioTime(0.2);  // passes the start: it still started at 3.125
  ASSERT_EQ(mixer.Played().size(), 1u);
  EXPECT_EQ(mixer.Played()[0].startTime, 3.125);
  // The clock stands at 3.3, so 0.175 s have been played; a start moved to the end of the advance
  // would give 0.
  EXPECT_NEAR(source.playPosition(), 0.3 - 0.125, 1e-9);
}

TEST_F(VoiceMixerTest, AudioClockFollowsRealTimeThroughTimeScaleZero) {
  mixer.SetFramesDriveClock(true);
  engine.clock().SetTimeScale(0);
  engine.StepFrames(60);
  EXPECT_EQ(mixer.audioTime(), 1.0);
  mixer.SetFramesDriveClock(false);
  engine.StepFrames(60);
  EXPECT_EQ(mixer.audioTime(), 1.0);
}

TEST_F(VoiceMixerTest, MissingClipIsOneDebugLineAndSilence) {
  SoundSource& source = MakeSource({0, 0, 0}, "no_such_clip");
  // Four attempts follow by three routes, and together they may log one line, so a missing clip
  // does not flood the log each time it is triggered.
  source.Play();
  source.Play();
  source.PlayOnce("no_such_clip");
  EXPECT_EQ(PlaySoundAt(engine, "no_such_clip", {0, 0, 0}), 0);
  EXPECT_FALSE(source.playing());
  EXPECT_TRUE(mixer.Voices().empty());
  EXPECT_TRUE(mixer.Played().empty());
  EXPECT_EQ(engine.log().Count("no_such_clip", "audio"), 1);
}

TEST_F(VoiceMixerTest, PauseHoldsTheSourceWhereItIsAndResumeCarriesOn) {
  SoundSource& source = MakeSource();
  source.Play();
  source.PlayOnce("loop");
  mixer.AdvanceAudioTime(0.25);
  // Holds the one-shot along with the main clip: the 5 s below would otherwise end both.
  source.Pause();
  EXPECT_FALSE(source.playing());
  mixer.AdvanceAudioTime(5);
  EXPECT_EQ(mixer.Voices().size(), 2u);
  EXPECT_DOUBLE_EQ(source.playPosition(), 0.25);
  source.Resume();
  EXPECT_TRUE(source.playing());
  mixer.AdvanceAudioTime(0.75);
  EXPECT_EQ(mixer.Voices().size(), 1u);  // the clip ended; the two-second one-shot goes on
  source.Stop();
  EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(VoiceMixerTest, ListenerPauseHoldsEveryVoiceExceptThoseMarkedToPlayThrough) {
  SoundSource& world = MakeSource();
  world.Play();
  SoundSource& menu = MakeSource();
  menu.playsWhileListenerPaused = true;
  menu.Play();
  mixer.SetListenerPaused(true);
  mixer.AdvanceAudioTime(2);
  // A voice held by the listener still counts as playing(), unlike one held by its source's own
  // Pause(). The menu voice was not held, so its one second ran out within the two.
  EXPECT_TRUE(world.playing());
  EXPECT_FALSE(menu.playing());
  mixer.SetListenerPaused(false);
  mixer.AdvanceAudioTime(0.999);
  EXPECT_TRUE(world.playing());
  mixer.AdvanceAudioTime(0.001);
  EXPECT_FALSE(world.playing());
}

TEST_F(VoiceMixerTest, OneShotsOverlapAndPlayScalesTheirVolume) {
  SoundSource& source = MakeSource();
  source.volume = 0.5f;
  source.PlayOnce("shot", 0.5f);
  mixer.AdvanceAudioTime(0.5);
  source.PlayOnce("shot");
  EXPECT_EQ(mixer.AudibleCount("shot"), 2);
  // Source volume times the call's own scale: 0.5 * 0.5 = 0.25; without a scale the source's 0.5
  // stands.
  EXPECT_FLOAT_EQ(mixer.Played()[0].gain, 0.25f);
  EXPECT_FLOAT_EQ(mixer.Played()[1].gain, 0.5f);
  source.clip = "loop";
  source.Play();  // the one-shots carry on under the main clip
  EXPECT_EQ(mixer.Voices().size(), 3u);
  mixer.AdvanceAudioTime(0.5);
  EXPECT_EQ(mixer.AudibleCount("shot"), 1);
}

TEST_F(VoiceMixerTest, LoopingVoicePlaysOnUntilLoopIsTurnedOff) {
  SoundSource& source = MakeSource({0, 0, 0}, "loop");
  source.loop = true;
  source.Play();
  mixer.AdvanceAudioTime(5.5);
  EXPECT_TRUE(source.playing());
  EXPECT_DOUBLE_EQ(source.playPosition(), 1.5);
  // 5.5 s are two full passes and 1.5 s of the third. Turning loop off lets that pass finish,
  // which leaves 0.5 s.
  source.loop = false;
  mixer.Mix();
  mixer.AdvanceAudioTime(0.499);
  EXPECT_TRUE(source.playing());
  mixer.AdvanceAudioTime(0.001);
  EXPECT_FALSE(source.playing());
}

TEST_F(VoiceMixerTest, EnablingPlaysAndDisablingOrDestroyingStops) {
  SceneObject& object = engine.CreateObject("Door");
  // Hidden while it is set up, so that clip and loop are in place when showing it enables the
  // component.
  object.SetShown(false);
  SoundSource& source = object.Add<SoundSource>();
  source.clip = "loop";
  source.loop = true;
  object.SetShown(true);  // play on enable
  EXPECT_TRUE(source.playing());
  source.SetEnabled(false);
  EXPECT_TRUE(mixer.Voices().empty());
  source.Play();  // a disabled source does not play
  EXPECT_TRUE(mixer.Voices().empty());
  EXPECT_TRUE(engine.log().Contains("disabled", "audio"));
  source.SetEnabled(true);
  EXPECT_EQ(mixer.Voices().size(), 1u);
  engine.Destroy(&object);
  // Destruction waits for the end of a frame, so the voice is checked only once one has run.
  engine.StepFrame();
  EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(VoiceMixerTest, MutedVoicePlaysOnAtGainZero) {
  SoundSource& source = MakeSource();
  source.mute = true;
  source.Play();
  EXPECT_TRUE(source.playing());
  EXPECT_EQ(mixer.FindVoice(source.voiceId())->gain, 0);
  // AudibleCount leaves out a voice at gain zero, though it is still playing in the mixer.
  EXPECT_EQ(mixer.AudibleCount("shot"), 0);
}

}  // namespace
}  // namespace qm::engine
