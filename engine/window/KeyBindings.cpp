/*
 * Keeps the table of which key or mouse button drives which control, and reads and writes it as
 * JSON. LoadOrCreate is the entry point: it starts from Defaults, writes them when there is no
 * file, and otherwise lets Load replace them. Load builds a separate table and swaps it in only
 * when the whole file is valid, so a bad file changes nothing. Key and mouse bindings share one
 * list, in which Key::None marks a mouse entry, and the lookups and Write depend on that mark. The
 * lookups return pointers into these lists, which stay valid only until the lists change.
 */
#include "engine/window/KeyBindings.h"

#include <fmt/core.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/core/JsonFile.h"

namespace qm::engine {
namespace {

using nlohmann::json;

// Load and Write both take the tag from here, so a file that Write made carries the tag Load
// expects. A product named "demo" gives "demo-bindings".
std::string FormatTag(std::string_view productName) {
  return fmt::format("{}-bindings", productName);
}

constexpr float MAX_LOOK_SCALE = 100;  // look-pad pixels per pixel of mouse motion

bool ReadKey(const json& value, Key& out, std::string& error, std::string_view where) {
  // The type is tested first because get<std::string>() throws on other types. KeyFromName answers
  // Key::None for an unknown name, so no file can bind Key::None, which is reserved for mouse
  // entries. On failure out is left as it was.
  if (!value.is_string() || KeyFromName(value.get<std::string>()) == Key::None) {
    error = fmt::format("{}: {} is not a key name", where, value.dump());
    return false;
  }
  out = KeyFromName(value.get<std::string>());
  return true;
}

// Accepts one name or a non-empty list, and appends to out, which must start empty for the size
// check below to work.
bool ReadControls(const json& value, std::vector<std::string>& out, std::string& error,
                  std::string_view where) {
  if (value.is_string()) {
    out.push_back(value.get<std::string>());
    return true;
  }
  if (value.is_array() && !value.empty()) {
    for (const json& item : value) {
      if (!item.is_string()) break;
      out.push_back(item.get<std::string>());
    }
    // The loop stops at the first item that is not a string, so the sizes differ exactly when
    // there was one: ["Fire", 3] yields 1 name out of 2 and is refused.
    if (out.size() == value.size()) return true;
  }
  error = fmt::format("{}: \"control\" must be a control name or a list of names", where);
  return false;
}

// Mirrors the two forms ReadControls takes: a single name is written as a plain string, so
// {"Reload"} becomes "Reload", and several become a list.
json ControlsJson(const std::vector<std::string>& controls) {
  if (controls.size() == 1) return controls.front();
  return controls;
}

}  // namespace

// Supplies only the control and debug lists; the movement keys, look scale and full-screen key
// come from the member initialisers. These defaults are written out on the first run and read by
// Load on the next, so they must pass its checks, including the one against debug actions on play
// keys.
KeyBindings KeyBindings::Defaults() {
  KeyBindings b;
  const auto key = [&](Key k, std::vector<std::string> controls) {
    b.controls.push_back({k, -1, std::move(controls)});
  };
  key(Key::R, {"Reload"});
  key(Key::Space, {"Jump"});
  key(Key::C, {"Crouch"});
  key(Key::F, {"Use"});
  // Order matters in a list of names: the second is tried only if the first finds no control.
  key(Key::Q, {"SwapWeapon", "Swap"});
  key(Key::G, {"Grenade"});
  key(Key::B, {"Flashbang"});
  key(Key::Escape, {"Pause"});
  key(Key::E, {"Unlock"});
  // Key::None with a button number makes these mouse bindings.
  b.controls.push_back({Key::None, 0, {"Fire", "Shoot"}});
  b.controls.push_back({Key::None, 1, {"Zoom", "Aim"}});
  b.debug.push_back({Key::F8, "DebugAlert"});
  return b;
}

bool KeyBindings::IsPlayKey(Key key) const {
  if (key == moveUp || key == moveDown || key == moveLeft || key == moveRight || key == fullscreen)
    return true;
  // Mouse bindings do not count here, because ForKey never matches Key::None.
  return ForKey(key) != nullptr;
}

const ControlBinding* KeyBindings::ForKey(Key key) const {
  for (const ControlBinding& binding : controls)
    if (binding.key == key && key != Key::None) return &binding;
  return nullptr;
}

const ControlBinding* KeyBindings::ForMouseButton(int button) const {
  for (const ControlBinding& binding : controls)
    if (binding.key == Key::None && binding.mouseButton == button) return &binding;
  return nullptr;
}

const DebugBinding* KeyBindings::DebugFor(Key key) const {
  for (const DebugBinding& binding : debug)
    if (binding.key == key) return &binding;
  return nullptr;
}

// Missing fields are not filled from Defaults. Without "move", "lookScale" or "fullscreen" the
// member initialisers stay, but without "keys", "mouse" or "debug" that list is empty. *this
// changes only at the end, after every check has passed.
bool KeyBindings::Load(const std::filesystem::path& file, std::string_view productName,
                       std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  };
  json root;
  // ReadJsonFile fills error itself, so its message does not go through fail.
  if (!ReadJsonFile(file, root, error, FormatTag(productName))) return false;
  KeyBindings loaded;
  std::string why;
  for (const auto& [field, value] : root.items()) {
    // The expected tag was already handed to ReadJsonFile.
    if (field == "format") continue;
    if (field == "version") {
      int version = 0;
      if (!ReadWholeNumber(value, 1, 1, version))
        return fail(
            fmt::format("\"version\" {} is not 1, the only one this game reads", value.dump()));
      continue;
    }
    if (field == "move") {
      if (!value.is_object()) return fail("\"move\" must be an object");
      for (const auto& [direction, name] : value.items()) {
        // Points into loaded, so ReadKey writes straight to the right member. A direction the file
        // leaves out keeps its initial key.
        Key* target = direction == "up"      ? &loaded.moveUp
                      : direction == "down"  ? &loaded.moveDown
                      : direction == "left"  ? &loaded.moveLeft
                      : direction == "right" ? &loaded.moveRight
                                             : nullptr;
        if (!target) return fail(fmt::format("move: unknown direction '{}'", direction));
        if (!ReadKey(name, *target, why, "move." + direction)) return fail(why);
      }
    } else if (field == "lookScale") {
      // Negative turns the look upside down; beyond the bounds one pixel of mouse spins the view.
      if (!ReadFloatNumber(value, loaded.lookScale) || std::abs(loaded.lookScale) > MAX_LOOK_SCALE)
        return fail(fmt::format("\"lookScale\" must be a number from {} to {}", -MAX_LOOK_SCALE,
                                MAX_LOOK_SCALE));
    } else if (field == "fullscreen") {
      if (!ReadKey(value, loaded.fullscreen, why, "fullscreen")) return fail(why);
    } else if (field == "keys" || field == "mouse") {
      // Both lists feed loaded.controls and differ only in how an entry names its trigger, by key
      // or by button.
      if (!value.is_array()) return fail(fmt::format("\"{}\" must be a list", field));
      for (const json& entry : value) {
        ControlBinding binding;
        const std::string where = fmt::format("{} entry {}", field, entry.dump());
        // The contains tests must come before indexing: operator[] on a const json object with a
        // missing key is undefined behaviour.
        if (!entry.is_object() || !entry.contains("control"))
          return fail(where + ": needs a \"control\"");
        if (field == "keys") {
          if (!entry.contains("key")) return fail(where + ": needs a \"key\"");
          if (!ReadKey(entry["key"], binding.key, why, where)) return fail(why);
        } else {
          // A missing button becomes a JSON null, which is no whole number, so absent and
          // out-of-range buttons share one message. binding.key stays Key::None, marking this as a
          // mouse entry.
          if (!ReadWholeNumber(entry.value("button", json()), 0, 4, binding.mouseButton))
            return fail(where + ": \"button\" must be a mouse button 0..4");
        }
        if (!ReadControls(entry["control"], binding.controls, why, where)) return fail(why);
        loaded.controls.push_back(std::move(binding));
      }
    } else if (field == "debug") {
      if (!value.is_array()) return fail("\"debug\" must be a list");
      for (const json& entry : value) {
        DebugBinding binding;
        const std::string where = fmt::format("debug entry {}", entry.dump());
        if (!entry.is_object() || !entry.contains("key") || !entry.contains("action") ||
            !entry["action"].is_string())
          return fail(where + ": needs a \"key\" and an \"action\"");
        if (!ReadKey(entry["key"], binding.key, why, where)) return fail(why);
        binding.action = entry["action"].get<std::string>();
        loaded.debug.push_back(std::move(binding));
      }
    } else {
      // Refusing unknown names turns a typo such as "lookscale" into a message instead of a
      // setting that silently has no effect.
      return fail(fmt::format("unknown field '{}'", field));
    }
  }
  // Debugging aids never take a key the game is played with.
  for (const DebugBinding& binding : loaded.debug) {
    // Checked after the loop because "debug" may be read before "keys" and "fullscreen", when the
    // play keys are not yet known. For example, a debug action on R is refused if "keys" binds R
    // to Reload.
    if (loaded.IsPlayKey(binding.key))
      return fail(fmt::format("debug action '{}' is on the play key {}", binding.action,
                              KeyName(binding.key)));
  }
  *this = std::move(loaded);
  return true;
}

