/*
 * Appends quads to a mesh as four shared vertices and six indices.
 */
#include "engine/ui/UiMesh.h"

namespace qm::engine {

void UiMesh::AddQuad(glm::vec2 min, glm::vec2 max, Color color, glm::vec2 uvMin, glm::vec2 uvMax) {
  // Indices count from the vertices already there: a second quad uses 4, 5, 6 and 4, 6, 7.
  const auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({min, uvMin, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  vertices.push_back({max, uvMax, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
    indices.push_back(first + i);
}

}  // namespace qm::engine
