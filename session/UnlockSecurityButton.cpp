/*
 * Pointer events flip isPressed and switch the unlocking sound; OnFrame does the filling while the
 * flag is set, and Release undoes an unfinished hold on both the in-game UI and the session
 * controller.
 */
#include "session/UnlockSecurityButton.h"

#include "session/GameController.h"
#include "session/GameplayUI.h"
#include "session/SecurityMachine.h"

namespace qm::game {

void UnlockSecurityButton::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("isPressed", isPressed);
  v.Field("ui", ui);
}

void UnlockSecurityButton::OnStart() {
  if (!ui) ui = engine().FindFirst<GameplayUI>(true);
}

void UnlockSecurityButton::OnPointerPress(const engine::PointerEvent&) {
  isPressed = true;
  if (GameController* gc = GameController::instance.get()) gc->PlayUnlockingSound(true);
}

void UnlockSecurityButton::OnPointerRelease(const engine::PointerEvent&) {
  // The bar clears isPressed once it is full, so a finger lifted after that must not reach
  // Release, which would reset the bar and the view.
  if (isPressed) Release();
}

void UnlockSecurityButton::OnDisabled() {
  if (isPressed) Release();
}

void UnlockSecurityButton::Release() {
  // Cleared before the early return, so OnFrame stops filling even when there is no machine.
  isPressed = false;
  GameController* gc = GameController::instance.get();
  if (!gc || !gc->currentMachine) return;  // nothing to let go of
  if (GameplayUI* owner = ui.get()) {
    owner->SetSecurityBarStats(false, 0);
    owner->isSecurityMachineInit = false;
  }
  gc->PlayUnlockingSound(false);
  gc->EnableFirstPerson();
}

void UnlockSecurityButton::OnFrame() {
  if (!isPressed) return;
  GameplayUI* owner = ui.get();
  QM_FAIL_IF(!owner, "session", "the unlock button has no in-game UI");
  owner->UpdateUnlockSecurityBar(*this);
}

QM_REGISTER_COMPONENT(UnlockSecurityButton)

}  // namespace qm::game
