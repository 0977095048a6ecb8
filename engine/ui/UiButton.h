#pragma once
// A button: a tap that goes down and comes up on it clicks it. A click raises onClick (the
// listeners code adds and clears at run time) and then runs the scene file's bindings
// ("onClick" field). Not interactable, or under a non-interactable group, it does nothing.
// Sprite swap: while pressed (or not interactable) targetImage shows pressedSprite
// (disabledSprite), and its own sprite again after.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class UiImage;

class UiButton : public Component, public UiPointerHandler {
  QM_COMPONENT(UiButton, Component)
 public:
  bool interactable = true;
  std::vector<UiBinding> clickBindings;  // "onClick" in scene files
  Ref<UiImage> targetImage;
  std::string pressedSprite;
  std::string disabledSprite;

  Event<> onClick;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void SetInteractable(bool value);
  // Its own flag and the groups above it.
  bool IsInteractable() const;
  bool pressed() const { return pressedBy_ >= 0; }
  // Fires the click as a finger would (listeners, then bindings), when interactable.
  void Click();

  void OnPointerPress(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;
  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void OnCreate() override;
  void OnDisabled() override;

 private:
  void ShowSprite();

  int pressedBy_ = -1;
  std::string normalSprite_;
};

}  // namespace qm::engine
