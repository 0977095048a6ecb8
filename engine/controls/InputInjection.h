#pragma once
// Scripted input for tests and the app's --script runner: everything goes through the Input
// service's queue and takes effect at the next frame's FrameBegin, one transition per finger
// or key per frame (a tap is down in one frame and up in the next). UI elements are named by
// their object path ("HUD/Pause"); a finger aims at the centre of the element's rect.
// Each call returns false, with one log line, when its target cannot be found.
#include <glm/vec2.hpp>

#include <string_view>

#include "engine/input/Key.h"

namespace qm::engine {

class Engine;

class InputInjection {
 public:
  // A finger down on the element and up again in the next frame; returns the finger id
  // through fingerId when given.
  static bool TapUi(Engine& engine, std::string_view path, int* fingerId = nullptr);
  // A finger down on the element (held until ReleaseUi with the same path).
  static bool PressUi(Engine& engine, std::string_view path, int* fingerId = nullptr);
  static bool ReleaseUi(Engine& engine, std::string_view path);

  static void FingerDown(Engine& engine, int fingerId, glm::vec2 position);
  static void FingerMove(Engine& engine, int fingerId, glm::vec2 position);
  static void FingerUp(Engine& engine, int fingerId);

  // A VirtualJoystick by its object's name, values in -1..1; {0, 0} lets go.
  static void PushJoystick(Engine& engine, std::string_view name, glm::vec2 value);

  // Press: down, then up in the next frame. Hold / Release: one edge each.
  static bool PressKey(Engine& engine, std::string_view keyName);
  static bool HoldKey(Engine& engine, std::string_view keyName);
  static bool ReleaseKey(Engine& engine, std::string_view keyName);
  static void PressKey(Engine& engine, Key key);
  static void HoldKey(Engine& engine, Key key);
  static void ReleaseKey(Engine& engine, Key key);

  // The centre of an element's rect in screen pixels; false when the path names no UI object.
  static bool ElementCenter(Engine& engine, std::string_view path, glm::vec2& center);
};

}  // namespace qm::engine
