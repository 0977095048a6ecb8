// The player-input actions of timed input scripts (docs/script-format.md), on top of
// InputInjection:
//   {"do": "tap",        "object": "HUD/Pause"}           a finger down and up on an element
//   {"do": "press",      "object": "HUD/Fire"}            a finger down on it, held
//   {"do": "release",    "object": "HUD/Fire"}            that finger up
//   {"do": "fingerDown", "finger": 1, "position": [x, y]} screen pixels from the bottom-left
//   {"do": "fingerMove", "finger": 1, "position": [x, y]}
//   {"do": "fingerUp",   "finger": 1}
//   {"do": "joystick",   "name": "Stick", "value": [x, y]} -1..1 each; [0, 0] lets go
//   {"do": "pressKey" | "holdKey" | "releaseKey", "key": "Space"}
#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/controls/InputInjection.h"
#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/ScriptActions.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {
namespace {

using json = nlohmann::json;

constexpr std::string_view LOG_CATEGORY = "script";
// Far more fingers than a hand or a touch screen has; a script's finger ids stay below it.
constexpr int MAX_SCRIPT_FINGER = 1000;

std::string FirstError(std::initializer_list<std::string> errors) {
  for (const std::string& error : errors)
    if (!error.empty()) return error;
  return {};
}

glm::vec2 Pair(const json& params, const char* key) {
  return {params[key][0].get<float>(), params[key][1].get<float>()};
}

// --- elements by path

std::string ValidateElement(const json& params) {
  if (auto error =
          FirstError({CheckScriptKeys(params, {"object"}), RequireScriptText(params, "object")});
      !error.empty())
    return error;
  if (params["object"].get<std::string>().empty()) return "\"object\" must not be empty";
  return {};
}

// The element's check with the script line in the message (InputInjection's own lines do not
// know it).
bool ElementThere(Engine& engine, const std::string& path, std::string_view action,
                  std::string_view where) {
  SceneObject* object = engine.FindByPath(path);
  if (object && object->Get<UiRect>()) return true;
  Log::Warning(LOG_CATEGORY, "{}: {}: {} '{}'", where, action,
               object ? "no UiRect on" : "no UI element at", path);
  return false;
}

void RunTap(Engine& engine, const json& params, std::string_view where) {
  const std::string path = params["object"].get<std::string>();
  if (ElementThere(engine, path, "tap", where)) InputInjection::TapUi(engine, path);
}

void RunPress(Engine& engine, const json& params, std::string_view where) {
  const std::string path = params["object"].get<std::string>();
  if (!ElementThere(engine, path, "press", where)) return;
  if (!InputInjection::PressUi(engine, path))
    Log::Warning(LOG_CATEGORY, "{}: press: '{}' is already pressed", where, path);
}

void RunRelease(Engine& engine, const json& params, std::string_view where) {
  const std::string path = params["object"].get<std::string>();
  if (!InputInjection::ReleaseUi(engine, path))
    Log::Warning(LOG_CATEGORY, "{}: release: '{}' is not pressed", where, path);
}

// --- fingers at coordinates

std::string RequireFinger(const json& params) {
  if (auto error = RequireScriptNumber(params, "finger"); !error.empty()) return error;
  int finger = 0;
  if (!ReadWholeNumber(params["finger"], 0, MAX_SCRIPT_FINGER, finger))
    return fmt::format("\"finger\" must be a whole number from 0 to {}", MAX_SCRIPT_FINGER);
  return {};
}

std::string ValidateFingerAt(const json& params) {
  return FirstError({CheckScriptKeys(params, {"finger", "position"}), RequireFinger(params),
                     RequireScriptPair(params, "position")});
}

std::string ValidateFingerUp(const json& params) {
  return FirstError({CheckScriptKeys(params, {"finger"}), RequireFinger(params)});
}

void RunFingerDown(Engine& engine, const json& params, std::string_view) {
  InputInjection::FingerDown(engine, params["finger"].get<int>(), Pair(params, "position"));
}
void RunFingerMove(Engine& engine, const json& params, std::string_view) {
  InputInjection::FingerMove(engine, params["finger"].get<int>(), Pair(params, "position"));
}
void RunFingerUp(Engine& engine, const json& params, std::string_view) {
  InputInjection::FingerUp(engine, params["finger"].get<int>());
}

// --- joystick

std::string ValidateJoystick(const json& params) {
  return FirstError({CheckScriptKeys(params, {"name", "value"}), RequireScriptText(params, "name"),
                     RequireScriptPair(params, "value")});
}

void RunJoystick(Engine& engine, const json& params, std::string_view where) {
  const std::string name = params["name"].get<std::string>();
  const SceneObject* object = engine.FindByName(name);
  if (!object) Log::Warning(LOG_CATEGORY, "{}: joystick: no object named '{}'", where, name);
  InputInjection::PushJoystick(engine, name, Pair(params, "value"));
}

// --- keys

std::string ValidateKey(const json& params) {
  if (auto error = FirstError({CheckScriptKeys(params, {"key"}), RequireScriptText(params, "key")});
      !error.empty())
    return error;
  const std::string name = params["key"].get<std::string>();
  if (KeyFromName(name) == Key::None) return "\"key\" names no key (\"" + name + "\")";
  return {};
}

void RunPressKey(Engine& engine, const json& params, std::string_view) {
  InputInjection::PressKey(engine, KeyFromName(params["key"].get<std::string>()));
}
void RunHoldKey(Engine& engine, const json& params, std::string_view) {
  InputInjection::HoldKey(engine, KeyFromName(params["key"].get<std::string>()));
}
void RunReleaseKey(Engine& engine, const json& params, std::string_view) {
  InputInjection::ReleaseKey(engine, KeyFromName(params["key"].get<std::string>()));
}

}  // namespace

QM_REGISTER_SCRIPT_ACTION(tap, ValidateElement, RunTap)
QM_REGISTER_SCRIPT_ACTION(press, ValidateElement, RunPress)
QM_REGISTER_SCRIPT_ACTION(release, ValidateElement, RunRelease)
QM_REGISTER_SCRIPT_ACTION(fingerDown, ValidateFingerAt, RunFingerDown)
QM_REGISTER_SCRIPT_ACTION(fingerMove, ValidateFingerAt, RunFingerMove)
QM_REGISTER_SCRIPT_ACTION(fingerUp, ValidateFingerUp, RunFingerUp)
QM_REGISTER_SCRIPT_ACTION(joystick, ValidateJoystick, RunJoystick)
QM_REGISTER_SCRIPT_ACTION(pressKey, ValidateKey, RunPressKey)
QM_REGISTER_SCRIPT_ACTION(holdKey, ValidateKey, RunHoldKey)
QM_REGISTER_SCRIPT_ACTION(releaseKey, ValidateKey, RunReleaseKey)

}  // namespace qm::engine
