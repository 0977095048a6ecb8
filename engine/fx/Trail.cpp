/*
 * Keeps a list of timed world positions behind a moving object, updated once per late frame:
 * expired points go first, then the current position may be added.
 */
#include "engine/fx/Trail.h"

#include <glm/geometric.hpp>

#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(Trail)

void Trail::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("emitting", emitting);
  v.Field("time", time);
  v.Field("minVertexDistance", minVertexDistance);
  v.Field("startWidth", startWidth);
  v.Field("endWidth", endWidth);
  v.Field("startColor", startColor);
  v.Field("endColor", endColor);
  v.Field("material", material);
}

void Trail::OnLateFrame() {
  const double now = clock().time();
  std::erase_if(points_, [&](const Point& p) { return now - p.bornAt >= time; });
  if (!emitting) return;
  const glm::vec3 here = transform().position();
  // Distance is measured from the newest point. An object at rest gets a new point once its old
  // ones have expired and the list is empty.
  if (points_.empty() || glm::length(here - points_.back().position) >= minVertexDistance)
    points_.push_back({here, now});
}

}  // namespace qm::engine
