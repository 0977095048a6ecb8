/*
 * Holds the registry that maps class names to component types, and the parts of Component that
 * pass work on to the engine. Routines, delayed calls and destroys go to the engine's schedulers
 * and destroy queue, while named methods and routines are looked up in the type's MethodTable and
 * checked against the argument before they run. Most of these methods go through object_, so they
 * need a component that is attached.
 */
#include "engine/core/Component.h"

#include <algorithm>
#include <map>

#include "engine/base/Log.h"
#include "engine/core/CallScheduler.h"
#include "engine/core/Engine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {
namespace {
// A local static is built on first use. QM_REGISTER_COMPONENT registers from global initialisers
// in other source files, whose order is not fixed, so a plain global map might not exist yet.
std::map<std::string, const ComponentType*, std::less<>>& Registry() {
  static std::map<std::string, const ComponentType*, std::less<>> registry;
  return registry;
}
}  // namespace

bool RegisterComponentType(const ComponentType& type) {
  // emplace keeps the first type under a name. Registering the same record again returns false
  // without an error; a different record with that name is logged and ignored.
  auto [it, inserted] = Registry().emplace(type.name, &type);
  if (!inserted && it->second != &type) {
    Log::Error("engine", "two component classes are named '{}'", type.name);
  }
  return inserted;
}

const ComponentType* FindComponentType(std::string_view name) {
  auto it = Registry().find(name);
  return it == Registry().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> AllComponentTypes() {
  std::vector<const ComponentType*> types;
  for (const auto& [name, type] : Registry())
    types.push_back(type);
  return types;
}

Component::Component() = default;
Component::~Component() = default;

const ComponentType& Component::Type() const {
  static const ComponentType base = [] {
    ComponentType type;
    type.name = "Component";
    return type;
  }();
  return base;
}

Engine& Component::engine() const {
  return object_->engine();
}

void Component::SetEnabled(bool enabled) {
  // An instance that belongs to no object has no engine to ask, so only the flag changes and no
  // callback runs.
  if (!object_) {
    enabled_ = enabled;
    return;
  }
  engine().SetEnabled(*this, enabled);
}

bool Component::activeAndEnabled() const {
  return enabled_ && object_ && object_->shownInScene();
}

RoutineId Component::StartRoutine(Routine routine, std::string name) {
  return engine().routines().Start(*this, std::move(routine), std::move(name));
}

RoutineId Component::StartRoutine(std::string_view name, const Arg& arg) {
  const RoutineEntry* entry = Type().methods.FindRoutine(name);
  if (!entry) {
    Log::Debug("routine", "{} has no routine named '{}'", Type().name, name);
    return {};
  }
  // An empty argument is refused whenever the routine declares a parameter, whatever ConvertsTo
  // says about it. The same test guards CallMethod.
  if (!arg.ConvertsTo(entry->parameter) || (entry->parameter != ArgKind::None && arg.empty())) {
    Log::Debug("routine", "routine '{}' of {} cannot take {}", name, Type().name, arg.Describe());
    return {};
  }
  // Hiding an object stops its routines in Engine::Deactivate, so none is started by name while it
  // is hidden.
  if (!object_->shownInScene()) {
    Log::Debug("routine", "routine '{}' not started: {} is not shown in the scene", name,
               object_->Path());
    return {};
  }
  return engine().routines().Start(*this, entry->make(*this, arg), std::string(name));
}

void Component::StopRoutine(std::string_view name) {
  engine().routines().StopNamed(*this, name);
}
void Component::StopRoutine(RoutineId id) {
  engine().routines().Stop(id);
}
void Component::StopAllRoutines() {
  engine().routines().StopAll(*this);
}
bool Component::IsRoutineRunning(std::string_view name) const {
  return engine().routines().IsRunning(*this, name);
}
int Component::RunningRoutineCount() const {
  return routineCount_;
}

void Component::CallLater(std::string_view method, float delaySeconds) {
  if (!HasMethod(method)) {
    Log::Debug("call", "{} has no method named '{}' to call later", Type().name, method);
    return;
  }
  engine().calls().Add(*this, method, delaySeconds, 0);
}

void Component::CallRepeating(std::string_view method, float delaySeconds, float intervalSeconds) {
  if (!HasMethod(method)) {
    Log::Debug("call", "{} has no method named '{}' to call repeatedly", Type().name, method);
    return;
  }
  // An interval of zero or less is stored as 0 by the scheduler, which makes this a single call
  // after the delay.
  engine().calls().Add(*this, method, delaySeconds, intervalSeconds);
}

void Component::CancelCalls(std::string_view method) {
  engine().calls().Cancel(*this, method);
}
void Component::CancelCalls() {
  engine().calls().CancelAll(*this);
}
bool Component::IsCallPending(std::string_view method) const {
  return engine().calls().IsPending(*this, method);
}
bool Component::IsCallPending() const {
  return engine().calls().IsPending(*this);
}

bool Component::HasMethod(std::string_view method) const {
  return Type().methods.FindMethod(method) != nullptr;
}

bool Component::CallMethod(std::string_view method, const Arg& arg) {
  const MethodEntry* entry = Type().methods.FindMethod(method);
  if (!entry) {
    Log::Debug("call", "{} has no method named '{}'", Type().name, method);
    return false;
  }
  if (!arg.ConvertsTo(entry->parameter) || (entry->parameter != ArgKind::None && arg.empty())) {
    Log::Debug("call", "method '{}' of {} cannot take {}", method, Type().name, arg.Describe());
    return false;
  }
  // An exception from the method is logged and the result is still true: true means that the
  // method exists and the argument fitted, not that it succeeded.
  try {
    entry->call(*this, arg);
  } catch (const std::exception& e) {
    Log::Error("call", "method '{}' of {} threw: {}", method, object_->Path(), e.what());
  }
  return true;
}

void Component::Destroy(SceneObject* target, float delaySeconds) const {
  engine().Destroy(target, delaySeconds);
}
void Component::Destroy(Component* target, float delaySeconds) const {
  engine().Destroy(target, delaySeconds);
}

// ---- method table

const MethodEntry* MethodTable::FindMethod(std::string_view name) const {
  auto it = methods_.find(name);
  return it == methods_.end() ? nullptr : &it->second;
}

const RoutineEntry* MethodTable::FindRoutine(std::string_view name) const {
  auto it = routines_.find(name);
  return it == routines_.end() ? nullptr : &it->second;
}

// insert leaves names already present untouched, so inheriting never replaces an entry. BuildType
// calls this before the class's own DescribeMethods, when the table is still empty.
void MethodTable::Inherit(const MethodTable& base) {
  for (const auto& [name, entry] : base.methods_)
    methods_.insert({name, entry});
  for (const auto& [name, entry] : base.routines_)
    routines_.insert({name, entry});
}

}  // namespace qm::engine
