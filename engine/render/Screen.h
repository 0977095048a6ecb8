#pragma once
// The size and orientation of the game's screen in pixels: the one definition every module
// reads (cameras for their aspect and screen coordinates, UI for layout). The desktop window
// sets it; headless it is 1920×1080 landscape unless the environment variable
// QUELLMARK_SCREEN_SIZE says otherwise ("1280x720"). Width and height are never 0, so no
// screen-shape computation divides by zero (a minimised window reads as 1 pixel).
//
// Screen coordinates are pixels from the bottom-left corner, x right and y up, like the
// viewport coordinates of Camera.h scaled by the size.
#include <span>
#include <string_view>

#include "engine/core/EngineService.h"

namespace qm::engine {

class Engine;

enum class DisplayOrientation { Landscape, Portrait };

std::span<const std::string_view> FieldEnumNames(DisplayOrientation);

class Screen : public EngineService {
 public:
  static constexpr int DEFAULT_WIDTH = 1920;
  static constexpr int DEFAULT_HEIGHT = 1080;

  explicit Screen(Engine& engine);

  int width() const { return width_; }
  int height() const { return height_; }
  float aspect() const { return static_cast<float>(width_) / static_cast<float>(height_); }
  DisplayOrientation orientation() const { return orientation_; }

  // Sizes below 1 read as 1. The orientation follows the shape unless set explicitly after.
  void SetSize(int width, int height);
  void SetOrientation(DisplayOrientation orientation) { orientation_ = orientation; }

 private:
  int width_ = DEFAULT_WIDTH;
  int height_ = DEFAULT_HEIGHT;
  DisplayOrientation orientation_ = DisplayOrientation::Landscape;
};

}  // namespace qm::engine
