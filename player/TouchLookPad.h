#pragma once
// The touch look pad: a UI drag area over the free screen under the HUD's buttons. While a
// finger drags on it, it switches the look on and feeds that finger's movement of this frame
// to SmoothLook; a finger that rests feeds 0, so a resting finger never keeps turning the view.
// The touch glue recognises the pad's finger as one on free screen.
#include <glm/vec2.hpp>

#include "common/GameCommon.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::game {

class SmoothLook;

class TouchLookPad : public Component, public engine::UiPointerHandler {
  QM_COMPONENT(TouchLookPad, Component)
 public:
  static constexpr int FRAME_PRIORITY = -10;  // before the look turns the view

  Ref<SmoothLook> PlayerAim;
  bool canMouseLook = false;       // a drag is under way
  glm::vec2 deltaOfPointer{0, 0};  // the drag's movement this frame, screen pixels

  void VisitFields(FieldVisitor& v) override;

  // The finger dragging on the pad, or -1.
  int fingerId() const { return finger_; }
  // This frame's movement of the pad's finger, screen pixels; 0 while it rests.
  glm::vec2 liveDelta() const;

  bool HandlesDrag() const override { return true; }
  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnDragBegin(const engine::PointerEvent& e) override;
  void OnDrag(const engine::PointerEvent& e) override;
  void OnDragEnd(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;

 protected:
  void OnCreate() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  int finger_ = -1;
  glm::vec2 delta_{0, 0};
  std::int64_t deltaFrame_ = -1;
};

}  // namespace qm::game
