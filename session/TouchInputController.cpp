/*
 * Turns the joystick, the fingers on the screen and the HUD buttons into values on one shared
 * InputControl record. The frame step writes movement from the joystick and the look from one
 * chosen finger, and the button methods write to the same record. With a joystick assigned, each
 * frame step overwrites the moveY and sprintHold that the walk and run buttons set. The press and
 * release methods report a missing record, while the frame step and the delayed work skip it
 * quietly.
 */
#include "session/TouchInputController.h"

#include <algorithm>
#include <cmath>

#include "engine/controls/VirtualJoystick.h"
#include "engine/core/Clock.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/UiSystem.h"
#include "player/InputControl.h"
#include "player/TouchLookPad.h"

namespace qm::game {

namespace {

constexpr float DEFAULT_STORED_SENSITIVITY = 0.5f;
constexpr float MIN_SENSITIVITY = 0.2f;
constexpr float MAX_SENSITIVITY = 1.0f;

}  // namespace

void TouchInputController::VisitFields(FieldVisitor& v) {
  Component::VisitFields(v);
  v.Field("input", input);
  v.Field("walker", walker);
  v.Field("lookPad", lookPad);
  v.Field("sensitivity", sensitivity);
}

// These names are looked up as strings: CallLater below asks for "disableSelectGrenade", so
// renaming a method means changing its entry here and such calls together.
void TouchInputController::DescribeMethods(MethodTable& m) {
  m.Method("updateSensitivity", &TouchInputController::updateSensitivity);
  m.Method("walkBtnPreseed", &TouchInputController::walkBtnPreseed);
  m.Method("walkBtnUnPressed", &TouchInputController::walkBtnUnPressed);
  m.Method("runBtnPressed", &TouchInputController::runBtnPressed);
  m.Method("runBtnUnPressed", &TouchInputController::runBtnUnPressed);
  m.Method("zoomBtnOnClick", &TouchInputController::zoomBtnOnClick);
  m.Method("selectGrenade", &TouchInputController::selectGrenade);
  m.Method("deselectGrenade", &TouchInputController::deselectGrenade);
  m.Method("selectNextGrenade", &TouchInputController::selectNextGrenade);
  m.Method("disableSelectGrenade", &TouchInputController::disableSelectGrenade);
  m.Routine("RunDecay", &TouchInputController::RunDecay);
}

void TouchInputController::OnStart() {
  if (!lookPad) lookPad = engine().FindFirst<TouchLookPad>();
  updateSensitivity();
}

// The preference is read only when this is called, so a changed setting needs another call to take
// effect. A missing value gives 0.5, and a stored 0 is raised to 0.2, which keeps the look from
// freezing.
void TouchInputController::updateSensitivity() {
  float stored = engine().prefs().GetFloat("Sensitivity", DEFAULT_STORED_SENSITIVITY);
  sensitivity = std::clamp(stored, MIN_SENSITIVITY, MAX_SENSITIVITY);
}

// ---- per frame ---------------------------------------------------------------------------

bool TouchInputController::IsOverUiControl(int fingerId) const {
  auto* ui = engine().FindService<engine::UiSystem>();
  if (!ui || !ui->IsFingerOverUi(fingerId)) return false;
  // The look pad is itself part of the UI, so a finger on it must still count as free. With no pad
  // known, a finger over the UI is taken to be on a control.
  TouchLookPad* pad = lookPad.get();
  if (!pad) return true;
  SceneObject* owner = ui->OwnerOf(fingerId);
  // The holder decides, not the position: a finger that went down on a button and slid onto the
  // pad still belongs to the button.
  if (owner) return owner != &pad->object();
  // Not held by anything: what matters is what lies under the finger.
  const engine::Finger* finger = engine().Service<engine::Input>().FindFinger(fingerId);
  SceneObject* hit = finger ? ui->HitTest(finger->position) : nullptr;
  return hit && !hit->transform().IsChildOf(pad->transform());
}

void TouchInputController::OnFrame() {
  InputControl* record = input.get();
  if (!record) return;
  engine::Input& in = engine().Service<engine::Input>();
  if (engine::VirtualJoystick* stick = walker.get()) {
    float vertical = stick->vertical();
    record->moveX = JOYSTICK_SCALE * stick->horizontal();
    record->moveY = JOYSTICK_SCALE * vertical;
    // Compares the raw deflection, not the scaled moveY. Pushing far forward or far back sprints;
    // the horizontal axis has no say.
    record->sprintHold = vertical > SPRINT_DEFLECTION || vertical < -SPRINT_DEFLECTION;
  }

  const std::vector<engine::Finger>& fingers = in.Fingers();
  // With no finger down the look keeps its last values; it is the Up phase below that zeroes them.
  if (fingers.empty()) return;
  // The last finger on free screen drives the look; the first when all are on controls.
  const engine::Finger* chosen = &fingers.front();
  for (const engine::Finger& finger : fingers)
    if (!IsOverUiControl(finger.id)) chosen = &finger;

  switch (chosen->phase) {
    case engine::FingerPhase::Moved: {
      if (IsOverUiControl(chosen->id)) return;  // the look keeps its values
      // Rescales the finger's movement from its own time span to this frame's: a delta of 10 over
      // 0.02 s becomes 5 in a frame of 0.01 s. A deltaTime of 0 gives infinity or NaN, and the raw
      // delta is then used.
      float ratio = clock().frameTime() / chosen->deltaTime;
      if (std::isnan(ratio) || std::isinf(ratio)) ratio = 1;
      glm::vec2 d = chosen->delta * ratio;
      // Each axis is tested against the dead band before scaling, so jitter on one axis is dropped
      // while the other still turns the view, whatever the sensitivity.
      record->lookX = std::fabs(d.x) > LOOK_DEAD_BAND ? d.x * LOOK_SCALE * sensitivity : 0.0f;
      record->lookY = std::fabs(d.y) > LOOK_DEAD_BAND ? d.y * LOOK_SCALE * sensitivity : 0.0f;
      break;
    }
    case engine::FingerPhase::Held:
      // A resting finger never keeps turning the view.
      if (IsOverUiControl(chosen->id)) return;
      record->lookX = record->lookY = 0;
      break;
    // Has no UI check, unlike the two cases above: a finger lifted over a control must still stop
    // the turn.
    case engine::FingerPhase::Up:
      record->lookX = record->lookY = 0;
      break;
    default:
      break;
  }
}

// The frame step no longer runs once this is disabled, so a look value left in the record would
// keep its last turn.
void TouchInputController::OnDisabled() {
  if (InputControl* record = input.get()) record->lookX = record->lookY = 0;
}

// ---- buttons -----------------------------------------------------------------------------

void TouchInputController::walkBtnPreseed() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->moveY = 1;
}

