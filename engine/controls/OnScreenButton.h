#pragma once
// A named on-screen button (fire, jump, reload): held while a finger that went down on it
// stays down, readable by name through Input::ButtonHeld / ButtonPressed / ButtonReleased like
// the input settings' buttons. The scene file's "onPress" bindings run when it goes down and
// its "onRelease" bindings when it comes up (the finger lifts, or the button is switched off
// while held, but not when the engine shuts down); a method taking a bool gets true on the press
// and false on the release.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/UiBinding.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::engine {

class OnScreenButton : public Component, public UiPointerHandler {
  QM_COMPONENT(OnScreenButton, Component)
 public:
  std::string buttonName;
  std::vector<UiBinding> pressBindings;    // "onPress" in scene files
  std::vector<UiBinding> releaseBindings;  // "onRelease" in scene files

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
