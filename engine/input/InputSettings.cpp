/*
 * Turns the input settings JSON into axis and button settings, refusing the whole file at the
 * first mistake. Load checks the top-level fields, then ReadList walks each list and hands its
 * entries to ReadAxis or ReadButton, which read single fields through ReadKeys and ReadNumber. A
 * false return means the error string is filled, and the callers put their own context in front of
 * it. Optional fields that are absent keep the defaults of the setting structs.
 */
#include "engine/input/InputSettings.h"

#include "engine/core/JsonFile.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace qm::engine {
namespace {

using nlohmann::json;

// Appends as it goes, so after a failure out may hold the keys before the bad one; Load then drops
// everything read. The name "None" is refused like a misspelt one, because KeyFromName gives
// Key::None for both.
bool ReadKeys(const json& entry, const char* field, std::vector<Key>& out, std::string& error) {
  if (!entry.contains(field)) return true;
  const json& list = entry[field];
  if (!list.is_array()) {
    error = fmt::format("'{}' must be a list of key names", field);
    return false;
  }
  for (const json& item : list) {
    const Key key = item.is_string() ? KeyFromName(item.get<std::string>()) : Key::None;
    if (key == Key::None) {
      error = fmt::format("unknown key {} in '{}'", item.dump(), field);
      return false;
    }
    out.push_back(key);
  }
  return true;
}

bool ReadNumber(const json& entry, const char* field, float& out, std::string& error) {
  if (!entry.contains(field)) return true;
  if (!ReadFloatNumber(entry[field], out)) {
    error = fmt::format("'{}' must be a number", field);
    return false;
  }
  return true;
}

bool ReadAxis(const json& entry, AxisSetting& axis, std::string& error) {
  static const char* const KNOWN[] = {"name",    "positive", "negative", "sensitivity",
                                      "gravity", "snap",     "mouse",    "scale"};
  for (const auto& [key, value] : entry.items()) {
    // key is a std::string, so this compares text, not pointers. A misspelt "sensitivty" fails
    // here instead of quietly leaving sensitivity at 0.
    if (std::find(std::begin(KNOWN), std::end(KNOWN), key) == std::end(KNOWN)) {
      error = fmt::format("unknown field '{}'", key);
      return false;
    }
  }
  if (!ReadKeys(entry, "positive", axis.positive, error) ||
      !ReadKeys(entry, "negative", axis.negative, error) ||
      !ReadNumber(entry, "sensitivity", axis.sensitivity, error) ||
      !ReadNumber(entry, "gravity", axis.gravity, error) ||
      !ReadNumber(entry, "scale", axis.scale, error))
    return false;
  if (entry.contains("snap")) {
    if (!entry["snap"].is_boolean()) {
      error = "'snap' must be true or false";
      return false;
    }
    axis.snap = entry["snap"].get<bool>();
  }
  if (entry.contains("mouse")) {
    const json& mouse = entry["mouse"];
    // A number or null equals neither literal, so it ends in the error branch as well.
    if (mouse == "x") {
      axis.mouseAxis = 0;
    } else if (mouse == "y") {
      axis.mouseAxis = 1;
    } else {
      error = "'mouse' must be \"x\" or \"y\"";
      return false;
    }
  }
  return true;
}

bool ReadButton(const json& entry, ButtonSetting& button, std::string& error) {
  for (const auto& [key, value] : entry.items()) {
    if (key != "name" && key != "keys" && key != "mouseButtons") {
      error = fmt::format("unknown field '{}'", key);
      return false;
    }
  }
  if (!ReadKeys(entry, "keys", button.keys, error)) return false;
  if (entry.contains("mouseButtons")) {
    const json& list = entry["mouseButtons"];
    if (!list.is_array()) {
      error = "'mouseButtons' must be a list of button numbers";
      return false;
    }
    for (const json& item : list) {
      int mouseButton = 0;
      // The upper limit goes with Input::MOUSE_BUTTONS, which is 5 and sizes the button state
      // array; change them together.
      if (!ReadWholeNumber(item, 0, 4, mouseButton)) {
        error = fmt::format("mouse button {} is not 0..4", item.dump());
        return false;
      }
      button.mouseButtons.push_back(mouseButton);
    }
  }
  return true;
}

template <class Setting, class Reader>
bool ReadList(const json& root, const char* field, std::vector<Setting>& out, Reader read,
              std::string& error) {
  // Must come before root[field]: on a const json, operator[] with a missing key is undefined
  // behaviour.
  if (!root.contains(field)) return true;
  if (!root[field].is_array()) {
    error = fmt::format("'{}' must be a list", field);
    return false;
  }
  for (const json& entry : root[field]) {
    if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
      error = fmt::format("every entry of '{}' needs a \"name\"", field);
      return false;
    }
    Setting setting;
    setting.name = entry["name"].get<std::string>();
    std::string why;
    if (!read(entry, setting, why)) {
      // Key "Foo" in button "Fire" gives: buttons 'Fire': unknown key "Foo" in 'keys'. Load then
      // adds the file path in front.
      error = fmt::format("{} '{}': {}", field, setting.name, why);
      return false;
    }
    out.push_back(std::move(setting));
  }
  return true;
}

}  // namespace

bool InputSettings::Load(const std::filesystem::path& file, std::string_view productName,
                         std::string& error) {
  const auto fail = [&](const std::string& why) {
    error = fmt::format("{}: {}", file.string(), why);
    return false;
  };
  json root;
  if (!ReadJsonFile(file, root, error, fmt::format("{}-input", productName))) return false;
  for (const auto& [key, value] : root.items()) {
    if (key != "format" && key != "version" && key != "axes" && key != "buttons")
      return fail(fmt::format("unknown field '{}'", key));
  }
  // Both lists are read into a local object that replaces *this only at the end, so a bad button
  // cannot leave new axes next to old buttons.
  InputSettings loaded;
  std::string why;
  if (!ReadList(root, "axes", loaded.axes, ReadAxis, why)) return fail(why);
  if (!ReadList(root, "buttons", loaded.buttons, ReadButton, why)) return fail(why);
  *this = std::move(loaded);
  return true;
}

const AxisSetting* InputSettings::FindAxis(std::string_view name) const {
  // The first match wins, so a later axis of the same name is not found. Case matters here, unlike
  // in key names. The pointer goes into axes and dangles once a successful Load replaces that
  // vector.
  for (const AxisSetting& axis : axes)
    if (axis.name == name) return &axis;
  return nullptr;
}

const ButtonSetting* InputSettings::FindButton(std::string_view name) const {
  for (const ButtonSetting& button : buttons)
    if (button.name == name) return &button;
  return nullptr;
}

}  // namespace qm::engine
