#pragma once
// Reads the length of a RIFF/WAVE file from its header (format and data chunk sizes) without
// decoding a sample. A broken file reports what is wrong in `error`.
#include <cstdint>
#include <filesystem>
#include <string>

namespace qm::engine {

struct WavHeader {
  int channels = 0;
  int sampleRate = 0;  // frames per second
  int bitsPerSample = 0;
  std::uint32_t byteRate = 0;   // bytes per second, as the header states it
  std::uint32_t dataBytes = 0;  // size of the data chunk

  double LengthSeconds() const { return byteRate == 0 ? 0.0 : double(dataBytes) / byteRate; }

  // False, with a message naming what is wrong, for a file that is not a readable WAVE file.
  static bool Read(const std::filesystem::path& file, WavHeader& out, std::string& error);
};

}  // namespace qm::engine
