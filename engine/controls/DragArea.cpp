/*
 * Follows the first finger pressed on the area and publishes its movement twice: as a delta
 * stamped with the current frame, and as virtual axes on Input.
 */
#include "engine/controls/DragArea.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(DragArea)

void DragArea::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("horizontalAxis", horizontalAxis);
  v.Field("verticalAxis", verticalAxis);
  v.Field("axisScale", axisScale);
}

glm::vec2 DragArea::delta() const {
  // Nothing resets delta_ when the finger rests; an outdated stamp makes it read as zero.
  return deltaFrame_ == clock().frame() ? delta_ : glm::vec2(0, 0);
}

void DragArea::OnPointerPress(const PointerEvent& e) {
  // Further fingers are ignored until the owner lifts.
  if (finger_ < 0) finger_ = e.fingerId;
}

void DragArea::OnDrag(const PointerEvent& e) {
  if (e.fingerId != finger_) return;
  delta_ = e.delta;
  deltaFrame_ = clock().frame();
  Input& input = engine().Service<Input>();
  if (!horizontalAxis.empty()) input.SetVirtualAxis(horizontalAxis, e.delta.x * axisScale, true);
  if (!verticalAxis.empty()) input.SetVirtualAxis(verticalAxis, e.delta.y * axisScale, true);
}

void DragArea::OnPointerRelease(const PointerEvent& e) {
  if (e.fingerId == finger_) finger_ = -1;
}

}  // namespace qm::engine
