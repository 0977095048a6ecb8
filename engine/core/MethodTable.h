/*
 * Turns member functions of component classes into callables that can be looked up and invoked by
 * a text name. The registering templates deduce the class and parameter type from the member
 * pointer and wrap it in a lambda taking a plain Component and an Arg. The lambda casts the
 * component back to its class, converts the Arg, and makes the call. Plain methods and routines
 * sit in separate maps, so one name may exist in both.
 */
#pragma once
// Methods reachable by name. Each component class declares, in one place, the methods that
// delayed calls, messages, UI buttons, animation events and scripts may call by name, and its
// named routines:
//
//   static void DescribeMethods(MethodTable& m) {
//     m.Method("stopReload", &Weapon::stopReload);
//     m.Routine("Patrol", &Npc::Patrol);
//   }
//
// A method takes nothing or one int, float, bool, std::string or SceneObject*; its result, if
// any, is dropped.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/Arg.h"
#include "engine/core/Routine.h"

namespace qm::engine {

class Component;
class SceneObject;

namespace detail {

// Const and reference are stripped first, so a parameter of type const std::string& registers as
// String. The static_assert depends on T, so it fires only when a method with an unsupported
// parameter type is registered.
template <class P>
constexpr ArgKind ParameterKind() {
  using T = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<T, int>)
    return ArgKind::Int;
  else if constexpr (std::is_same_v<T, float>)
    return ArgKind::Float;
  else if constexpr (std::is_same_v<T, bool>)
    return ArgKind::Bool;
  else if constexpr (std::is_same_v<T, std::string>)
    return ArgKind::String;
  else if constexpr (std::is_same_v<T, SceneObject*>)
    return ArgKind::Object;
  else
    static_assert(sizeof(T) == 0, "a named method takes int, float, bool, string or SceneObject*");
}

// Returns by value: a method taking const std::string& binds to a temporary that lives until the
// call returns.
template <class P>
std::remove_cvref_t<P> FromArg(const Arg& arg) {
  using T = std::remove_cvref_t<P>;
  if constexpr (std::is_same_v<T, int>)
    return arg.AsInt();
  else if constexpr (std::is_same_v<T, float>)
    return arg.AsFloat();
  else if constexpr (std::is_same_v<T, bool>)
    return arg.AsBool();
  else if constexpr (std::is_same_v<T, std::string>)
    return arg.AsString();
  else
    return arg.AsObject();
}

}  // namespace detail

// The cast inside call is unchecked, so the component passed in must be of the class that
// registered the entry, or derived from it.
struct MethodEntry {
  ArgKind parameter = ArgKind::None;
  std::function<void(Component&, const Arg&)> call;
};

// make only creates the coroutine. Its body has not begun when the Routine is returned, because
// the promise suspends at the start.
struct RoutineEntry {
  ArgKind parameter = ArgKind::None;
  std::function<engine::Routine(Component&, const Arg&)> make;
};

class MethodTable {
 public:
  template <class C, class R>
  void Method(std::string name, R (C::*fn)()) {
    // Assignment through operator[] means a second registration under the same name replaces the
    // first, even if the parameter type differs.
    methods_[std::move(name)] = {ArgKind::None,
                                 [fn](Component& c, const Arg&) { (static_cast<C&>(c).*fn)(); }};
  }
  template <class C, class R, class P>
  void Method(std::string name, R (C::*fn)(P)) {
    methods_[std::move(name)] = {detail::ParameterKind<P>(), [fn](Component& c, const Arg& a) {
                                   (static_cast<C&>(c).*fn)(detail::FromArg<P>(a));
                                 }};
  }
  template <class C>
  void Routine(std::string name, engine::Routine (C::*fn)()) {
    routines_[std::move(name)] = {
        ArgKind::None, [fn](Component& c, const Arg&) { return (static_cast<C&>(c).*fn)(); }};
  }
  template <class C, class P>
  void Routine(std::string name, engine::Routine (C::*fn)(P)) {
    // The converted argument is a temporary that dies as make returns, before the body's first
    // step. A value parameter is kept in the coroutine frame instead.
    static_assert(!std::is_reference_v<P>, "routine parameters are taken by value");
    routines_[std::move(name)] = {detail::ParameterKind<P>(), [fn](Component& c, const Arg& a) {
                                    return (static_cast<C&>(c).*fn)(detail::FromArg<P>(a));
                                  }};
  }

  const MethodEntry* FindMethod(std::string_view name) const;
  const RoutineEntry* FindRoutine(std::string_view name) const;
  const std::map<std::string, MethodEntry, std::less<>>& methods() const { return methods_; }
  void Inherit(const MethodTable& base);

 private:
  // std::less<> lets a string_view be looked up without building a std::string.
  std::map<std::string, MethodEntry, std::less<>> methods_;
  std::map<std::string, RoutineEntry, std::less<>> routines_;
};

}  // namespace qm::engine
