#include "engine/ui/UiToggle.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiToggle)

void UiToggle::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("isOn", isOn);
  v.Field("interactable", interactable);
  v.Field("checkmark", checkmark);
  v.Field("onValueChanged", changeBindings);
}

void UiToggle::DescribeMethods(MethodTable& m) {
  m.Method("SetIsOn", &UiToggle::SetIsOn);
  m.Method("Flip", &UiToggle::Flip);
}

void UiToggle::OnCreate() {
  ShowCheckmark();
}

bool UiToggle::IsInteractable() const {
  return interactable && UiGroup::StateOf(object()).interactable;
}

void UiToggle::SetIsOnWithoutNotify(bool on) {
  isOn = on;
  ShowCheckmark();
}

void UiToggle::SetIsOn(bool on) {
  if (on == isOn) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(on);
  InvokeBindings(changeBindings, Arg(on), object().Path() + " onValueChanged");
}

void UiToggle::OnPointerClick(const PointerEvent&) {
  if (IsInteractable()) Flip();
}

void UiToggle::ShowCheckmark() {
  if (SceneObject* mark = checkmark.get()) mark->SetShown(isOn);
}

}  // namespace qm::engine
