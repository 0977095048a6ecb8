#pragma once
// One live particle, in its system's simulation space (world, or the system's local space).
// Times in scaled seconds, distances in metres.
#include <glm/vec3.hpp>

#include "engine/math/Color.h"

namespace qm::engine {

struct Particle {
  glm::vec3 position{0, 0, 0};
  glm::vec3 velocity{0, 0, 0};  // metres per second
  Color color;
  float size = 1;
  float remainingLifetime = 0;  // seconds left; the particle dies when it runs out
  float startLifetime = 0;      // seconds it was born with
};

}  // namespace qm::engine
