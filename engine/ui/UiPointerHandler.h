#pragma once
// Pointer events. A component that wants fingers derives from UiPointerHandler as well as from
// Component; UiSystem finds it on the object the finger lands on or the nearest UI object
// above it that has one (the finger's owner). The owner gets every event of that finger until
// it lifts: press, then drag begin / drag / drag end if a handler there takes drags, then
// release, and click when the finger lifts still over the owner.
//
//   class Knob : public Component, public UiPointerHandler {
//     QM_COMPONENT(Knob, Component)
//    public:
//     bool HandlesDrag() const override { return true; }
//     void OnDrag(const PointerEvent& e) override { turn += e.delta.x; }
//   };
#include <glm/vec2.hpp>

#include "engine/core/Ref.h"

namespace qm::engine {

class SceneObject;

struct PointerEvent {
  int fingerId = 0;
  glm::vec2 position{0, 0};       // screen pixels, origin bottom-left
  glm::vec2 delta{0, 0};          // screen pixels since the previous frame
  glm::vec2 pressPosition{0, 0};  // where the finger went down
  Ref<SceneObject> hit;           // the object the finger is over now (may be empty)
};

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;

  virtual void OnPointerPress(const PointerEvent&) {}
  virtual void OnPointerRelease(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnDragBegin(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnDragEnd(const PointerEvent&) {}
  // Drags begin at the finger's first move only when a handler of the owner takes them.
  virtual bool HandlesDrag() const { return false; }
  // Whether the object's rect catches fingers by itself, with no graphic (a control made of
  // a rect only, like a drag area).
  virtual bool CatchesPointer() const { return true; }
};

}  // namespace qm::engine
