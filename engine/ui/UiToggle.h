#pragma once
// An on/off switch: a click flips it. A change raises onValueChanged with the new state and
// runs the "onValueChanged" bindings (a method taking a bool gets the state); checkmark is
// shown while on.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class UiToggle : public Component, public UiPointerHandler {
  QM_COMPONENT(UiToggle, Component)
 public:
  bool isOn = false;
  bool interactable = true;
  Ref<SceneObject> checkmark;
  std::vector<UiBinding> changeBindings;  // "onValueChanged" in scene files

  Event<bool> onValueChanged;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  void Flip() { SetIsOn(!isOn); }
  bool IsInteractable() const;

  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  void ShowCheckmark();
};

}  // namespace qm::engine
