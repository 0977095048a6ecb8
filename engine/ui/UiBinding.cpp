/*
 * Calls a method by name on one component or on an object's components. Invoke picks the target,
 * CallOn looks the method up in the type's table, and MakeArg builds an argument of the parameter
 * kind found there. A bad argument or a thrown std::exception ends in the log and still counts as
 * a call that found its method.
 */
#include "engine/ui/UiBinding.h"

#include <charconv>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {
namespace {

// The argument for a parameter of the given kind, or false when the text does not fit.
bool MakeArg(const UiBinding& binding, ArgKind parameter, const Arg& value, Arg& out) {
  const std::string& text = binding.argument;
  if (parameter == ArgKind::None) {
    out = {};
    return true;
  }
  if (parameter == ArgKind::Object) {
    out = Arg(binding.objectArgument.get());
    return true;
  }
  // The caller's value is used only when the binding has no text of its own; a binding with text
  // "5" passes 5 whatever the caller sent.
  if (text.empty() && !value.empty() && value.ConvertsTo(parameter)) {
    out = value;
    return true;
  }
  switch (parameter) {
    case ArgKind::Int: {
      int number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      // The whole text must be a number: "12" gives 12, while "12px" stops early and an empty text
      // is an error.
      if (error != std::errc() || end != text.data() + text.size()) return false;
      out = Arg(number);
      return true;
    }
    case ArgKind::Float: {
      float number = 0;
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      if (error != std::errc() || end != text.data() + text.size()) return false;
      out = Arg(number);
      return true;
    }
    case ArgKind::Bool:
      if (text != "true" && text != "false") return false;
      out = Arg(text == "true");
      return true;
    case ArgKind::String:
      out = Arg(text);
      return true;
    default:
      return false;
  }
}

bool CallOn(Component& target, const UiBinding& binding, const Arg& value, std::string_view where) {
  const MethodEntry* entry = target.Type().methods.FindMethod(binding.method);
  // False means only that the method does not exist here, which lets Invoke try the object's other
  // components.
  if (!entry) return false;
  Arg arg;
  if (!MakeArg(binding, entry->parameter, value, arg)) {
    Log::Debug("ui", "{}: argument '{}' does not fit {}.{}", where, binding.argument,
               target.Type().name, binding.method);
    return true;  // the method exists; its failure is logged
  }
  try {
    target.CallMethod(binding.method, arg);
  } catch (const std::exception& e) {
    Log::Error("ui", "{}: {}.{} threw: {}", where, target.Type().name, binding.method, e.what());
  }
  return true;
}

}  // namespace

void UiBinding::VisitFields(FieldVisitor& v) {
  v.Field("component", component);
  v.Field("object", object);
  v.Field("method", method);
  v.Field("argument", argument);
  v.Field("objectArgument", objectArgument);
}

bool UiBinding::Invoke(const Arg& value, std::string_view where) const {
  if (Component* target = component.get()) {
    // A live component decides the outcome alone: without the method the call fails, and object is
    // not tried.
    if (CallOn(*target, *this, value, where)) return true;
    Log::Debug("ui", "{}: {} has no method '{}'", where, target->Type().name, method);
    return false;
  }
  if (SceneObject* target = object.get()) {
    bool reached = false;
    // Copy the list: a called method may add components.
    std::vector<Ref<Component>> components;
    for (const auto& c : target->components())
      components.emplace_back(c.get());
    for (const Ref<Component>& c : components) {
      // CallOn stands left of the || so that it runs for every live component, even after one was
      // reached. The Refs let components destroyed by an earlier call be skipped.
      if (Component* live = c.get()) reached = CallOn(*live, *this, value, where) || reached;
    }
    if (!reached)
      Log::Debug("ui", "{}: no component of {} has '{}'", where, target->Path(), method);
    return reached;
  }
  Log::Debug("ui", "{}: the target of '{}' is gone", where, method);
  return false;
}

void InvokeBindings(const std::vector<UiBinding>& bindings, const Arg& value,
                    std::string_view where) {
  const std::vector<UiBinding> copy = bindings;  // a call may change the list
  for (const UiBinding& binding : copy)
    binding.Invoke(value, where);
}

}  // namespace qm::engine
