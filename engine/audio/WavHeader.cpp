/*
 * Reads just enough of a WAV file to know its format and the size of its sample data. After the
 * RIFF header it walks the chunks, takes the format chunk's fields and stops at the data chunk's
 * header without reading samples. On failure it returns false with a reason in error, and out may
 * already hold format fields.
 */
#include "engine/audio/WavHeader.h"

#include <fmt/core.h>

#include <array>
#include <fstream>

namespace qm::engine {

namespace {

// Builds the value lowest byte first, whatever the machine's own order: 0x10 0x27 0 0 gives 10000.
// Each byte is widened before shifting so that the top one cannot overflow a signed int.
std::uint32_t ReadU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}
std::uint16_t ReadU16(const unsigned char* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

bool WavHeader::Read(const std::filesystem::path& file, WavHeader& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot open the file";
    return false;
  }
  std::array<unsigned char, 12> riff{};
  if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size()) ||
      std::string_view(reinterpret_cast<const char*>(riff.data()), 4) != "RIFF" ||
      std::string_view(reinterpret_cast<const char*>(riff.data() + 8), 4) != "WAVE") {
    error = "not a RIFF/WAVE file";
    return false;
  }
  bool haveFormat = false;
  // Chunks follow one another: an 8-byte header (id, size) then the body, padded to an even
  // size. Unknown chunks (LIST, fact, cue...) are skipped.
  for (;;) {
    std::array<unsigned char, 8> chunk{};
    // The end of the file normally stops the walk here, and haveFormat then decides which error is
    // reported.
    if (!in.read(reinterpret_cast<char*>(chunk.data()), chunk.size())) break;
    const std::string_view id(reinterpret_cast<const char*>(chunk.data()), 4);
    const std::uint32_t size = ReadU32(chunk.data() + 4);
    if (id == "fmt ") {
      std::array<unsigned char, 16> body{};
      if (size < body.size() || !in.read(reinterpret_cast<char*>(body.data()), body.size())) {
        error = "the format chunk is too short";
        return false;
      }
      out.channels = ReadU16(body.data() + 2);
      out.sampleRate = static_cast<int>(ReadU32(body.data() + 4));
      out.byteRate = ReadU32(body.data() + 8);
      out.bitsPerSample = ReadU16(body.data() + 14);
      haveFormat = true;
      // Skips what a longer format chunk holds beyond the 16 bytes read, plus padding: size 18
      // skips 2 bytes, size 17 skips 1 + 1.
      in.seekg(static_cast<std::streamoff>(size - body.size() + (size & 1u)), std::ios::cur);
    } else if (id == "data") {
      if (!haveFormat) {
        error = "the data chunk comes before the format chunk";
        return false;
      }
      if (out.channels <= 0 || out.sampleRate <= 0 || out.byteRate == 0) {
        error = fmt::format("the format chunk is invalid ({} channels, {} Hz, {} bytes/s)",
                            out.channels, out.sampleRate, out.byteRate);
        return false;
      }
      out.dataBytes = size;
      return true;
    } else {
      in.seekg(static_cast<std::streamoff>(size + (size & 1u)), std::ios::cur);
    }
    if (!in) break;
  }
  error = haveFormat ? "there is no data chunk" : "there is no format chunk";
  return false;
}

}  // namespace qm::engine
