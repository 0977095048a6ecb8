#pragma once
// The touch glue between the gameplay scene's on-screen controls and the player's input
// record. Each frame it copies the movement joystick into the movement axes and the run flag,
// and turns a finger dragged on free screen into look deltas. Its operations are bound to the
// HUD's walk, run, zoom and next-grenade buttons and called by the session controller. It never
// moves anything itself: every effect is a write to the input record.
//
// Free screen is everywhere outside the HUD's controls, the touch look pad included (the pad
// lies under the buttons), so the pad's look and this one follow the same finger. A finger
// that rests gives no look: only its movement of this frame turns the view.
#include "common/GameCommon.h"

namespace qm::engine {
class VirtualJoystick;
}

namespace qm::game {

class InputControl;
class TouchLookPad;

class TouchInputController : public Component {
  QM_COMPONENT(TouchInputController, Component)
 public:
  static constexpr float JOYSTICK_SCALE = 2.0f;     // the joystick's -1..1 becomes -2..2
  static constexpr float SPRINT_DEFLECTION = 0.9f;  // beyond this, forward or back, runs
  static constexpr float LOOK_SCALE = 0.08f;        // look units per pixel, before sensitivity
  static constexpr float LOOK_DEAD_BAND = 0.1f;     // pixels per frame
  static constexpr float RUN_DECAY_PER_SECOND = 5.0f;
  static constexpr float GRENADE_SELECT_SECONDS = 0.1f;

  Ref<InputControl> input;              // the player's input record
  Ref<engine::VirtualJoystick> walker;  // the movement joystick
  Ref<TouchLookPad> lookPad;            // the look pad; the scene's when empty
  float sensitivity = 1;                // replaced at start from "Sensitivity"

  void VisitFields(FieldVisitor& v) override;
  static void DescribeMethods(MethodTable& m);

  // sensitivity = stored "Sensitivity" (0.5 when absent) clamped to 0.2..1.
  void updateSensitivity();
  void walkBtnPreseed();
  void walkBtnUnPressed();
  void runBtnPressed();
  void runBtnUnPressed();  // also lets moveY run down to 0 over 0.2 s
  void zoomBtnOnClick();
  void selectGrenade();    // input grenadeHold = true
  void deselectGrenade();  // input grenadeHold = false: releases the throw
  void selectNextGrenade();
  void disableSelectGrenade();
  Routine RunDecay();

  // Whether the finger is on a HUD control (the look pad counts as free screen).
  bool IsOverUiControl(int fingerId) const;

 protected:
  void OnStart() override;
  void OnFrame() override;
  void OnDisabled() override;
};

}  // namespace qm::game
