/*
 * Presses and releases change only which finger holds the button and which sprite shows; the
 * action itself runs from Click, whether a pointer click, code or a named method call leads there.
 * Changes made here to the held or interactable state end in ShowSprite, which works the sprite
 * out afresh.
 */
#include "engine/ui/UiButton.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(UiButton)

void UiButton::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("interactable", interactable);
  v.Field("onClick", clickBindings);
  v.Field("targetImage", targetImage);
  v.Field("pressedSprite", pressedSprite);
  v.Field("disabledSprite", disabledSprite);
}

void UiButton::DescribeMethods(MethodTable& m) {
  m.Method("Click", &UiButton::Click);
  m.Method("SetInteractable", &UiButton::SetInteractable);
}

void UiButton::OnCreate() {
  // Taken before ShowSprite, which may put disabledSprite on the image and so lose the image's own
  // name.
  if (UiImage* image = targetImage.get()) normalSprite_ = image->sprite;
  ShowSprite();
}

void UiButton::OnDisabled() {
  pressedBy_ = -1;
  ShowSprite();
}

void UiButton::SetInteractable(bool value) {
  interactable = value;
  if (!value) pressedBy_ = -1;
  ShowSprite();
}

bool UiButton::IsInteractable() const {
  return interactable && UiGroup::StateOf(object()).interactable;
}

void UiButton::Click() {
  // Tested once: a listener that turns the button off does not stop the bindings of the same
  // click.
  if (!IsInteractable() || !activeAndEnabled()) return;
  onClick.Raise();
  InvokeBindings(clickBindings, Arg(), object().Path() + " onClick");
}

void UiButton::OnPointerPress(const PointerEvent& e) {
  // While one finger holds the button another is ignored, so only the holder's release lets it up.
  if (!IsInteractable() || pressed()) return;
  pressedBy_ = e.fingerId;
  ShowSprite();
}

void UiButton::OnPointerRelease(const PointerEvent& e) {
  if (e.fingerId != pressedBy_) return;
  pressedBy_ = -1;
  ShowSprite();
}

void UiButton::OnPointerClick(const PointerEvent&) {
  Click();
}

void UiButton::ShowSprite() {
  UiImage* image = targetImage.get();
  if (!image) return;
  const std::string* wanted = &normalSprite_;
  // Disabled wins over pressed, and an empty sprite name falls through to the next choice.
  if (!IsInteractable() && !disabledSprite.empty()) {
    wanted = &disabledSprite;
  } else if (pressed() && !pressedSprite.empty()) {
    wanted = &pressedSprite;
  }
  if (image->sprite != *wanted) image->SetSprite(*wanted);
}

}  // namespace qm::engine
