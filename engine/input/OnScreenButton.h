#pragma once
// A named on-screen button (fire, jump, reload): held while a finger that went down on it
// stays down, readable by name through Input::ButtonHeld / ButtonPressed / ButtonReleased like
// the input settings' buttons.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class OnScreenButton : public Component, public UiPointerHandler {
  QM_COMPONENT(OnScreenButton, Component)
 public:
  std::string buttonName;

  void VisitFields(FieldVisitor& v) override;

  bool held() const { return finger_ >= 0; }

  void OnPointerPress(const PointerEvent& e) override;
  void OnPointerRelease(const PointerEvent& e) override;

 protected:
  void OnDisabled() override;

 private:
  void SetHeld(int finger);
  int finger_ = -1;
};

}  // namespace qm::engine
