#pragma once
// A region that reports how far the finger that went down on it moved this frame (screen
// pixels; 0 in a frame the finger rests). The delta, times axisScale, also reads through
// Input::Axis(horizontalAxis / verticalAxis) in the frames it moves. Fingers that went down on
// controls drawn over the area are theirs, not the area's.
#include <glm/vec2.hpp>

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class DragArea : public Component, public UiPointerHandler {
  QM_COMPONENT(DragArea, Component)
 public:
  std::string horizontalAxis;  // optional axis names
  std::string verticalAxis;
  float axisScale = 1;

  void VisitFields(FieldVisitor& v) override;

  // This frame's movement of the owning finger, screen pixels.
  glm::vec2 delta() const;
  bool dragging() const { return finger_ >= 0; }
  int fingerId() const { return finger_; }

  bool HandlesDrag() const override { return true; }
  void OnPointerPress(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;

 protected:
  void OnDisabled() override { finger_ = -1; }

 private:
  glm::vec2 delta_{0, 0};
  std::int64_t deltaFrame_ = -1;
  int finger_ = -1;
};

}  // namespace qm::engine
