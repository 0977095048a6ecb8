#include "engine/controls/OnScreenButton.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qm::engine {

QM_REGISTER_COMPONENT(OnScreenButton)

void OnScreenButton::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("buttonName", buttonName);
  v.Field("onPress", pressBindings);
  v.Field("onRelease", releaseBindings);
}

void OnScreenButton::OnPointerPress(const PointerEvent& e) {
  if (finger_ < 0) SetHeld(e.fingerId);
}

void OnScreenButton::OnPointerRelease(const PointerEvent& e) {
  if (e.fingerId == finger_) SetHeld(-1);
}

void OnScreenButton::OnDisabled() {
  if (finger_ >= 0) SetHeld(-1);
}

void OnScreenButton::SetHeld(int finger) {
  finger_ = finger;
  // FindService: a button going away while the engine shuts down makes no new service.
  Input* input = engine().FindService<Input>();
  if (input && !buttonName.empty()) input->SetVirtualButton(buttonName, finger >= 0);
  const bool down = finger >= 0;
  // A button let go because the game is closing calls nothing: a held grenade is not thrown
  // and counted off on the way out.
  if (engine().shuttingDown()) return;
  InvokeBindings(down ? pressBindings : releaseBindings, Arg(down),
                 object().Path() + (down ? " onPress" : " onRelease"));
}

}  // namespace qm::engine
