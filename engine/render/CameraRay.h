#pragma once
// A ray from a camera through a point of its view: world-space origin (on the near plane) and
// unit direction. Physics ray casts take the same two vectors.
#include <glm/vec3.hpp>

namespace qm::engine {

struct CameraRay {
  glm::vec3 origin{0, 0, 0};
  glm::vec3 direction{0, 0, 1};

  glm::vec3 PointAt(float distance) const { return origin + direction * distance; }
};

}  // namespace qm::engine
