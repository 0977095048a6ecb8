#pragma once
// The vertices a UI graphic hands to the renderer, in screen pixels; mesh modifiers (gradients,
// shadows) rewrite them before drawing.
#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

#include "engine/math/Color.h"

namespace qm::engine {

struct UiVertex {
  glm::vec2 position{0, 0};  // screen pixels
  glm::vec2 uv{0, 0};
  Color color;
};

struct UiMesh {
  std::vector<UiVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles

  // Two triangles over a rect, vertices bottom-left, top-left, top-right, bottom-right.
  void AddQuad(glm::vec2 min, glm::vec2 max, Color color, glm::vec2 uvMin = {0, 0},
               glm::vec2 uvMax = {1, 1});
};

}  // namespace qm::engine
