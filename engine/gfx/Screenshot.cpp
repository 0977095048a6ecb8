#include "engine/gfx/Screenshot.h"

#include <stb_image_write.h>

#include <fmt/core.h>

namespace qm::engine {

bool Screenshot::WritePng(const std::filesystem::path& file, int width, int height,
                          const std::vector<std::uint8_t>& bottomUpRgba, std::string& error) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  if (width <= 0 || height <= 0 || bottomUpRgba.size() < row * height) {
    error = fmt::format("{}: no picture to write ({}x{})", file.string(), width, height);
    return false;
  }
  // A negative stride walks the rows from the last (the top of the screen) to the first.
  const std::uint8_t* top = bottomUpRgba.data() + row * (height - 1);
  if (!stbi_write_png(file.string().c_str(), width, height, 4, top, -static_cast<int>(row))) {
    error = fmt::format("{}: the screenshot cannot be written", file.string());
    return false;
  }
  return true;
}

}  // namespace qm::engine
