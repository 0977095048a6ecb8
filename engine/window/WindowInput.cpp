/*
 * Turns desktop keys and mouse into fingers, joystick pushes and raw input for the engine's Input
 * service. Event methods only queue, and FrameBegin applies the queue in arrival order. What is
 * currently held is remembered by kind: control fingers, movement keys, raw keys and buttons, and
 * debug actions. A release is matched against that record rather than looked up afresh, so it
 * undoes what its press did even if the scene has changed. While the mouse is captured its motion
 * drags one finger on the look pad and its buttons press controls; otherwise it acts as an
 * ordinary pointer.
 */
#include "engine/window/WindowInput.h"

#include <fmt/core.h>

#include "engine/controls/DragArea.h"
#include "engine/controls/OnScreenButton.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace qm::engine {
namespace {

bool Usable(const SceneObject* object) {
  // Accepts null, so lookup results can be passed in directly. The UiRect is required because
  // CentreOf needs a rectangle to aim the finger at.
  return object && object->shownInScene() && object->Get<UiRect>();
}

glm::vec2 CentreOf(const SceneObject& object) {
  return UiRect::Resolve(object).rect.center();
}

}  // namespace

// The default bindings hold until SetBindings replaces them, as DesktopWindow::Open does.
WindowInput::WindowInput(Engine& engine)
    : engine_(engine), input_(engine.Service<Input>()), bindings_(KeyBindings::Defaults()) {}

void WindowInput::KeyEvent(Key key, bool down) {
  // Key::Count is the size of the enum, not a key.
  if (key == Key::None || key == Key::Count) return;
  queue_.push_back({Queued::Key, static_cast<int>(key), down});
}

void WindowInput::MouseButtonEvent(int button, bool down) {
  if (button < 0 || button >= Input::MOUSE_BUTTONS) return;
  queue_.push_back({Queued::Mouse, button, down});
}

void WindowInput::MouseMotion(glm::vec2 topLeftPosition, glm::vec2 relative) {
  queue_.push_back({Queued::Motion, 0, false, topLeftPosition, relative});
}

void WindowInput::ReleaseAll() {
  // Queued rather than applied at once, so that presses already waiting are applied first and then
  // lifted. An immediate release would miss them and leave them held.
  queue_.push_back({Queued::Release});
}

void WindowInput::SetCaptured(bool captured) {
  // Capturing only sets a flag, so it takes effect immediately. Ending a capture lifts fingers, so
  // it waits its turn behind the events already queued.
  if (captured) {
    captured_ = true;
  } else {
    queue_.push_back({Queued::Uncapture});
  }
}

void WindowInput::FrameBegin() {
  std::vector<Queued> events;
  // Emptying the queue first means that anything queued while these events are applied waits for
  // the next FrameBegin and does not disturb this loop.
  events.swap(queue_);
  for (const Queued& e : events) {
    switch (e.type) {
      case Queued::Key:
        ApplyKey(static_cast<engine::Key>(e.code), e.down);
        break;
      case Queued::Mouse:
        ApplyMouse(e.code, e.down);
        break;
      case Queued::Motion:
        ApplyMotion(e.position, e.relative);
        break;
      case Queued::Release:
        ApplyRelease();
        break;
      case Queued::Uncapture:
        EndCapture();
        break;
    }
  }
  // The look pad went away (a menu opened): the mouse is free again.
  if (captured_ && !FindLookPad()) EndCapture();
}

glm::vec2 WindowInput::ToScreen(glm::vec2 topLeft) const {
  const Screen& screen = engine_.Service<Screen>();
  // SDL counts y down from the top, the screen up from the bottom: with a height of 720, y 20
  // becomes 700.
  return {topLeft.x, static_cast<float>(screen.height()) - topLeft.y};
}

// The order of names outranks the kind of match: each name is tried as a button name, an object
// name and that name plus "Button" before the next name gets a turn. "Reload" can thus find an
// object called "ReloadButton". Hidden or rectless objects are passed over.
SceneObject* WindowInput::FindControl(const std::vector<std::string>& names) const {
  for (const std::string& name : names) {
    for (OnScreenButton* button : engine_.FindAll<OnScreenButton>()) {
      if (button->activeAndEnabled() && button->buttonName == name && Usable(&button->object()))
        return &button->object();
    }
    for (const std::string& candidate : {name, name + "Button"}) {
      // A slash marks a scene path rather than a plain object name.
      SceneObject* object = candidate.find('/') != std::string::npos
                                ? engine_.FindByPath(candidate)
                                : engine_.FindByName(candidate);
      if (Usable(object)) return object;
    }
  }
  return nullptr;
}

