#pragma once
// An on-screen stick: a finger that goes down on its rect drags the knob within `radius`
// (canvas units) of the centre, and the offset over the radius is the value, each axis in
// -1..1 (the length is at most 1). It reads back as horizontalAxis / verticalAxis through
// Input::Axis, and goes back to 0 when the finger lifts. The centre is the rect's pivot, or
// where the finger went down when `floating` is set.
#include <glm/vec2.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/input/ScriptedStick.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class UiRect;

class VirtualJoystick : public Component, public UiPointerHandler, public ScriptedStick {
  QM_COMPONENT(VirtualJoystick, Component)
 public:
  std::string horizontalAxis = "Horizontal";
  std::string verticalAxis = "Vertical";
  float radius = 100;     // canvas units
  float deadZone = 0;     // values shorter than this read 0
  bool floating = false;  // the centre is where the finger went down
  Ref<UiRect> knob;       // moved by the value (its offset), optional

  void VisitFields(FieldVisitor& v) override;

  glm::vec2 value() const { return value_; }
  float horizontal() const { return value_.x; }
  float vertical() const { return value_.y; }
  bool held() const { return finger_ >= 0 || pushed_; }
  // Sets the value as if a finger held the knob there (scripts, tests); {0, 0} lets go.
  void Push(glm::vec2 value) override;
  const std::string& StickName() const override;  // its object's name

  bool HandlesDrag() const override { return true; }
  void OnPointerPress(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;

 protected:
  void OnDisabled() override;

 private:
  void FollowFinger(glm::vec2 position);
  void SetValue(glm::vec2 v);

  glm::vec2 value_{0, 0};
  glm::vec2 center_{0, 0};  // screen pixels
  int finger_ = -1;
  bool pushed_ = false;
};

}  // namespace qm::engine
