#pragma once
// The HUD's hold-to-unlock button. While a finger holds it, every frame grows the in-game UI's
// unlock bar (which switches to the third-person view on the first frame); lifting the finger
// early, or the button going away mid-hold, empties the bar and gives the first-person view
// back, so the next hold starts again from 0. With no machine to unlock a release does nothing.
#include "common/GameCommon.h"
#include "engine/ui/UiPointerHandler.h"

namespace qm::game {

class GameplayUI;

class UnlockSecurityButton : public Component, public engine::UiPointerHandler {
  QM_COMPONENT(UnlockSecurityButton, Component)
 public:
  bool isPressed = false;
  Ref<GameplayUI> ui;  // the scene's, found at start when empty

  void VisitFields(FieldVisitor& v) override;

  // Set false by the bar when it is full: the hold is over without a release.
  void SetIsPressed(bool val) { isPressed = val; }

  void OnPointerPress(const engine::PointerEvent& e) override;
  void OnPointerRelease(const engine::PointerEvent& e) override;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisabled() override;

 private:
  void Release();
};

}  // namespace qm::game
