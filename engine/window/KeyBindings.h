#pragma once
// Which keys and mouse buttons of the desktop press which on-screen controls. Keyboard and
// mouse play goes through the HUD's own controls, never around them: the movement keys push the
// movement joystick, mouse motion while the mouse is captured drags the look pad, and each
// bound key or mouse button holds a finger on its control (a UiButton clicks when it lifts, an
// OnScreenButton is held meanwhile). A control is named by its button name (OnScreenButton::
// buttonName), its object's name, or that name + "Button"; a list of names takes the first found.
//
// The bindings live in <data folder>/bindings.json, written with the defaults on first run:
//   {"format": "<product>-bindings", "version": 1,
//    "move": {"up": "W", "down": "S", "left": "A", "right": "D"},
//    "lookScale": 1,
//    "keys": [{"key": "R", "control": "Reload"}, ...],
//    "mouse": [{"button": 0, "control": ["Fire", "Shoot"]}, {"button": 1, "control": "Zoom"}],
//    "debug": [{"key": "F8", "action": "DebugAlert"}],
//    "fullscreen": "F11"}
// "debug" binds keys to named debug actions (read with Input::ButtonHeld / ButtonReleased) for
// debugging aids that would otherwise read a raw key; a debug action on a play key is refused.
// A file that cannot be read or is wrong gives one line naming it and what is wrong, and the
// defaults are used (the file is left as it is, for the player to fix).
#include <filesystem>
#include <string>
#include <vector>

#include "engine/input/Key.h"

namespace qm::engine {

struct ControlBinding {
  Key key = Key::None;                // a key binding
  int mouseButton = -1;               // or a mouse button binding (0 left, 1 right, 2 middle)
  std::vector<std::string> controls;  // candidate control names, first found wins
};

struct DebugBinding {
  Key key = Key::None;
  std::string action;
};

class KeyBindings {
 public:
  static constexpr const char* FILE_NAME = "bindings.json";

  Key moveUp = Key::W;
  Key moveDown = Key::S;
  Key moveLeft = Key::A;
  Key moveRight = Key::D;
  float lookScale = 1;  // look-pad pixels per pixel of mouse motion
  std::vector<ControlBinding> controls;
  std::vector<DebugBinding> debug;
  Key fullscreen = Key::F11;

  static KeyBindings Defaults();
  // The bindings of the data folder: the file's, or the defaults (written there when the file
  // does not exist yet; one line when it is bad). An empty folder gives the defaults, unsaved.
  static KeyBindings LoadOrCreate(const std::filesystem::path& dataDir,
                                  std::string_view productName);

  // False, with error naming the file and what is wrong. The file's format is
  // "<productName>-bindings".
  bool Load(const std::filesystem::path& file, std::string_view productName, std::string& error);
  bool Write(const std::filesystem::path& file, std::string_view productName,
             std::string& error) const;

  // Whether the key moves, presses a control or toggles the full screen.
  bool IsPlayKey(Key key) const;
  const ControlBinding* ForKey(Key key) const;
  const ControlBinding* ForMouseButton(int button) const;
  const DebugBinding* DebugFor(Key key) const;
};

}  // namespace qm::engine
