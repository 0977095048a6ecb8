#pragma once
// A stick that scripts and tests can hold at a value by its object's name
// (Input::PushJoystick). The on-screen sticks implement it, so the input queue reaches them
// without knowing the UI they are drawn in.
#include <glm/vec2.hpp>

#include <string>

namespace qm::engine {

class ScriptedStick {
 public:
  virtual ~ScriptedStick() = default;
  virtual const std::string& StickName() const = 0;  // the name a script pushes it by
  // Sets the value as if a finger held the knob there, each axis -1..1; {0, 0} lets go.
  virtual void Push(glm::vec2 value) = 0;
};

}  // namespace qm::engine
