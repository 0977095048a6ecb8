#pragma once
// Triangle lists for the renderer's stand-in shapes, at the sizes MeshView.h gives (Box
// 1×1×1, Sphere diameter 1, Capsule and Cylinder 1 wide and 2 high, Plane 10×10 facing +Y,
// Quad 1×1 facing −Z), centred on the origin. Built on the CPU once; the renderer uploads them.
// A named level mesh has no mesh data yet: it is drawn as a box over its declared bounds.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <vector>

#include "engine/render/MeshView.h"

namespace qm::engine {

struct MeshVertex {
  glm::vec3 position{0, 0, 0};
  glm::vec3 normal{0, 1, 0};
  glm::vec2 uv{0, 0};
};

struct PrimitiveMesh {
  std::vector<MeshVertex> vertices;  // three per triangle

  static PrimitiveMesh Build(Primitive primitive);
};

}  // namespace qm::engine
