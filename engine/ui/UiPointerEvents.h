/*
 * Passes each pointer callback straight on to the event of the same kind, with no filtering and no
 * state of its own beyond the drag switch. Listeners get the caller's PointerEvent by reference,
 * so one that needs it later should keep a copy.
 */
#pragma once
// Pointer events of any UI object as listener lists, for code that wants them without writing
// a handler class: events.onClick.Subscribe([] { ... }).
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class UiPointerEvents : public Component, public UiPointerHandler {
  QM_COMPONENT(UiPointerEvents, Component)
 public:
  // Returned by HandlesDrag at each call, and true by default where a plain UiPointerHandler
  // answers false.
  bool takesDrags = true;

  Event<const PointerEvent&> onPress;
  Event<const PointerEvent&> onRelease;
  Event<const PointerEvent&> onClick;
  Event<const PointerEvent&> onDragBegin;
  Event<const PointerEvent&> onDrag;
  Event<const PointerEvent&> onDragEnd;

  void VisitFields(FieldVisitor& v) override;

  void OnPointerPress(const PointerEvent& e) override { onPress.Raise(e); }
  void OnPointerRelease(const PointerEvent& e) override { onRelease.Raise(e); }
  void OnPointerClick(const PointerEvent& e) override { onClick.Raise(e); }
  void OnDragBegin(const PointerEvent& e) override { onDragBegin.Raise(e); }
  void OnDrag(const PointerEvent& e) override { onDrag.Raise(e); }
  void OnDragEnd(const PointerEvent& e) override { onDragEnd.Raise(e); }
  bool HandlesDrag() const override { return takesDrags; }
};

}  // namespace qm::engine
