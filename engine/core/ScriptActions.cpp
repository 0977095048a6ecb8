#include "engine/core/ScriptActions.h"

#include <fmt/core.h>

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/SceneObject.h"

namespace qm::engine {

using json = nlohmann::json;

namespace {

// Script numbers are read as floats: a double beyond float's range would convert undefined.
bool FitsFloat(const json& value) {
  float ignored = 0;
  return ReadFloatNumber(value, ignored);
}

constexpr std::string_view LOG_CATEGORY = "script";

// Built on first use, so registrations from other files' static initialisers find it ready.
std::map<std::string, ScriptAction, std::less<>>& Registry() {
  static std::map<std::string, ScriptAction, std::less<>> registry;
  return registry;
}

const json* Lookup(const json& params, std::string_view key) {
  if (!params.is_object()) return nullptr;
  auto it = params.find(key);
  return it == params.end() ? nullptr : &*it;
}

std::string Missing(std::string_view key, std::string_view what) {
  return fmt::format("\"{}\" is missing: it must be {}", key, what);
}

std::string WrongKind(std::string_view key, std::string_view what) {
  return fmt::format("\"{}\" must be {}", key, what);
}

// --- "call": a named method (or, failing that, a named routine) on the first component of an
// object that has it.

std::string ValidateCall(const json& params) {
  for (const std::string& error :
       {CheckScriptKeys(params, {"object", "method", "arg"}), RequireScriptText(params, "object"),
        RequireScriptText(params, "method"), RequireScriptArg(params, "arg")}) {
    if (!error.empty()) return error;
  }
  if (params["object"].get<std::string>().empty()) return "\"object\" must not be empty";
  if (params["method"].get<std::string>().empty()) return "\"method\" must not be empty";
  return {};
}

void RunCall(Engine& engine, const json& params, std::string_view where) {
  const std::string path = params["object"].get<std::string>();
  const std::string method = params["method"].get<std::string>();
  const Arg arg = ScriptArg(params, "arg");
  SceneObject* object = engine.FindByPath(path);
  if (!object) {
    Log::Warning(LOG_CATEGORY, "{}: call {}: no object at '{}'", where, method, path);
    return;
  }
  for (const auto& component : object->components()) {
    const MethodTable& methods = component->Type().methods;
    const MethodEntry* methodEntry = methods.FindMethod(method);
    const RoutineEntry* routineEntry = methodEntry ? nullptr : methods.FindRoutine(method);
    if (!methodEntry && !routineEntry) continue;
    const ArgKind parameter = methodEntry ? methodEntry->parameter : routineEntry->parameter;
    if (!arg.ConvertsTo(parameter) || (parameter != ArgKind::None && arg.empty())) {
      Log::Warning(LOG_CATEGORY, "{}: call {}: {} on '{}' cannot take {}", where, method,
                   component->Type().name, path, arg.Describe());
      return;
    }
    if (methodEntry) {
      component->CallMethod(method, arg);
    } else if (!component->StartRoutine(method, arg)) {
      Log::Warning(LOG_CATEGORY, "{}: call {}: the routine did not start ('{}' is not shown)",
                   where, method, path);
    }
    return;
  }
  Log::Warning(LOG_CATEGORY, "{}: call {}: no component of '{}' has a method of that name", where,
               method, path);
}

}  // namespace

bool RegisterScriptAction(std::string name, ScriptAction action) {
  if (name.empty() || !action.validate || !action.run) {
    Log::Error(LOG_CATEGORY, "script action '{}' needs a name, a validate and a run function",
               name);
    return false;
  }
  auto [it, added] = Registry().emplace(name, std::move(action));
  if (!added) {
    Log::Error(LOG_CATEGORY, "script action '{}' is registered twice", name);
    return false;
  }
  return true;
}

const ScriptAction* FindScriptAction(std::string_view name) {
  auto& registry = Registry();
  auto it = registry.find(name);
  return it == registry.end() ? nullptr : &it->second;
}

std::vector<std::string> ScriptActionNames() {
  std::vector<std::string> names;
  for (const auto& [name, action] : Registry())
    names.push_back(name);
  return names;
}

std::string CheckScriptKeys(const json& params, std::initializer_list<std::string_view> allowed) {
  if (!params.is_object()) return "the line must be a JSON object";
  for (const auto& [key, value] : params.items()) {
    bool known = false;
    for (std::string_view name : allowed)
      known = known || key == name;
    if (known) continue;
    std::string expected = "\"at\", \"do\"";
    for (std::string_view name : allowed)
      expected += fmt::format(", \"{}\"", name);
    return fmt::format("unknown key \"{}\" (this action takes {})", key, expected);
  }
  return {};
}

std::string RequireScriptText(const json& params, std::string_view key, bool optional) {
  const json* value = Lookup(params, key);
  if (!value) return optional ? std::string() : Missing(key, "a text");
  return value->is_string() ? std::string() : WrongKind(key, "a text");
}

std::string RequireScriptNumber(const json& params, std::string_view key, bool optional) {
  const json* value = Lookup(params, key);
  if (!value) return optional ? std::string() : Missing(key, "a number");
  return FitsFloat(*value) ? std::string() : WrongKind(key, "a number");
}

std::string RequireScriptBool(const json& params, std::string_view key, bool optional) {
  const json* value = Lookup(params, key);
  if (!value) return optional ? std::string() : Missing(key, "true or false");
  return value->is_boolean() ? std::string() : WrongKind(key, "true or false");
}

std::string RequireScriptPair(const json& params, std::string_view key, bool optional) {
  const json* value = Lookup(params, key);
  if (!value) return optional ? std::string() : Missing(key, "two numbers [x, y]");
  const bool pair =
      value->is_array() && value->size() == 2 && FitsFloat((*value)[0]) && FitsFloat((*value)[1]);
  return pair ? std::string() : WrongKind(key, "two numbers [x, y]");
}

std::string RequireScriptArg(const json& params, std::string_view key) {
  const json* value = Lookup(params, key);
  if (value && value->is_number_integer()) {
    const bool fits = value->is_number_unsigned()
                          ? value->get<std::uint64_t>() <=
                                static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : value->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                value->get<std::int64_t>() <= std::numeric_limits<int>::max();
    return fits ? std::string() : WrongKind(key, "a whole number that fits in 32 bits");
  }
  if (value && value->is_number() && !FitsFloat(*value))
    return WrongKind(key, "a number a float holds (at most 3.4e38 either way)");
  if (!value || value->is_null() || value->is_number() || value->is_boolean() || value->is_string())
    return {};
  return WrongKind(key, "a number, true or false, or a text");
}

Arg ScriptArg(const json& params, std::string_view key) {
  const json* value = Lookup(params, key);
  if (!value || value->is_null()) return {};
  if (value->is_boolean()) return Arg(value->get<bool>());
  if (value->is_number_integer()) return Arg(value->get<int>());
  if (value->is_number()) return Arg(value->get<float>());
  if (value->is_string()) return Arg(value->get<std::string>());
  return {};
}

QM_REGISTER_SCRIPT_ACTION(call, ValidateCall, RunCall)

}  // namespace qm::engine
