/*
 * Holds what to draw and works out its bounds: LocalBounds picks a box by primitive, and
 * WorldBounds carries that box through the object's transform. Both compute afresh on each call,
 * so nothing needs refreshing after a field changes.
 */
#include "engine/render/MeshView.h"

#include <glm/common.hpp>

#include <array>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(MeshView)

std::span<const std::string_view> FieldEnumNames(Primitive) {
  static constexpr std::array<std::string_view, 7> NAMES{"Mesh",     "Box",   "Sphere", "Capsule",
                                                         "Cylinder", "Plane", "Quad"};
  return NAMES;
}

void MeshView::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("primitive", primitive);
  v.Field("mesh", mesh);
  v.Field("meshCenter", meshCenter);
  v.Field("meshSize", meshSize);
  v.Field("materials", materials);
  v.Field("castShadows", castShadows);
  v.Field("receiveShadows", receiveShadows);
}

// The reference points into the materials vector, so it must not be kept across a change to that
// vector's size.
Material& MeshView::material() {
  if (materials.empty()) materials.emplace_back();
  return materials.front();
}

namespace {
Bounds Box(glm::vec3 center, glm::vec3 size) {
  return {center - size * 0.5f, center + size * 0.5f};
}
}  // namespace

Bounds MeshView::LocalBounds() const {
  switch (primitive) {
    case Primitive::Mesh:
      return Box(meshCenter, meshSize);
    case Primitive::Box:
    case Primitive::Sphere:
      return Box({0, 0, 0}, {1, 1, 1});
    case Primitive::Capsule:
    case Primitive::Cylinder:
      return Box({0, 0, 0}, {1, 2, 1});
    case Primitive::Plane:
      return Box({0, 0, 0}, {10, 0, 10});
    case Primitive::Quad:
      return Box({0, 0, 0}, {1, 1, 0});
  }
  return Box(meshCenter, meshSize);
}

Bounds MeshView::WorldBounds() const {
  const Bounds local = LocalBounds();
  const Transform& t = transform();
  // Starts inside out, so the first corner sets both ends.
  glm::vec3 lo(INFINITY), hi(-INFINITY);
  // The bits of i choose min or max on each axis: i = 5 (binary 101) takes max x, min y and max z.
  // All eight corners are needed, because under rotation any of them can become the extreme one.
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 corner{i & 1 ? local.max.x : local.min.x, i & 2 ? local.max.y : local.min.y,
                           i & 4 ? local.max.z : local.min.z};
    const glm::vec3 world = t.PointToWorld(corner);
    lo = glm::min(lo, world);
    hi = glm::max(hi, world);
  }
  return {lo, hi};
}

}  // namespace qm::engine
