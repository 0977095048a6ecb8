/*
 * Holds the points of a drawn line and hands them out in world space. The setters replace or
 * resize the one positions vector; WorldPositions reads it and applies the transform only when the
 * points are local.
 */
#include "engine/fx/LineStrip.h"

#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(LineStrip)

void LineStrip::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("positions", positions);
  v.Field("useWorldSpace", useWorldSpace);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("material", material);
}

void LineStrip::SetPositionCount(int count) {
  // A negative count empties the line; growing keeps the existing points and shrinking drops the
  // last ones.
  positions.resize(static_cast<std::size_t>(count < 0 ? 0 : count), glm::vec3(0, 0, 0));
}

void LineStrip::SetPosition(int index, glm::vec3 position) {
  QM_FAIL_IF(index < 0 || index >= positionCount(), "fx",
             "LineStrip on '{}': point {} is out of range (the line has {})", object().Path(),
             index, positionCount());
  positions[static_cast<std::size_t>(index)] = position;
}

glm::vec3 LineStrip::GetPosition(int index) const {
  // Unlike SetPosition, a bad index is answered quietly with the origin, which a caller cannot
  // tell from a real point there.
  if (index < 0 || index >= positionCount()) return {0, 0, 0};
  return positions[static_cast<std::size_t>(index)];
}

void LineStrip::SetPositions(std::span<const glm::vec3> points) {
  positions.assign(points.begin(), points.end());
}

std::vector<glm::vec3> LineStrip::WorldPositions() const {
  if (useWorldSpace) return positions;
  std::vector<glm::vec3> out;
  out.reserve(positions.size());
  for (const glm::vec3& p : positions)
    out.push_back(transform().PointToWorld(p));
  return out;
}

}  // namespace qm::engine
