/*
 * Keeps the checked state and the checkmark's visibility in step. A click passes through Flip to
 * SetChecked, which updates both before telling listeners and then bindings, while the quiet
 * setter stops after the update.
 */
#include "engine/ui/UiToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiToggle)

void UiToggle::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("checked", checked);
  v.Field("interactable", interactable);
  v.Field("checkmark", checkmark);
  v.Field("onChange", changeBindings);
}

void UiToggle::DescribeMethods(MethodTable& m) {
  m.Method("SetChecked", &UiToggle::SetChecked);
  m.Method("Flip", &UiToggle::Flip);
}

void UiToggle::OnCreate() {
  ShowCheckmark();
}

bool UiToggle::IsInteractable() const {
  return interactable && UiGroup::StateOf(object()).interactable;
}

void UiToggle::SetCheckedQuietly(bool on) {
  checked = on;
  ShowCheckmark();
}

void UiToggle::SetChecked(bool on) {
  // An unchanged value ends here, so a listener that sets the same state again doesn't start
  // another round of events.
  if (on == checked) return;
  SetCheckedQuietly(on);
  onChange.Raise(on);
  InvokeBindings(changeBindings, Arg(on), object().Path() + " onChange");
}

void UiToggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Flip();
}

void UiToggle::ShowCheckmark() {
  if (SceneObject* mark = checkmark.get()) mark->SetShown(checked);
}

}  // namespace qm::engine
