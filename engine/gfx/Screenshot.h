#pragma once
// Writes a picture of the screen as a PNG file. Pixels come as the renderer reads them (RGBA,
// rows from the bottom); the file has the top row first, as every viewer expects.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace qm::engine {

class Screenshot {
 public:
  // False, with error naming the file, when it cannot be written.
  static bool WritePng(const std::filesystem::path& file, int width, int height,
                       const std::vector<std::uint8_t>& bottomUpRgba, std::string& error);
};

}  // namespace qm::engine
