#pragma once
// A line through a list of points (tracers, laser sights), drawn while the component is
// enabled. Positions are world points, or local to the object when useWorldSpace is off.
// Widths in metres, tapering from startWidth to endWidth along the line.
#include <glm/vec3.hpp>

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace qm::engine {

class LineStrip : public Component {
  QM_COMPONENT(LineStrip, Component)

 public:
  std::vector<glm::vec3> positions;
  bool useWorldSpace = true;
  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor;
  Color endColor;
  std::string material;  // material name for the desktop renderer

  void VisitFields(FieldVisitor& v) override;

  int positionCount() const { return static_cast<int>(positions.size()); }
  void SetPositionCount(int count);  // new points start at the origin
  // Out-of-range indices are a debug line and change nothing.
  void SetPosition(int index, glm::vec3 position);
  glm::vec3 GetPosition(int index) const;
  void SetPositions(std::span<const glm::vec3> points);
  void SetWidth(float width) { startWidth = endWidth = width; }
  // The points in world space.
  std::vector<glm::vec3> WorldPositions() const;
};

}  // namespace qm::engine
