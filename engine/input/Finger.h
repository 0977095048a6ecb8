#pragma once
// One finger on the screen (or the mouse standing in for finger 0), as Input reports it for one
// frame. Positions are screen pixels, origin at the bottom-left corner, y up.
#include <glm/vec2.hpp>

#include <span>
#include <string_view>

namespace qm::engine {

enum class FingerPhase { Down, Moved, Held, Up, Cancelled };
std::span<const std::string_view> FieldEnumNames(FingerPhase);

struct Finger {
  int id = 0;
  FingerPhase phase = FingerPhase::Down;
  glm::vec2 position{0, 0};
  glm::vec2 delta{0, 0};  // since the previous frame; zero on Down and while Held
  float deltaTime = 0;    // real seconds since the previous report
  bool fromMouse = false;

  bool down() const { return phase != FingerPhase::Up && phase != FingerPhase::Cancelled; }
};

}  // namespace qm::engine
