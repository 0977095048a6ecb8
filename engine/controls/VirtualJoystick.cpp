/*
 * Turns a finger's offset from the centre, or a pushed value, into a stick value of length at most
 * 1. Both routes end in SetValue, which applies the dead zone, moves the knob and writes the axes.
 */
#include "engine/controls/VirtualJoystick.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(VirtualJoystick)

void VirtualJoystick::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("horizontalAxis", horizontalAxis);
  v.Field("verticalAxis", verticalAxis);
  v.Field("radius", radius);
  v.Field("deadZone", deadZone);
  v.Field("floating", floating);
  v.Field("knob", knob);
}

void VirtualJoystick::OnPointerPress(const PointerEvent& e) {
  if (finger_ >= 0) return;  // one finger at a time
  finger_ = e.fingerId;
  pushed_ = false;
  const UiRect* rect = Get<UiRect>();
  // A floating stick starts at 0 under the finger; a fixed one takes a value at once when pressed
  // off its pivot.
  center_ = floating || !rect ? e.position : rect->PivotScreenPosition();
  FollowFinger(e.position);
}

void VirtualJoystick::OnDrag(const PointerEvent& e) {
  if (e.fingerId == finger_) FollowFinger(e.position);
}

void VirtualJoystick::OnPointerRelease(const PointerEvent& e) {
  if (e.fingerId != finger_) return;
  finger_ = -1;
  SetValue({0, 0});
}

void VirtualJoystick::OnDisabled() {
  finger_ = -1;
  pushed_ = false;
  SetValue({0, 0});
}

const std::string& VirtualJoystick::StickName() const {
  return object().name;
}

void VirtualJoystick::Push(glm::vec2 v) {
  // Any value but zero counts as held, even one the dead zone flattens.
  pushed_ = v != glm::vec2(0, 0);
  const float length = glm::length(v);
  // Scaled back to length 1 with its direction kept: {3, 4} becomes {0.6, 0.8}.
  SetValue(length > 1 ? v / length : v);
}

void VirtualJoystick::FollowFinger(glm::vec2 position) {
  const UiRect* rect = Get<UiRect>();
  // The radius in pixels along each axis (a canvas may scale x and y differently).
  const glm::vec2 pixels = (rect ? rect->PixelsPerUnit() : glm::vec2(1, 1)) * radius;
  // Avoids dividing by zero; the last value stays.
  if (pixels.x <= 0 || pixels.y <= 0) return;
  // With radius 100 at 2 pixels per unit, 100 pixels to the right gives 0.5, and 300 gives 1.5,
  // cut to 1 below.
  glm::vec2 v = (position - center_) / pixels;
  const float length = glm::length(v);
  if (length > 1) v /= length;
  SetValue(v);
}

void VirtualJoystick::SetValue(glm::vec2 v) {
  // Values past the dead zone are not rescaled: at 0.25, the stick jumps from 0 to 0.25.
  if (glm::length(v) < deadZone) v = {0, 0};
  value_ = v;
  if (UiRect* knobRect = knob.get()) knobRect->offset = v * radius;
  // FindService: a joystick going away while the engine shuts down makes no new service.
  Input* input = engine().FindService<Input>();
  if (!input) return;
  if (!horizontalAxis.empty()) input->SetVirtualAxis(horizontalAxis, v.x);
  if (!verticalAxis.empty()) input->SetVirtualAxis(verticalAxis, v.y);
}

}  // namespace qm::engine
