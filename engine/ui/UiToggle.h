#pragma once
// An on/off switch: a click flips it. A change raises onChange with the new state and
// runs the "onChange" bindings (a method taking a bool gets the state); checkmark is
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
  bool checked = false;
  bool interactable = true;
  Ref<SceneObject> checkmark;
  std::vector<UiBinding> changeBindings;  // "onChange" in scene files

  Event<bool> onChange;

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  void SetChecked(bool on);
  void SetCheckedQuietly(bool on);
  void Flip() { SetChecked(!checked); }
  bool IsInteractable() const;

  void OnPointerClick(const PointerEvent& e) override;

 protected:
  void OnCreate() override;

 private:
  void ShowCheckmark();
};

}  // namespace qm::engine
