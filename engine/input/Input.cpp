/*
 * Queues input events as they arrive and turns them into state that holds still for a frame. The
 * injection calls just append to the queue; FrameBegin ages the fingers, applies the events in
 * order, then derives the mouse finger and the named axes and buttons from the result. An event
 * that would hide an earlier change to the same finger, key or mouse button waits for the next
 * frame, so a quick press and release are both seen. Queries by name combine the controls from the
 * settings file with virtual ones, which are set directly and skip the queue.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/input/ScriptedStick.h"

namespace qm::engine {
namespace {

constexpr std::string_view PHASE_NAMES[] = {"Down", "Moved", "Held", "Up", "Cancelled"};

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Compares by size but keeps the sign: 0.5 and -0.8 give -0.8. On a tie the first argument wins.
float Larger(float a, float b) {
  return std::fabs(b) > std::fabs(a) ? b : a;
}

// Moves at a fixed rate without overshooting: at speed 3 over 0.1 s, 0 goes to 0.3 on the way to
// 1, while 0.9 lands exactly on 1. A speed of zero or less jumps straight to the target.
float StepTowards(float current, float target, float speed, float seconds) {
  if (speed <= 0) return target;
  const float step = speed * seconds;
  if (std::fabs(target - current) <= step) return target;
  return current + (target > current ? step : -step);
}

}  // namespace

std::span<const std::string_view> FieldEnumNames(FingerPhase) {
  return PHASE_NAMES;
}

Input::Input(Engine& engine) : engine_(engine) {
  const std::filesystem::path file = engine.config().assetsDir / SETTINGS_FILE;
  // The error_code overload keeps a failed lookup from throwing; a missing settings file is
  // skipped without a warning.
  std::error_code ignored;
  if (std::filesystem::exists(file, ignored)) LoadSettings(file);
}

std::int64_t Input::FrameNumber() const {
  return engine_.clock().frame();
}

bool Input::LoadSettings(const std::filesystem::path& file) {
  std::string error;
  if (!settings_.Load(file, engine_.config().productName, error)) {
    Log::Warning("input", "{}", error);
    return false;
  }
  // The two state lists hold pointers into these maps, so they must be emptied along with them.
  // Their size then no longer matches the settings, which makes UpdateAxes rebuild them. A failed
  // load returns before this and leaves the maps as they were.
  axes_.clear();
  settingButtons_.clear();
  settingAxisStates_.clear();
  settingButtonStates_.clear();
  return true;
}

// Fills two lists that run parallel to settings_.axes and settings_.buttons, so UpdateAxes can
// reach each state by index instead of searching by name every frame.
void Input::FindSettingStates() {
  settingAxisStates_.clear();
  for (const AxisSetting& setting : settings_.axes)
    settingAxisStates_.push_back(&axes_[setting.name]);
  settingButtonStates_.clear();
  for (const ButtonSetting& setting : settings_.buttons)
    settingButtonStates_.push_back(&settingButtons_[setting.name]);
}

// ------------------------------------------------------------------ sampling

void Input::FrameBegin() {
  // Key and button changes applied below are stamped with this number, which the pressed and
  // released queries compare with the clock's frame.
  frame_ = FrameNumber();
  const float realSeconds = engine_.clock().realFrameTime();
  // Last frame's ended fingers go; the others rest unless an event moves them.
  std::erase_if(fingers_, [](const Finger& f) { return !f.down(); });
  // The erase above has to run first, or this loop would turn a lifted finger back into a held
  // one.
  for (Finger& finger : fingers_) {
    finger.phase = FingerPhase::Held;
    finger.delta = {0, 0};
    finger.deltaTime = realSeconds;
  }
  mouseDelta_ = {0, 0};

  std::vector<Event> queued;
  // Emptying the queue first lets postponed events be pushed back while this batch is walked. They
  // keep their order and stand ahead of whatever arrives later.
  queued.swap(pending_);
  // Locked means the target went down or up this frame, so its later events wait; moved fingers
  // accept more moves but not an end. Down, move and up of one finger queued together therefore
  // take three frames: down in the first, the move in the second, up in the third.
  std::vector<int> lockedFingers, movedFingers, lockedKeys, lockedMouse;
  bool mouseMoved = false;
  for (const Event& event : queued) {
    if (event.type == EventType::MouseMove) mouseMoved = true;
    if (!ApplyEvent(event, lockedFingers, movedFingers, lockedKeys, lockedMouse))
      pending_.push_back(event);  // its target already changed this frame: next frame
  }
  UpdateMouseFinger(mouseMoved);
  UpdateAxes();
}

// Returns false just for events that must wait. An event that makes no sense, such as a move of a
// finger that is not down, returns true so that it is dropped rather than tried again.
bool Input::ApplyEvent(const Event& event, std::vector<int>& lockedFingers,
                       std::vector<int>& movedFingers, std::vector<int>& lockedKeys,
                       std::vector<int>& lockedMouse) {
  auto finger = std::find_if(fingers_.begin(), fingers_.end(),
                             [&](const Finger& f) { return f.id == event.id && !f.fromMouse; });
  const bool fingerEvent =
      event.type == EventType::FingerDown || event.type == EventType::FingerMove ||
      event.type == EventType::FingerUp || event.type == EventType::FingerCancel;
  if (fingerEvent && Contains(lockedFingers, event.id)) return false;
  switch (event.type) {
    case EventType::FingerDown:
      if (Contains(movedFingers, event.id)) return false;
      if (finger != fingers_.end()) {
        Log::Debug("input", "finger {} is already down", event.id);
        return true;
      }
      fingers_.push_back({event.id,
                          FingerPhase::Down,
                          event.position,
                          {0, 0},
                          engine_.clock().realFrameTime(),
                          false});
      lockedFingers.push_back(event.id);
      return true;
    case EventType::FingerMove:
      if (finger == fingers_.end()) {
        Log::Debug("input", "finger {} moved but is not down", event.id);
        return true;
      }
      // Several moves in one frame add up: from x = 0 to 3 and then 5 gives a delta of 5. Moving
      // out and back to the start sums to zero and reads as Held.
      finger->delta += event.position - finger->position;
      finger->position = event.position;
      finger->phase = finger->delta == glm::vec2(0, 0) ? FingerPhase::Held : FingerPhase::Moved;
      movedFingers.push_back(event.id);
      return true;
    case EventType::FingerUp:
    case EventType::FingerCancel:
      if (Contains(movedFingers, event.id)) return false;
      if (finger == fingers_.end()) {
        Log::Debug("input", "finger {} lifted but is not down", event.id);
        return true;
      }
      // The finger stays in the list for this frame so that its end can be seen; the next
      // FrameBegin removes it.
      finger->phase = event.type == EventType::FingerUp ? FingerPhase::Up : FingerPhase::Cancelled;
      lockedFingers.push_back(event.id);
      return true;
    case EventType::KeyDown:
    case EventType::KeyUp: {
      if (Contains(lockedKeys, event.id)) return false;
      SwitchState& key = keys_[event.id];
      const bool down = event.type == EventType::KeyDown;
      // A repeat of the current state neither stamps nor locks, so repeated KeyDown events for a
      // held key do not count as new presses.
      if (key.held != down) {
        key = {down, frame_};
        lockedKeys.push_back(event.id);
      }
      return true;
    }
    case EventType::MouseDown:
    case EventType::MouseUp: {
      if (Contains(lockedMouse, event.id)) return false;
      SwitchState& button = mouseButtons_[event.id];
      const bool down = event.type == EventType::MouseDown;
      if (button.held != down) {
        button = {down, frame_};
        lockedMouse.push_back(event.id);
      }
      return true;
    }
    case EventType::MouseMove:
      mouseDelta_ += event.position - mousePosition_;
      mousePosition_ = event.position;
      return true;
    case EventType::Joystick: {
      // The first stick with a matching name takes the push. Joystick events have no lock, so
      // several can land in one frame.
      for (ScriptedStick* stick : engine_.FindAll<ScriptedStick>()) {
        if (stick->StickName() == event.name) {
          stick->Push(event.position);
          return true;
        }
      }
      Log::Debug("input", "no joystick named '{}' to push", event.name);
      return true;
    }
  }
  return true;
}

void Input::UpdateMouseFinger(bool mouseMoved) {
  auto mouse =
      std::find_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.fromMouse; });
  const SwitchState& left = mouseButtons_[0];
  if (mouse != fingers_.end()) {
    mouse->position = mousePosition_;
    mouse->delta = mouseDelta_;
    // Release wins over movement, so a button let go while the mouse moves gives Up, still with
    // that frame's delta.
    if (!left.held) {
      mouse->phase = FingerPhase::Up;
    } else if (mouseMoved && mouseDelta_ != glm::vec2(0, 0)) {
      mouse->phase = FingerPhase::Moved;
    }
    return;
  }
  // The mouse finger starts only in the frame the left button goes down. A press made while a
  // touch is down stays without a finger, even after that touch ends, until the button is pressed
  // again.
  if (touchScreen_ || !left.held || left.changedFrame != frame_) return;
  const bool touchDown =
      std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.down(); });
  if (touchDown) return;
  fingers_.push_back({MOUSE_FINGER_ID,
                      FingerPhase::Down,
                      mousePosition_,
                      {0, 0},
                      engine_.clock().realFrameTime(),
                      true});
}

void Input::UpdateAxes() {
  const float seconds = engine_.clock().realFrameTime();
  // True before the first build and after LoadSettings has emptied the lists.
  if (settingAxisStates_.size() != settings_.axes.size() ||
      settingButtonStates_.size() != settings_.buttons.size())
    FindSettingStates();
  for (std::size_t i = 0; i < settings_.axes.size(); ++i) {
    const AxisSetting& setting = settings_.axes[i];
    AxisState& state = *settingAxisStates_[i];
    if (setting.mouseAxis >= 0) {
      // Mouse axes report this frame's movement directly, with no ramp and no clamp; mouseAxis 0
      // is x and 1 is y.
      state.value = state.raw = mouseDelta_[setting.mouseAxis] * setting.scale;
      continue;
    }
    float target = 0;
    for (Key key : setting.positive)
      if (KeyHeld(key)) target += 1;
    for (Key key : setting.negative)
      if (KeyHeld(key)) target -= 1;
    // Two positive keys count as one, and opposite keys cancel out. Two positive and one negative
    // add up to 1.
    target = std::clamp(target, -1.0f, 1.0f);
    state.raw = target;
    // With snap, reversing from 0.6 towards -1 restarts at 0 instead of first running down through
    // the old direction.
    if (setting.snap && target != 0 && state.value * target < 0) state.value = 0;
    // Gravity is the rate of return to rest, sensitivity the rate towards a pressed direction.
    const float speed = target == 0 ? setting.gravity : setting.sensitivity;
    state.value = StepTowards(state.value, target, speed, seconds);
  }
  for (std::size_t i = 0; i < settings_.buttons.size(); ++i) {
    const ButtonSetting& setting = settings_.buttons[i];
    SwitchState& state = *settingButtonStates_[i];
    const bool held = SettingButtonHeld(setting);
    // Stamped on change alone: pressing a second key of a button that is already held is no new
    // press, and the release comes when the last one is let go.
    if (held != state.held) state = {held, frame_};
  }
}

bool Input::SettingButtonHeld(const ButtonSetting& button) const {
  for (Key key : button.keys)
    if (KeyHeld(key)) return true;
  for (int mouse : button.mouseButtons)
    if (MouseHeld(mouse)) return true;
  return false;
}

// ------------------------------------------------------------------ queries

const Finger* Input::FindFinger(int id) const {
  // Fingers that ended this frame are still found. FrameBegin can move or erase entries, so the
  // pointer must not be kept into the next frame.
  for (const Finger& finger : fingers_)
    if (finger.id == id) return &finger;
  return nullptr;
}

bool Input::KeyHeld(Key key) const {
  const int index = static_cast<int>(key);
  // The range test comes before the lookup, so an index of 0 or one from Key::Count up reads as
  // not held.
  return index > 0 && index < static_cast<int>(Key::Count) && keys_[index].held;
}

bool Input::KeyPressed(Key key) const {
  const int index = static_cast<int>(key);
  return index > 0 && index < static_cast<int>(Key::Count) &&
         Edge(keys_[index], true, FrameNumber());
}

bool Input::KeyReleased(Key key) const {
  const int index = static_cast<int>(key);
  return index > 0 && index < static_cast<int>(Key::Count) &&
         Edge(keys_[index], false, FrameNumber());
}

bool Input::MouseHeld(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && mouseButtons_[button].held;
}
bool Input::MousePressed(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && Edge(mouseButtons_[button], true, FrameNumber());
}
bool Input::MouseReleased(int button) const {
  return button >= 0 && button < MOUSE_BUTTONS && Edge(mouseButtons_[button], false, FrameNumber());
}

// The stronger source wins: a virtual stick at 0.8 beats keys at 0.3, and one at rest does not
// block them. A per-frame virtual value counts just in the frame it was set, and an unknown name
// reads 0.
float Input::Axis(std::string_view name) const {
  float value = 0;
  if (auto it = axes_.find(name); it != axes_.end()) value = it->second.value;
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) {
    const VirtualAxis& axis = it->second;
    if (!axis.perFrame || axis.frame == FrameNumber()) value = Larger(value, axis.value);
  }
  return value;
}

// Differs from Axis in the settings part alone, where a key axis gives its target of -1, 0 or 1
// without the ramp. Virtual axes read the same in both.
float Input::RawAxis(std::string_view name) const {
  float value = 0;
  if (auto it = axes_.find(name); it != axes_.end()) value = it->second.raw;
  if (auto it = virtualAxes_.find(name); it != virtualAxes_.end()) {
    const VirtualAxis& axis = it->second;
    if (!axis.perFrame || axis.frame == FrameNumber()) value = Larger(value, axis.value);
  }
  return value;
}

bool Input::ButtonHeld(std::string_view name) const {
  if (auto it = settingButtons_.find(name); it != settingButtons_.end() && it->second.held)
    return true;
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && it->second.held;
}

// Each source is asked on its own, so a press from one is reported even while the other already
// holds the name.
bool Input::ButtonPressed(std::string_view name) const {
  const std::int64_t frame = FrameNumber();
  if (auto it = settingButtons_.find(name);
      it != settingButtons_.end() && Edge(it->second, true, frame))
    return true;
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && Edge(it->second, true, frame);
}

bool Input::ButtonReleased(std::string_view name) const {
  // Released means nothing holds the name any more this frame.
  if (ButtonHeld(name)) return false;
  const std::int64_t frame = FrameNumber();
  if (auto it = settingButtons_.find(name);
      it != settingButtons_.end() && Edge(it->second, false, frame))
    return true;
  auto it = virtualButtons_.find(name);
  return it != virtualButtons_.end() && Edge(it->second, false, frame);
}

// ------------------------------------------------------------------ virtual controls

void Input::SetVirtualAxis(std::string_view name, float value, bool perFrame) {
  auto it = virtualAxes_.find(name);
  if (it == virtualAxes_.end()) it = virtualAxes_.emplace(std::string(name), VirtualAxis{}).first;
  // The frame is stamped on every call, so a per-frame axis has to be set again each frame to keep
  // its value.
  it->second = {value, perFrame, FrameNumber()};
}

void Input::SetVirtualButton(std::string_view name, bool held) {
  auto it = virtualButtons_.find(name);
  if (it == virtualButtons_.end())
    it = virtualButtons_.emplace(std::string(name), SwitchState{}).first;
  // Set between frames (a test, a tool), the change belongs to the frame that comes next.
  const std::int64_t frame = engine_.inFrame() ? FrameNumber() : FrameNumber() + 1;
  // Setting the same state again keeps the old stamp, so a control may call this every frame
  // without causing new presses.
  if (it->second.held != held) it->second = {held, frame};
}

// ------------------------------------------------------------------ injection

void Input::FingerDown(int id, glm::vec2 position) {
  pending_.push_back({EventType::FingerDown, id, position, {}});
}
void Input::FingerMove(int id, glm::vec2 position) {
  pending_.push_back({EventType::FingerMove, id, position, {}});
}
void Input::FingerUp(int id) {
  // No position is passed: the finger ends where it was last seen.
  pending_.push_back({EventType::FingerUp, id, {}, {}});
}
void Input::FingerCancel(int id) {
  pending_.push_back({EventType::FingerCancel, id, {}, {}});
}

void Input::KeyDown(Key key) {
  // Checked here because ApplyEvent uses the id as an index into keys_ without a test of its own;
  // the mouse button calls below check for the same reason.
  QM_FAIL_IF(key == Key::None || key == Key::Count, "input", "KeyDown of no key");
  pending_.push_back({EventType::KeyDown, static_cast<int>(key), {}, {}});
}
void Input::KeyUp(Key key) {
  QM_FAIL_IF(key == Key::None || key == Key::Count, "input", "KeyUp of no key");
  pending_.push_back({EventType::KeyUp, static_cast<int>(key), {}, {}});
}

void Input::MouseMove(glm::vec2 position) {
  pending_.push_back({EventType::MouseMove, 0, position, {}});
}
void Input::MouseButtonDown(int button) {
  QM_FAIL_IF(button < 0 || button >= MOUSE_BUTTONS, "input", "no mouse button {}", button);
  pending_.push_back({EventType::MouseDown, button, {}, {}});
}
void Input::MouseButtonUp(int button) {
  QM_FAIL_IF(button < 0 || button >= MOUSE_BUTTONS, "input", "no mouse button {}", button);
  pending_.push_back({EventType::MouseUp, button, {}, {}});
}

void Input::PushJoystick(std::string name, glm::vec2 value) {
  // The push travels in the event's position field, and id 0 is unused for this type.
  pending_.push_back({EventType::Joystick, 0, value, std::move(name)});
}

bool Input::HoldNamedFinger(std::string name, int id) {
  // An existing name is not overwritten: the call returns false and the earlier id stays.
  return namedFingers_.emplace(std::move(name), id).second;
}

int Input::TakeNamedFinger(std::string_view name) {
  auto found = namedFingers_.find(name);
  if (found == namedFingers_.end()) return -1;
  const int id = found->second;
  // Taking the name also frees it, so a second take gives -1 until it is held again.
  namedFingers_.erase(found);
  return id;
}

// Returns the lowest id from 100 up that is not in use. Nothing is reserved: two calls with no
// FingerDown queued between them give the same id.
int Input::FreeFingerId() const {
  for (int id = 100;; ++id) {
    const bool used =
        FindFinger(id) || std::any_of(pending_.begin(), pending_.end(), [&](const Event& e) {
          // Queued events count too, since a finger waiting in the queue is not in fingers_ yet.
          // The type test keeps a key code of 100 from passing for a finger, and it relies on the
          // finger events being declared up to FingerCancel.
          return e.id == id && e.type <= EventType::FingerCancel;
        });
    if (!used) return id;
  }
}

}  // namespace qm::engine
