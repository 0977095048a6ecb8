// The header of a sound file (assets/sounds/<name>.wav).
#include "engine/audio/WavHeader.h"
#include "fuzz/FuzzSupport.h"

// Writes the fuzz input to a sound file and reads its header back, asking for the length only when
// the read succeeds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qm::fuzz::SilenceLog();
  const auto file = qm::fuzz::WriteInput("sound.wav", data, size);
  qm::engine::WavHeader header;
  std::string error;
  if (qm::engine::WavHeader::Read(file, header, error)) header.LengthSeconds();
  return 0;
}
