/*
 * Turns element paths and key names into calls on the Input service. UI calls resolve the element
 * to a screen point and take a free finger id. Input keeps the id of a pressed element under its
 * path, which is how a later ReleaseUi finds the finger; nothing is stored here.
 */
#include "engine/controls/InputInjection.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/UiRect.h"

namespace qm::engine {
namespace {

// Key::None doubles as "not found", so that is what key holds when this returns false.
bool KeyOf(std::string_view name, Key& key) {
  key = KeyFromName(name);
  if (key != Key::None) return true;
  Log::Debug("input", "no key named '{}'", name);
  return false;
}

}  // namespace

bool InputInjection::ElementCenter(Engine& engine, std::string_view path, glm::vec2& center) {
  SceneObject* object = engine.FindByPath(path);
  // The path wins; a bare object name is only the second try.
  if (!object) object = engine.FindByName(path);
  QM_FAIL_IF_V(!object, false, "input", "no UI element at '{}'", path);
  // Checked before Resolve, so on failure center keeps the caller's value.
  QM_FAIL_IF_V(!object->Get<UiRect>(), false, "input", "'{}' has no UiRect", path);
  center = UiRect::Resolve(*object).rect.center();
  return true;
}

bool InputInjection::TapUi(Engine& engine, std::string_view path, int* fingerId) {
  glm::vec2 center;
  if (!ElementCenter(engine, path, center)) return false;
  Input& input = engine.Service<Input>();
  const int id = input.FreeFingerId();
  input.FingerDown(id, center);
  input.FingerUp(id);
  // The id is reported although its release is already queued.
  if (fingerId) *fingerId = id;
  return true;
}

bool InputInjection::PressUi(Engine& engine, std::string_view path, int* fingerId) {
  glm::vec2 center;
  if (!ElementCenter(engine, path, center)) return false;
  Input& input = engine.Service<Input>();
  const int id = input.FreeFingerId();
  // The path is claimed before the finger goes down: a second press of the same path stops here
  // and leaves no finger down that ReleaseUi could not find.
  QM_FAIL_IF_V(!input.HoldNamedFinger(std::string(path), id), false, "input",
               "'{}' is already pressed", path);
  input.FingerDown(id, center);
  if (fingerId) *fingerId = id;
  return true;
}

bool InputInjection::ReleaseUi(Engine& engine, std::string_view path) {
  Input& input = engine.Service<Input>();
  // Looks up the path given to PressUi, not the element, so the finger can be lifted even if the
  // element has gone since.
  const int id = input.TakeNamedFinger(path);
  QM_FAIL_IF_V(id < 0, false, "input", "'{}' is not pressed", path);
  input.FingerUp(id);
  return true;
}

void InputInjection::FingerDown(Engine& engine, int fingerId, glm::vec2 position) {
  engine.Service<Input>().FingerDown(fingerId, position);
}
void InputInjection::FingerMove(Engine& engine, int fingerId, glm::vec2 position) {
  engine.Service<Input>().FingerMove(fingerId, position);
}
void InputInjection::FingerUp(Engine& engine, int fingerId) {
  engine.Service<Input>().FingerUp(fingerId);
}

void InputInjection::PushJoystick(Engine& engine, std::string_view name, glm::vec2 value) {
  // Returns nothing, so the caller is not told whether a joystick took the value.
  engine.Service<Input>().PushJoystick(std::string(name), value);
}

void InputInjection::PressKey(Engine& engine, Key key) {
  Input& input = engine.Service<Input>();
  input.KeyDown(key);
  input.KeyUp(key);
}
void InputInjection::HoldKey(Engine& engine, Key key) {
  engine.Service<Input>().KeyDown(key);
}
void InputInjection::ReleaseKey(Engine& engine, Key key) {
  engine.Service<Input>().KeyUp(key);
}

bool InputInjection::PressKey(Engine& engine, std::string_view keyName) {
  Key key;
  // An unknown name returns before Input is touched; the Key overload does the rest.
  if (!KeyOf(keyName, key)) return false;
  PressKey(engine, key);
  return true;
}
bool InputInjection::HoldKey(Engine& engine, std::string_view keyName) {
  Key key;
  if (!KeyOf(keyName, key)) return false;
  HoldKey(engine, key);
  return true;
}
bool InputInjection::ReleaseKey(Engine& engine, std::string_view keyName) {
  Key key;
  if (!KeyOf(keyName, key)) return false;
  ReleaseKey(engine, key);
  return true;
}

}  // namespace qm::engine
