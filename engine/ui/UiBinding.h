#pragma once
// A call a UI control makes when it fires, declared in a scene file: a method by name on one
// component, or on every component of an object that has it, through Component::CallMethod.
//
//   "onClick": [{"component": {"ref": "menu", "component": "MainMenu"}, "method": "Play"},
//               {"object": {"ref": "door"}, "method": "Open", "argument": "2"}]
//
// The argument is written as text and converted to the method's parameter (int, float, bool,
// text); objectArgument hands a scene object. With no argument, a method taking a bool or a
// number gets the control's new value (a toggle's state, a slider's value).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace qm::engine {

class Component;
class SceneObject;

struct UiBinding {
  Ref<Component> component;
  Ref<SceneObject> object;
  std::string method;
  std::string argument;
  Ref<SceneObject> objectArgument;

  void VisitFields(FieldVisitor& v);
  // False, with a debug line naming where, when the target is gone or has no such method.
  bool Invoke(const Arg& value, std::string_view where) const;
};

// Runs every binding in order; each failure is its own log line.
void InvokeBindings(const std::vector<UiBinding>& bindings, const Arg& value,
                    std::string_view where);

}  // namespace qm::engine
