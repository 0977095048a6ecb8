#pragma once
// A texture made at run time (a screen capture). Headless it has its size and no pixels; the
// desktop window fills `rgba` (width × height × 4 bytes, rows from the bottom) from the frame it
// drew, and counts each fill in `version`.
#include <cstdint>
#include <string>
#include <vector>

namespace qm::engine {

struct Texture {
  std::string name;
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
  std::uint64_t version = 0;  // raised each time the pixels change
};

// A capture of the screen requested from RenderState; ready once the frame's cameras have
// rendered (the end of the frame it was asked in, or of the next frame when asked between
// frames).
struct ScreenCapture {
  Texture texture;
  bool ready = false;
  std::int64_t frame = -1;  // the frame whose picture it holds
};

}  // namespace qm::engine