SceneObject* WindowInput::FindLookPad() const {
  for (DragArea* area : engine_.FindAll<DragArea>())
    if (area->activeAndEnabled() && Usable(&area->object())) return &area->object();
  return nullptr;
}

int WindowInput::FreeControlFinger() const {
  // Picks the lowest id not in use: with the first and third ids held, the second is returned. The
  // loop ends because only finitely many fingers are held.
  for (int id = FIRST_CONTROL_FINGER_ID;; ++id) {
    bool used = false;
    for (const auto& [holder, finger] : controlFingers_)
      used = used || finger == id;
    if (!used) return id;
  }
}

// Returns whether a control took the event; on false ApplyKey goes on to debug actions and raw
// keys. A release lifts the finger recorded for the holder, such as "key R", without searching for
// the control, which may have vanished since the press.
bool WindowInput::PressControl(const std::string& holder, const ControlBinding& binding,
                               bool down) {
  auto held = controlFingers_.find(holder);
  if (!down) {
    if (held == controlFingers_.end()) return false;
    input_.FingerUp(held->second);
    controlFingers_.erase(held);
    return true;
  }
  if (held != controlFingers_.end()) return true;  // already down (a repeat)
  SceneObject* control = FindControl(binding.controls);
  if (!control) return false;
  const int finger = FreeControlFinger();
  input_.FingerDown(finger, CentreOf(*control));
  controlFingers_.emplace(holder, finger);
  return true;
}

// Opposite keys cancel, so left and right together give x 0, while up and right give (1, 1). The
// joystick is told only when the sum changes.
void WindowInput::PushMovement() {
  glm::vec2 value{0, 0};
  if (movementHeld_.contains(bindings_.moveRight)) value.x += 1;
  if (movementHeld_.contains(bindings_.moveLeft)) value.x -= 1;
  if (movementHeld_.contains(bindings_.moveUp)) value.y += 1;
  if (movementHeld_.contains(bindings_.moveDown)) value.y -= 1;
  if (value == joystickValue_) return;
  joystickValue_ = value;
  input_.PushJoystick(joystickName_, value);
}

// Tries the uses of a key in order: movement, bound control, debug action, raw key. A key whose
// press went through raw skips the first two until released, so a control appearing meanwhile
// cannot swallow its release.
void WindowInput::ApplyKey(engine::Key key, bool down) {
  const std::string holder = fmt::format("key {}", KeyName(key));
  const bool movement = key == bindings_.moveUp || key == bindings_.moveDown ||
                        key == bindings_.moveLeft || key == bindings_.moveRight;
  if (movement && !rawKeys_.contains(key)) {
    // The joystick is looked up on the first press and its name kept while movement keys are held.
    if (down && joystickName_.empty()) {
      for (VirtualJoystick* joystick : engine_.FindAll<VirtualJoystick>()) {
        if (joystick->activeAndEnabled()) {
          joystickName_ = joystick->object().name;
          break;
        }
      }
    }
    // With no active joystick the key falls through, so W can still reach the game as a raw key.
    if (!joystickName_.empty() || movementHeld_.contains(key)) {
      if (down) {
        movementHeld_.insert(key);
      } else {
        movementHeld_.erase(key);
      }
      // Must run before the name is cleared: releasing the last key sends (0, 0) to the joystick
      // of that name.
      PushMovement();
      if (movementHeld_.empty()) joystickName_.clear();  // found afresh next time
      return;
    }
  }
  if (const ControlBinding* binding = bindings_.ForKey(key); binding && !rawKeys_.contains(key)) {
    // The pause key also frees the mouse, so the pause menu can be clicked.
    if (down && key == Key::Escape) EndCapture();
    if (PressControl(holder, *binding, down)) return;
  }
  if (const DebugBinding* debug = bindings_.DebugFor(key)) {
    input_.SetVirtualButton(debug->action, down);
    if (down) {
      // Remembered so that ApplyRelease can let go of the action when focus is lost.
      debugHeld_.insert(debug->action);
    } else {
      debugHeld_.erase(debug->action);
    }
    return;
  }
  if (down) {
    // The set filters repeats on the way down and, on the way up, releases whose press went to a
    // control.
    if (rawKeys_.insert(key).second) input_.KeyDown(key);
  } else if (rawKeys_.erase(key)) {
    input_.KeyUp(key);
  }
}

