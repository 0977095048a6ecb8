#pragma once
// The desktop's keyboard and mouse turned into touches on the HUD's own controls (KeyBindings.h
// says which), fed to the Input service through its injection calls:
// - the mouse is finger 0 on the canvas while it is free: clicks and drags on HUD buttons, the
//   joystick and the look pad work exactly as a touch;
// - a left click where no UI element catches it captures the mouse (when the scene has a look
//   pad): then motion drags the look pad with a finger of its own, and the mouse buttons press
//   their bound controls (fire, zoom). Losing focus, the pause key or the look pad going away
//   frees it;
// - the movement keys push the movement joystick (the first shown VirtualJoystick);
// - a bound key holds a finger on its control while it is down;
// - debug keys hold their debug action's button (Input::ButtonHeld(action));
// - any other key, and a play key whose control the scene does not have, reaches Input as a
//   plain key, so game code that reads keys still hears them.
// Events are queued by the window and applied in this service's FrameBegin, just before
// Input's, so every edge lands in the frame that follows the event, like injected input.
// Screen positions given here are SDL's: pixels from the top-left corner.
#include <glm/vec2.hpp>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/input/Key.h"
#include "engine/window/KeyBindings.h"

namespace qm::engine {

class Engine;
class Input;
class SceneObject;

class WindowInput : public EngineService {
 public:
  static constexpr int ORDER = -110;                  // before Input (-100)
  static constexpr int LOOK_FINGER_ID = 90;           // the captured mouse on the look pad
  static constexpr int FIRST_CONTROL_FINGER_ID = 60;  // keys and buttons on their controls

  explicit WindowInput(Engine& engine);
  int order() const override { return ORDER; }
  void FrameBegin() override;

  void SetBindings(KeyBindings bindings) { bindings_ = std::move(bindings); }
  const KeyBindings& bindings() const { return bindings_; }

  void KeyEvent(Key key, bool down);
  void MouseButtonEvent(int button, bool down);
  // Position from the top-left corner; relative motion in pixels (y down, as SDL reports it).
  void MouseMotion(glm::vec2 topLeftPosition, glm::vec2 relative);
  // Lets go of every key, button, finger and the joystick, and frees the mouse.
  void ReleaseAll();

  // Whether the mouse drives the look pad (the window hides the cursor and asks for relative
  // motion while it does).
  bool captured() const { return captured_; }
  void SetCaptured(bool captured);

  // The UI object a control name finds now, or null (KeyBindings.h gives the rules).
  SceneObject* FindControl(const std::vector<std::string>& names) const;

 private:
  struct Queued {
    enum Type { Key, Mouse, Motion, Release, Uncapture } type;
    int code = 0;
    bool down = false;
    glm::vec2 position{0, 0};
    glm::vec2 relative{0, 0};
  };

  void ApplyKey(engine::Key key, bool down);
  void ApplyMouse(int button, bool down);
  void ApplyMotion(glm::vec2 topLeft, glm::vec2 relative);
  void ApplyRelease();
  void EndCapture();
  // Holds or lifts a finger on a bound control; false when the scene has no such control.
  bool PressControl(const std::string& holder, const ControlBinding& binding, bool down);
  void PushMovement();
  glm::vec2 ToScreen(glm::vec2 topLeft) const;
  SceneObject* FindLookPad() const;
  int FreeControlFinger() const;

  Engine& engine_;
  Input& input_;
  KeyBindings bindings_;
  std::vector<Queued> queue_;
  std::set<engine::Key> movementHeld_;
  std::set<engine::Key> rawKeys_;              // keys sent to Input as keys and not yet released
  std::set<int> rawMouse_;                     // mouse buttons sent to Input as buttons
  std::map<std::string, int> controlFingers_;  // "key R" / "mouse 0" → finger on its control
  std::set<std::string> debugHeld_;
  std::string joystickName_;
  glm::vec2 joystickValue_{0, 0};
  bool captured_ = false;
  bool lookFingerDown_ = false;
  glm::vec2 lookPosition_{0, 0};
  glm::vec2 mouse_{0, 0};  // the free mouse, screen pixels from the bottom-left
};

}  // namespace qm::engine
