/*
 * Follows one finger from press to release and hands its movement to SmoothLook once per frame.
 * The pointer handlers only record state, and OnFrame passes it on.
 */
#include "player/TouchLookPad.h"

#include "engine/core/Clock.h"
#include "player/SmoothLook.h"

namespace qm::game {

void TouchLookPad::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("PlayerAim", PlayerAim);
}

void TouchLookPad::OnCreate() {
  if (!PlayerAim) PlayerAim = engine().FindFirst<SmoothLook>();
  if (!PlayerAim) Log::Debug("look", "{}: no SmoothLook in the scene", object().Path());
}

glm::vec2 TouchLookPad::liveDelta() const {
  // The frame stamp lets a movement expire by itself: one recorded in frame 100 reads as zero in
  // frame 101 unless another drag event came.
  return deltaFrame_ == clock().frame() ? delta_ : glm::vec2(0, 0);
}

void TouchLookPad::OnPointerPress(const engine::PointerEvent& e) {
  // The first finger owns the pad; others are ignored until it is released or the pad is disabled.
  if (finger_ < 0) finger_ = e.fingerId;
}

void TouchLookPad::OnDragBegin(const engine::PointerEvent& e) {
  if (e.fingerId != finger_) return;
  canMouseLook = true;
}

void TouchLookPad::OnDrag(const engine::PointerEvent& e) {
  if (e.fingerId != finger_) return;
  canMouseLook = true;
  delta_ = e.delta;
  deltaFrame_ = clock().frame();
}

void TouchLookPad::OnDragEnd(const engine::PointerEvent& e) {
  if (e.fingerId == finger_) canMouseLook = false;
}

void TouchLookPad::OnPointerRelease(const engine::PointerEvent& e) {
  if (e.fingerId != finger_) return;
  finger_ = -1;
  canMouseLook = false;
}

void TouchLookPad::OnFrame() {
  SmoothLook* look = PlayerAim.get();
  if (!look) return;
  look->allowAim(canMouseLook);
  deltaOfPointer = liveDelta();
  if (canMouseLook) look->setMouseData(deltaOfPointer);
}

void TouchLookPad::OnDisabled() {
  // Clears what a release would clear, so a later press can claim the pad.
  finger_ = -1;
  canMouseLook = false;
  if (SmoothLook* look = PlayerAim.get()) look->allowAim(false);
}

QM_REGISTER_COMPONENT(TouchLookPad)

}  // namespace qm::game