void WindowInput::ApplyMouse(int button, bool down) {
  const std::string holder = fmt::format("mouse {}", button);
  if (captured_ || controlFingers_.contains(holder)) {
    if (const ControlBinding* binding = bindings_.ForMouseButton(button)) {
      PressControl(holder, *binding, down);
      return;
    }
    if (captured_) return;
  }
  if (down && button == 0 && !rawMouse_.contains(0)) {
    UiSystem* ui = engine_.FindService<UiSystem>();
    const bool overUi = ui && ui->HitTest(mouse_) != nullptr;
    // This click only starts the capture and is neither a shot nor a raw press. Its release finds
    // no finger held in PressControl and does nothing. Clicks over UI continue below as ordinary
    // ones.
    if (!overUi && FindLookPad()) {
      captured_ = true;
      return;
    }
  }
  if (down) {
    if (rawMouse_.insert(button).second) input_.MouseButtonDown(button);
  } else if (rawMouse_.erase(button)) {
    input_.MouseButtonUp(button);
  }
}

// A free mouse reports its position; a captured one moves the look finger by the relative motion,
// with no clamping to the screen edges. With lookScale 2, a motion of 3 right and 2 up, which is
// (3, -2) in SDL, moves the finger by (6, 4).
void WindowInput::ApplyMotion(glm::vec2 topLeft, glm::vec2 relative) {
  if (!captured_) {
    mouse_ = ToScreen(topLeft);
    input_.MouseMove(mouse_);
    return;
  }
  // The finger goes down at the pad's centre on the first motion after capture, not at the capture
  // itself.
  if (!lookFingerDown_) {
    SceneObject* pad = FindLookPad();
    if (!pad) return;
    lookPosition_ = CentreOf(*pad);
    input_.FingerDown(LOOK_FINGER_ID, lookPosition_);
    lookFingerDown_ = true;
  }
  // Screen y is up; SDL's relative motion is y down.
  lookPosition_ += glm::vec2(relative.x, -relative.y) * bindings_.lookScale;
  input_.FingerMove(LOOK_FINGER_ID, lookPosition_);
}

// Lifts the look finger and the fingers held by mouse buttons, but leaves those held by keys, so a
// crouch key stays down when the mouse is freed. Does no harm when nothing is captured.
void WindowInput::EndCapture() {
  captured_ = false;
  if (lookFingerDown_) {
    input_.FingerUp(LOOK_FINGER_ID);
    lookFingerDown_ = false;
  }
  for (auto it = controlFingers_.begin(); it != controlFingers_.end();) {
    if (it->first.starts_with("mouse ")) {
      input_.FingerUp(it->second);
      // erase returns the next entry, which keeps the iteration valid.
      it = controlFingers_.erase(it);
    } else {
      ++it;
    }
  }
}

void WindowInput::ApplyRelease() {
  // Runs first and removes the mouse fingers from the map, so the loop below lifts each remaining
  // finger once.
  EndCapture();
  for (const auto& [holder, finger] : controlFingers_)
    input_.FingerUp(finger);
  controlFingers_.clear();
  if (!movementHeld_.empty()) {
    movementHeld_.clear();
    // The emptied set sums to (0, 0), which centres the joystick; its name is needed for that and
    // cleared afterwards.
    PushMovement();
    joystickName_.clear();
  }
  for (engine::Key key : rawKeys_)
    input_.KeyUp(key);
  // With the records empty, a late key-up for a raw key or a lifted control finds nothing held and
  // has no effect.
  rawKeys_.clear();
  for (int button : rawMouse_)
    input_.MouseButtonUp(button);
  rawMouse_.clear();
  for (const std::string& action : debugHeld_)
    input_.SetVirtualButton(action, false);
  debugHeld_.clear();
}

}  // namespace qm::engine
