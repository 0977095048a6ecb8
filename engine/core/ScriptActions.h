#pragma once
// The actions a timed input script may name in "do" (format: docs/script-format.md), by name.
// Each action is two functions: validate checks one line's parameters before the run starts
// (every line of a script is checked before its first action runs), and run performs it
// during the frame in which its time has come.
//
// The core registers "call". Other modules add their own actions from their own source files,
// one file per action, with a static registration:
//
//   // engine/ui/ScriptTapAction.cpp
//   namespace qm::engine {
//   namespace {
//   std::string ValidateTap(const nlohmann::json& params) {
//     if (auto error = CheckScriptKeys(params, {"object"}); !error.empty()) return error;
//     return RequireScriptText(params, "object");
//   }
//   void RunTap(Engine& engine, const nlohmann::json& params, std::string_view where) { ... }
//   }  // namespace
//   QM_REGISTER_SCRIPT_ACTION(tap, ValidateTap, RunTap)
//   }  // namespace qm::engine
//
// Actions run at the services' FrameBegin hook, before any other service (ScriptRunner::ORDER):
// an input action that queues a press there is seen by the input service's sampling in the
// same frame. Actions that need a service get it from the engine (engine.Service<T>()).
#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Arg.h"

namespace qm::engine {

class Engine;

struct ScriptAction {
  // The line's parameters (the line without "at" and "do"). Returns what is wrong, in a few
  // words ("\"object\" must be a text"), or an empty text when the line is good.
  std::function<std::string(const nlohmann::json& params)> validate;
  // Performs the action. `where` names the script line ("input.jsonl:4") for log lines; a
  // failure at run time (a missing object, say) is one log line, never an exception.
  std::function<void(Engine& engine, const nlohmann::json& params, std::string_view where)> run;
};

// False, with one log line, when the name is empty, taken, or either function is missing.
bool RegisterScriptAction(std::string name, ScriptAction action);
const ScriptAction* FindScriptAction(std::string_view name);
// Every registered name, sorted.
std::vector<std::string> ScriptActionNames();

// --- helpers for validate functions: each returns what is wrong, or an empty text.

// Every key of params must be one of the allowed names.
std::string CheckScriptKeys(const nlohmann::json& params,
                            std::initializer_list<std::string_view> allowed);
// The key must be present (unless optional) and hold a value of that kind.
std::string RequireScriptText(const nlohmann::json& params, std::string_view key,
                              bool optional = false);
std::string RequireScriptNumber(const nlohmann::json& params, std::string_view key,
                                bool optional = false);
std::string RequireScriptBool(const nlohmann::json& params, std::string_view key,
                              bool optional = false);
// Two numbers [x, y] (screen coordinates, joystick axes).
std::string RequireScriptPair(const nlohmann::json& params, std::string_view key,
                              bool optional = false);
// An argument for a named method: absent or null (none), a whole number, a number, true or
// false, or a text.
std::string RequireScriptArg(const nlohmann::json& params, std::string_view key);
Arg ScriptArg(const nlohmann::json& params, std::string_view key);

}  // namespace qm::engine

// At namespace scope in the action's source file; `name` is the word scripts write in "do".
#define QM_REGISTER_SCRIPT_ACTION(name, validateFunction, runFunction)            \
  namespace {                                                                     \
  [[maybe_unused]] const bool qmScriptAction_##name =                             \
      ::qm::engine::RegisterScriptAction(#name, {validateFunction, runFunction}); \
  }
