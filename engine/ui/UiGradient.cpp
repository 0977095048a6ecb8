/*
 * Colours a finished mesh by where each vertex lies between the mesh's lowest and highest position
 * on one axis. UiGraphic::BuildMesh calls it after the graphic has added its own vertices.
 */
#include "engine/ui/UiGradient.h"

#include <algorithm>

namespace qm::engine {
namespace {
constexpr std::string_view DIRECTION_NAMES[] = {"Vertical", "Horizontal"};
}

std::span<const std::string_view> FieldEnumNames(UiGradientDirection) {
  return DIRECTION_NAMES;
}

QM_REGISTER_COMPONENT(UiGradient)

void UiGradient::VisitFields(FieldVisitor& v) {
  UiMeshModifier::VisitFields(v);
  v.Field("from", from);
  v.Field("to", to);
  v.Field("direction", direction);
}

void UiGradient::ModifyMesh(UiMesh& mesh) {
  if (mesh.vertices.empty()) return;
  const int axis = direction == UiGradientDirection::Vertical ? 1 : 0;
  // The range spans the whole mesh, so all its quads share one ramp; it must be complete before
  // the first vertex is tinted.
  float low = mesh.vertices.front().position[axis], high = low;
  for (const UiVertex& vertex : mesh.vertices) {
    low = std::min(low, vertex.position[axis]);
    high = std::max(high, vertex.position[axis]);
  }
  for (UiVertex& vertex : mesh.vertices) {
    // With positions from 100 to 300, a vertex at 150 gets t = 0.25. A mesh with no extent on the
    // axis takes `from` throughout instead of dividing by zero.
    const float t = high > low ? (vertex.position[axis] - low) / (high - low) : 0;
    const Color tint = Lerp(from, to, t);
    // Multiplying keeps the graphic's own tint and the group alpha already in the vertex.
    vertex.color = {vertex.color.r * tint.r, vertex.color.g * tint.g, vertex.color.b * tint.b,
                    vertex.color.a * tint.a};
  }
}

}  // namespace qm::engine
