/*
 * Takes the starting screen size from an environment variable when it parses, and derives the
 * orientation anew whenever the size is set.
 */
#include "engine/render/Screen.h"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"

namespace qm::engine {

std::span<const std::string_view> FieldEnumNames(DisplayOrientation) {
  static constexpr std::array<std::string_view, 2> NAMES{"Landscape", "Portrait"};
  return NAMES;
}

Screen::Screen(Engine&) {
  if (const char* size = std::getenv("QUELLMARK_SCREEN_SIZE"); size && *size) {
    int w = 0, h = 0;
    char extra = 0;
    // The trailing %c catches leftover text: "1280x720" converts two items and passes, while
    // "1280x720p" converts three and is refused.
    if (std::sscanf(size, "%dx%d%c", &w, &h, &extra) == 2 && w > 0 && h > 0) {
      SetSize(w, h);
    } else {
      Log::Debug("render", "QUELLMARK_SCREEN_SIZE=\"{}\": expected WIDTHxHEIGHT, e.g. 1280x720",
                 size);
    }
  }
}

void Screen::SetSize(int width, int height) {
  width_ = width < 1 ? 1 : width;
  height_ = height < 1 ? 1 : height;
  // A square screen counts as landscape.
  orientation_ = width_ >= height_ ? DisplayOrientation::Landscape : DisplayOrientation::Portrait;
}

}  // namespace qm::engine
