#pragma once
// The sound card: an SDL audio device that plays the engine mixer's voices (VoiceMixer.h) with
// their gains and pitch. The mixer stays the one authority on what sounds; each frame Update
// hands the device a snapshot of the audible voices, and SDL's audio thread renders them from
// the clips' samples (WAV files of assets/sounds/, converted once to the device's format).
// Positions follow the voices' own clocks; the device only keeps its playback cursor smooth
// between snapshots. Doppler and effects are not applied.
//
// Without a device (no sound card, or SDL_AUDIODRIVER naming none that works) Open logs one
// line and the game runs silent; Update then does nothing.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qm::engine {

class Engine;

// A clip's samples at the device's rate, interleaved stereo floats.
struct ClipSamples {
  std::vector<float> frames;  // 2 floats per frame
  int rate = 48000;
  std::size_t frameCount() const { return frames.size() / 2; }
};

// One voice as the device plays it.
struct DeviceVoice {
  int id = 0;
  std::shared_ptr<const ClipSamples> clip;
  double position = 0;  // clip frames from the start
  float gain = 1;
  float pitch = 1;
  bool loop = false;
};

class AudioDevice {
 public:
  static constexpr int SAMPLE_RATE = 48000;

  explicit AudioDevice(Engine& engine);
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // False, with one log line, when no device can be opened: the game then runs silent.
  bool Open();
  bool open() const { return device_ != 0; }
  // Hands the device this frame's voices (after Engine::Frame).
  void Update();

  // Mixes the voices into out (frames × 2 floats, overwritten), advancing their positions;
  // voices that end are removed. The audio thread runs this; tests call it directly.
  static void Mix(std::vector<DeviceVoice>& voices, float* out, int frames);

  // The samples of a clip by name, loaded on first use; null when it has no readable WAV file.
  std::shared_ptr<const ClipSamples> Samples(const std::string& clip);
  // The number of voices the device holds now.
  int voiceCount();

 private:
  static void Callback(void* self, std::uint8_t* stream, int bytes);

  Engine& engine_;
  std::uint32_t device_ = 0;
  std::mutex mutex_;  // guards voices_ (shared with the audio thread)
  std::vector<DeviceVoice> voices_;
  std::map<std::string, std::shared_ptr<const ClipSamples>> clips_;
  bool initialised_ = false;
};

}  // namespace qm::engine
