#pragma once
// The input service: fingers, keyboard, mouse, and named axes and buttons (from the input
// settings file and from the on-screen controls, one registry). Everything is sampled once per
// frame in FrameBegin, before any component runs, so every reader sees the same state all
// frame and phases (began, pressed, released...) last exactly one frame.
//
// Events come from the desktop window or, headless, from tests and scripts through the
// injection calls below (see also InputInjection.h). They queue up and apply at the next
// FrameBegin. Each finger, key or mouse button takes at most one transition per frame: a down
// and an up queued together give a press in one frame and the release in the next; moves of
// one finger queued together merge into one.
#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/Finger.h"
#include "engine/input/InputSettings.h"
#include "engine/input/Key.h"

namespace qm::engine {

class Engine;

class Input : public EngineService {
 public:
  // Before every other service: the UI routes the fingers sampled here in its own FrameBegin.
  static constexpr int ORDER = -100;
  static constexpr int MOUSE_FINGER_ID = 0;
  static constexpr int MOUSE_BUTTONS = 5;
  static constexpr std::string_view SETTINGS_FILE = "input.json";

  // Reads <assetsDir>/input.json when it exists (a broken file is one log line).
  explicit Input(Engine& engine);
  int order() const override { return ORDER; }
  void FrameBegin() override;

  // --- fingers of this frame, mouse finger included
  const std::vector<Finger>& Fingers() const { return fingers_; }
  const Finger* FindFinger(int id) const;
  // Without a touch screen (the desktop, and headless by default) the left mouse button acts
  // as finger 0 whenever no touch finger is down.
  bool touchScreen() const { return touchScreen_; }
  void SetTouchScreen(bool present) { touchScreen_ = present; }

  // --- keyboard
  bool KeyHeld(Key key) const;
  bool KeyPressed(Key key) const;   // went down this frame
  bool KeyReleased(Key key) const;  // went up this frame
  bool KeyHeld(std::string_view name) const { return KeyHeld(KeyFromName(name)); }
  bool KeyPressed(std::string_view name) const { return KeyPressed(KeyFromName(name)); }
  bool KeyReleased(std::string_view name) const { return KeyReleased(KeyFromName(name)); }

  // --- mouse: screen pixels, origin bottom-left; buttons 0 left, 1 right, 2 middle
  glm::vec2 mousePosition() const { return mousePosition_; }
  glm::vec2 mouseDelta() const { return mouseDelta_; }
  bool MouseHeld(int button) const;
  bool MousePressed(int button) const;
  bool MouseReleased(int button) const;

  // --- named axes and buttons: the settings file's and the on-screen controls'. A name that
  // nothing drives reads 0 / false. Where both drive a name, the larger magnitude wins.
  float Axis(std::string_view name) const;     // smoothed key axes
  float RawAxis(std::string_view name) const;  // -1, 0 or 1 for key axes, no smoothing
  bool ButtonHeld(std::string_view name) const;
  bool ButtonPressed(std::string_view name) const;
  bool ButtonReleased(std::string_view name) const;
  bool LoadSettings(const std::filesystem::path& file);
  const InputSettings& settings() const { return settings_; }

  // --- the on-screen controls write here (VirtualJoystick, OnScreenButton, DragArea). A
  // per-frame axis reads 0 in every frame it was not set in (drag deltas).
  void SetVirtualAxis(std::string_view name, float value, bool perFrame = false);
  void SetVirtualButton(std::string_view name, bool held);

  // --- injection, applied at the next FrameBegin
  void FingerDown(int id, glm::vec2 position);
  void FingerMove(int id, glm::vec2 position);
  void FingerUp(int id);  // at its last position
  void FingerCancel(int id);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void MouseMove(glm::vec2 position);
  void MouseButtonDown(int button);
  void MouseButtonUp(int button);
  // Sets a VirtualJoystick (found by its object's name) to a value, as if a finger held it
  // there; {0, 0} lets go.
  void PushJoystick(std::string name, glm::vec2 value);
  bool HasPendingEvents() const { return !pending_.empty(); }
  // A finger id no finger uses and no queued event names (for scripted taps).
  int FreeFingerId() const;
  // Fingers a script holds down by a name (InputInjection::PressUi), so a later release finds
  // them. Take returns -1 for a name that holds no finger.
  bool HoldNamedFinger(std::string name, int id);
  int TakeNamedFinger(std::string_view name);

 private:
  enum class EventType {
    FingerDown,
    FingerMove,
    FingerUp,
    FingerCancel,
    KeyDown,
    KeyUp,
    MouseMove,
    MouseDown,
    MouseUp,
    Joystick
  };
  struct Event {
    EventType type;
    int id = 0;  // finger id, key or mouse button
    glm::vec2 position{0, 0};
    std::string name;
  };
  struct SwitchState {
    bool held = false;
    std::int64_t changedFrame = -1;
  };
  struct VirtualAxis {
    float value = 0;
    bool perFrame = false;
    std::int64_t frame = -1;
  };
  struct AxisState {
    float value = 0;
    float raw = 0;
  };

  bool ApplyEvent(const Event& event, std::vector<int>& lockedFingers,
                  std::vector<int>& movedFingers, std::vector<int>& lockedKeys,
                  std::vector<int>& lockedMouse);
  void UpdateMouseFinger(bool mouseMoved);
  void UpdateAxes();
  // Points the settings' axes and buttons at their states, creating them.
  void FindSettingStates();
  bool SettingButtonHeld(const ButtonSetting& button) const;
  std::int64_t FrameNumber() const;  // the engine clock's frame count
  static bool Edge(const SwitchState& state, bool down, std::int64_t frame) {
    return state.held == down && state.changedFrame == frame;
  }

  Engine& engine_;
  InputSettings settings_;
  std::vector<Event> pending_;
  std::vector<Finger> fingers_;
  std::array<SwitchState, static_cast<int>(Key::Count)> keys_{};
  std::array<SwitchState, MOUSE_BUTTONS> mouseButtons_{};
  glm::vec2 mousePosition_{0, 0};
  glm::vec2 mouseDelta_{0, 0};
  bool touchScreen_ = false;
  std::map<std::string, AxisState, std::less<>> axes_;
  std::map<std::string, SwitchState, std::less<>> settingButtons_;
  std::map<std::string, VirtualAxis, std::less<>> virtualAxes_;
  std::map<std::string, SwitchState, std::less<>> virtualButtons_;
  std::map<std::string, int, std::less<>> namedFingers_;
  // The state of each axis and button of the settings, in the settings' order (map entries
  // stay where they are): found by name once, not on every frame. Empty until the first
  // frame and after a load.
  std::vector<AxisState*> settingAxisStates_;
  std::vector<SwitchState*> settingButtonStates_;
  std::int64_t frame_ = 0;
};

}  // namespace qm::engine
