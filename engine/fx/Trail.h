#pragma once
// A trail left behind a moving object (bullet trails, wakes). While emitting it drops a point
// each time the object has moved minVertexDistance metres since the last one; each point
// lasts `time` scaled seconds. Headless the points are kept so tests can read them.
#include <glm/vec3.hpp>

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace qm::engine {

class Trail : public Component {
  QM_COMPONENT(Trail, Component)

 public:
  struct Point {
    glm::vec3 position;  // world
    double bornAt;       // scaled seconds (Clock::time)
  };

  bool emitting = true;
  float time = 0.5f;               // seconds a point lasts
  float minVertexDistance = 0.1f;  // metres
  float startWidth = 0.1f;
  float endWidth = 0;
  Color startColor;
  Color endColor{1, 1, 1, 0};
  std::string material;

  void VisitFields(FieldVisitor& v) override;

  void Clear() { points_.clear(); }
  const std::vector<Point>& points() const { return points_; }
  int pointCount() const { return static_cast<int>(points_.size()); }

 protected:
  void OnLateFrame() override;

 private:
  std::vector<Point> points_;
};

}  // namespace qm::engine
