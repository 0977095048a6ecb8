/*
 * Plays the mixer's voices through SDL, with work split over two threads. Update builds a snapshot
 * of audible voices, loading clips through Samples, then locks mutex_ to carry over playback
 * positions and swap the list into voices_. SDL's audio thread enters through Callback, which
 * holds the same mutex while Mix renders and advances those voices. clips_ isn't covered by the
 * mutex, so Samples must stay on the thread that calls Update.
 */
#include "engine/window/AudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/VoiceMixer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"

namespace qm::engine {
namespace {

// Beyond this drift between the device's cursor and the mixer's own position (a seek, a
// pause), the device jumps to the mixer's position.
constexpr double RESYNC_SECONDS = 0.1;

}  // namespace

AudioDevice::AudioDevice(Engine& engine) : engine_(engine) {}

AudioDevice::~AudioDevice() {
  // Closing the device ends the callbacks, which use this object, before its members go away. The
  // subsystem has its own flag because Open can start it and then fail to open a device.
  if (device_) SDL_CloseAudioDevice(device_);
  if (initialised_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning("audio", "no audio device ({}): the game runs silent", SDL_GetError());
    return false;
  }
  initialised_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = SAMPLE_RATE;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  // 1024 frames at 48000 Hz is about 21 ms of sound per callback.
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  // No changes allowed: SDL converts from this format to whatever the card wants.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device_) {
    Log::Warning("audio", "no audio device ({}): the game runs silent", SDL_GetError());
    return false;
  }
  // SDL opens devices paused; callbacks start from here.
  SDL_PauseAudioDevice(device_, 0);
  Log::Debug("audio", "audio device open: {} Hz, driver {}", have.freq,
             SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?");
  return true;
}

std::shared_ptr<const ClipSamples> AudioDevice::Samples(const std::string& clip) {
  // Failed loads are stored as null too, so a missing file is tried only once.
  if (auto it = clips_.find(clip); it != clips_.end()) return it->second;
  std::shared_ptr<ClipSamples> samples;
  const std::filesystem::path file =
      engine_.Service<VoiceMixer>().clips().folder() / (clip + ".wav");
  SDL_AudioSpec wavFormat{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (SDL_LoadWAV(file.string().c_str(), &wavFormat, &buffer, &length)) {
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq, AUDIO_F32SYS,
                          2, SAMPLE_RATE) >= 0) {
      // SDL converts in place, so the buffer needs room for the largest intermediate size. 16-bit
      // mono at 48000 Hz, for instance, grows from 2 to 8 bytes a frame.
      std::vector<Uint8> work(static_cast<std::size_t>(length) * std::max(1, cvt.len_mult));
      std::memcpy(work.data(), buffer, length);
      cvt.buf = work.data();
      cvt.len = static_cast<int>(length);
      if (cvt.needed == 0 || SDL_ConvertAudio(&cvt) == 0) {
        samples = std::make_shared<ClipSamples>();
        // len_cvt is only set by a conversion; data already in the right format keeps its loaded
        // length.
        const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
        samples->frames.resize(static_cast<std::size_t>(bytes) / sizeof(float));
        std::memcpy(samples->frames.data(), work.data(), samples->frames.size() * sizeof(float));
        samples->rate = SAMPLE_RATE;
      }
    }
    SDL_FreeWAV(buffer);
  }
  // A clip without a WAV file (a length from clips.json) plays as silence; the clip library
  // has said so already when it mattered.
  clips_.emplace(clip, samples);
  return samples;
}

void AudioDevice::Update() {
  if (!device_) return;
  VoiceMixer* mixer = engine_.FindService<VoiceMixer>();
  if (!mixer) return;
  const double now = mixer->audioTime();
  std::vector<DeviceVoice> snapshot;
  for (const Voice& voice : mixer->Voices()) {
    if (!voice.AudibleAt(now)) continue;
    std::shared_ptr<const ClipSamples> clip = Samples(voice.clip);
    if (!clip || clip->frameCount() == 0) continue;
    // The position goes from seconds to clip frames: 1.5 s at 48000 Hz is frame 72000. Pitch loses
    // its sign because Mix only steps forward.
    snapshot.push_back({voice.id, clip, voice.PositionAt(now) * clip->rate, voice.gain,
                        std::fabs(voice.settings.pitch), voice.settings.loop});
  }
  // Locked only after the clips are loaded, since reading files under the lock would stall the
  // audio thread.
  std::lock_guard lock(mutex_);
  for (DeviceVoice& next : snapshot) {
    for (const DeviceVoice& playing : voices_) {
      // With a limit of 4800 frames, a voice the mixer puts at 72000 and the device at 71000 stays
      // at 71000, avoiding an audible jump; a device at 60000 moves to 72000.
      if (playing.id == next.id &&
          std::fabs(playing.position - next.position) < RESYNC_SECONDS * next.clip->rate) {
        next.position = playing.position;
        break;
      }
    }
  }
  // Voices absent from the snapshot stop here. The old list is freed after the lock is released,
  // as snapshot was declared before it.
  voices_.swap(snapshot);
}

int AudioDevice::voiceCount() {
  std::lock_guard lock(mutex_);
  return static_cast<int>(voices_.size());
}

void AudioDevice::Mix(std::vector<DeviceVoice>& voices, float* out, int frames) {
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
  for (DeviceVoice& voice : voices) {
    const ClipSamples& clip = *voice.clip;
    const double count = static_cast<double>(clip.frameCount());
    // Clips are converted to the device's rate, so one clip frame per device frame at pitch 1.
    const double step = voice.pitch * clip.rate / SAMPLE_RATE;
    for (int i = 0; i < frames; ++i) {
      // Checked before each read to keep the index inside the clip. A loop keeps its overshoot:
      // position 1000.5 in a 1000-frame clip becomes 0.5. An empty clip leaves the loop before the
      // fmod by zero.
      if (voice.position >= count) {
        if (!voice.loop || count <= 0) break;
        voice.position = std::fmod(voice.position, count);
      }
      // The fraction is dropped, so the nearest earlier frame is played without interpolation;
      // doubling gives the left sample's index.
      const std::size_t at = static_cast<std::size_t>(voice.position) * 2;
      out[i * 2] += clip.frames[at] * voice.gain;
      out[i * 2 + 1] += clip.frames[at + 1] * voice.gain;
      voice.position += step;
    }
  }
  std::erase_if(voices, [](const DeviceVoice& v) {
    return !v.loop && v.position >= static_cast<double>(v.clip->frameCount());
  });
  // Clamped only after all voices are summed: two at 0.8 make 1.6, which becomes 1.
  for (int i = 0; i < frames * 2; ++i)
    out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

void AudioDevice::Callback(void* self, std::uint8_t* stream, int bytes) {
  auto* device = static_cast<AudioDevice*>(self);
  const int frames = bytes / static_cast<int>(2 * sizeof(float));
  std::lock_guard lock(device->mutex_);
  Mix(device->voices_, reinterpret_cast<float*>(stream), frames);
}

}  // namespace qm::engine