bool KeyBindings::Write(const std::filesystem::path& file, std::string_view productName,
                        std::string& error) const {
  json root;
  root["format"] = FormatTag(productName);
  root["version"] = 1;
  root["move"] = {{"up", KeyName(moveUp)},
                  {"down", KeyName(moveDown)},
                  {"left", KeyName(moveLeft)},
                  {"right", KeyName(moveRight)}};
  root["lookScale"] = lookScale;
  // Explicit arrays make an empty list come out as [], whereas a default json value would be null,
  // which Load rejects as not a list.
  json keys = json::array(), mouse = json::array(), debugList = json::array();
  for (const ControlBinding& binding : controls) {
    // Splits the shared list back into the two lists of the file, keeping the order within each,
    // so the first-match rule survives a round trip.
    if (binding.key != Key::None) {
      keys.push_back({{"key", KeyName(binding.key)}, {"control", ControlsJson(binding.controls)}});
    } else {
      mouse.push_back(
          {{"button", binding.mouseButton}, {"control", ControlsJson(binding.controls)}});
    }
  }
  for (const DebugBinding& binding : debug)
    debugList.push_back({{"key", KeyName(binding.key)}, {"action", binding.action}});
  root["keys"] = keys;
  root["mouse"] = mouse;
  root["debug"] = debugList;
  root["fullscreen"] = KeyName(fullscreen);
  std::error_code ec;
  // The error code overload does not throw, and its result is not examined: if the folder cannot
  // be made, opening the file fails and is reported below.
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream out(file);
  out << root.dump(2) << "\n";
  // A file that did not open leaves the stream failed and the output above without effect, so this
  // one test covers the open too.
  if (!out) {
    error = fmt::format("{}: cannot be written", file.string());
    return false;
  }
  return true;
}

KeyBindings KeyBindings::LoadOrCreate(const std::filesystem::path& dataDir,
                                      std::string_view productName) {
  KeyBindings bindings = Defaults();
  if (dataDir.empty()) return bindings;
  const std::filesystem::path file = dataDir / FILE_NAME;
  std::error_code ec;
  std::string error;
  if (!std::filesystem::exists(file, ec)) {
    // A failed write costs only a warning; the game still runs on the defaults, and the next start
    // tries again.
    if (!bindings.Write(file, productName, error)) Log::Warning("input", "{}", error);
    return bindings;
  }
  if (!bindings.Load(file, productName, error)) {
    Log::Warning("input", "{}; using the default bindings", error);
    // One bad entry rejects the whole file, so the player never gets a mix of file and default
    // bindings.
    return Defaults();
  }
  return bindings;
}

}  // namespace qm::engine
