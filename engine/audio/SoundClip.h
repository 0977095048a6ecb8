#pragma once
// A sound clip as the mixer knows it: a name and a length. Headless runs need nothing more to
// decide when a voice ends; the desktop output loads the samples by the same name.
#include <string>

namespace qm::engine {

struct SoundClip {
  std::string name;
  double lengthSeconds = 0;  // seconds of the clip at pitch 1
  int sampleRate = 0;        // 0 when the length came from data rather than a file
  int channels = 0;
};

}  // namespace qm::engine