void TouchInputController::walkBtnUnPressed() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->moveY = 0;
}

void TouchInputController::runBtnPressed() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->sprintHold = true;
  input->moveY = 1;
}

void TouchInputController::runBtnUnPressed() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->sprintHold = false;
  // Ends an earlier decay first, so that two of them do not lower moveY in the same frame.
  StopRoutine("RunDecay");
  if (object().shownInScene()) StartRoutine(RunDecay(), "RunDecay");
}

// Lowers moveY to 0 at a fixed rate, so a released run slows down instead of stopping dead. The
// record is fetched again after each wait because it may have gone in the meantime.
Routine TouchInputController::RunDecay() {
  for (;;) {
    co_await NextFrame();
    InputControl* record = input.get();
    if (!record || record->moveY == 0) co_return;
    record->moveY =
        engine::StepTowards(record->moveY, 0, RUN_DECAY_PER_SECOND * clock().frameTime());
  }
}

// A toggle, not a hold: one click sets zoomHold and the next clears it.
void TouchInputController::zoomBtnOnClick() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->zoomHold = !input->zoomHold;
}

void TouchInputController::selectGrenade() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->grenadeHold = true;
}

void TouchInputController::deselectGrenade() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->grenadeHold = false;
}

// Makes a click into a timed pulse: selectGrenPress stays true for GRENADE_SELECT_SECONDS, then
// the delayed call clears it.
void TouchInputController::selectNextGrenade() {
  QM_FAIL_IF(!input, "input", "touch glue has no input record");
  input->selectGrenPress = true;
  CallLater("disableSelectGrenade", GRENADE_SELECT_SECONDS);
}

void TouchInputController::disableSelectGrenade() {
  // Checks quietly because it runs on a delay, when the record may no longer exist.
  if (InputControl* record = input.get()) record->selectGrenPress = false;
}

QM_REGISTER_COMPONENT(TouchInputController)

}  // namespace qm::game
