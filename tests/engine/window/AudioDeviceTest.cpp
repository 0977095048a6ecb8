// The sound device plays the mixer's voices at their gains; with no device the game is silent
// and says so once.
#include <cstdlib>

#include "WindowTestScene.h"
#include "engine/audio/VoiceMixer.h"
#include "engine/window/AudioDevice.h"

namespace qm::engine::testing {
namespace {

std::shared_ptr<ClipSamples> Constant(float value, int frames) {
  auto clip = std::make_shared<ClipSamples>();
  clip->frames.assign(static_cast<std::size_t>(frames) * 2, value);
  return clip;
}

TEST_F(WindowTest, NoAudioDeviceRunsSilentWithOneLine) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  AudioDevice device(*engine_);
  EXPECT_FALSE(device.Open());
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(engine_->log().Count("no audio device"), 1);
  EXPECT_TRUE(engine_->log().Contains("the game runs silent"));
  PlaySoundAt(*engine_, "beep", {0, 0, 0});
  device.Update();  // nothing to play to: no crash, no voices
  EXPECT_EQ(device.voiceCount(), 0);
}

TEST_F(WindowTest, DummyDeviceOpensAndTakesTheMixersAudibleVoices) {
  AudioDevice device(*engine_);
  ASSERT_TRUE(device.Open());
  VoiceMixer& mixer = engine_->Service<VoiceMixer>();
  VoiceSettings flat;
  mixer.StartVoice("beep", flat, {0, 0, 0}, nullptr, true, mixer.audioTime());
  device.Update();
  EXPECT_EQ(device.voiceCount(), 1);
  ASSERT_NE(device.Samples("beep"), nullptr);
  EXPECT_GT(device.Samples("beep")->frameCount(), 0u);
}

TEST(AudioMix, VoicesAddAtTheirGainsAndEndWithTheirClips) {
  std::vector<DeviceVoice> voices;
  voices.push_back({1, Constant(0.5f, 100), 0, 0.5f, 1, false});
  voices.push_back({2, Constant(0.25f, 10), 0, 1.0f, 1, false});
  std::vector<float> out(2 * 20);
  AudioDevice::Mix(voices, out.data(), 20);
  EXPECT_FLOAT_EQ(out[0], 0.5f * 0.5f + 0.25f);
  EXPECT_FLOAT_EQ(out[2 * 15 + 1], 0.5f * 0.5f);  // the short clip has ended
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].id, 1);
}

TEST(AudioMix, PitchTwoPlaysTwiceAsFastAndLoopsWrap) {
  std::vector<DeviceVoice> voices;
  voices.push_back({1, Constant(1, 10), 0, 0.5f, 2, false});
  voices.push_back({2, Constant(1, 4), 0, 0.1f, 1, true});
  std::vector<float> out(2 * 8);
  AudioDevice::Mix(voices, out.data(), 8);
  EXPECT_FLOAT_EQ(out[2 * 4], 0.6f);  // frame 4: the fast voice is at clip frame 8
  EXPECT_FLOAT_EQ(out[2 * 6], 0.1f);  // frame 6: it ended at frame 5; the loop plays on
  ASSERT_EQ(voices.size(), 1u);
  EXPECT_EQ(voices[0].id, 2);
}

TEST(AudioMix, LoudSumsAreClippedToFullScale) {
  std::vector<DeviceVoice> voices;
  voices.push_back({1, Constant(0.9f, 10), 0, 1, 1, false});
  voices.push_back({2, Constant(0.9f, 10), 0, 1, 1, false});
  std::vector<float> out(2 * 4);
  AudioDevice::Mix(voices, out.data(), 4);
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

}  // namespace
}  // namespace qm::engine::testing
