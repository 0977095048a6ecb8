#include "engine/core/StateDump.h"

#include <fmt/core.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/FieldJson.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/prefs/Preferences.h"

namespace qm::engine {

// Keys in the order written here ("path" first), so a dump reads well; parsers need no order.
using json = nlohmann::ordered_json;

namespace {

// A float as the shortest decimal that reads back as the same float ("0.1", not
// "0.10000000149011612"): poses in the dump stay readable and diffable.
double Shortest(float value) {
  const std::string text = fmt::format("{}", value);
  double result = value;
  std::from_chars(text.data(), text.data() + text.size(), result);
  return result;
}

json Vec3(glm::vec3 v) {
  return json::array({Shortest(v.x), Shortest(v.y), Shortest(v.z)});
}

json ObjectEntry(SceneObject& object) {
  json components = json::array();
  for (const auto& component : object.components()) {
    components.push_back({{"type", component->Type().name},
                          {"enabled", component->enabled()},
                          {"fields", json(ComponentFieldsToJson(*component))}});
  }
  const Scene* scene = object.scene();
  return {{"path", object.Path()},
          {"scene", scene ? scene->name : std::string()},
          {"selfShown", object.selfShown()},
          {"shownInScene", object.shownInScene()},
          {"tag", object.tag},
          {"layer", object.layer()},
          {"position", Vec3(object.transform().position())},
          {"rotation", Vec3(object.transform().eulerAngles())},
          {"components", std::move(components)}};
}

json PreferencesEntry(const Preferences& prefs) {
  json values = json::object();
  for (const PreferenceEntry& entry : prefs.Entries()) {
    switch (entry.type) {
      case PreferenceType::Int:
        values[entry.key] = entry.intValue;
        break;
      case PreferenceType::Float:
        values[entry.key] = Shortest(entry.floatValue);
        break;
      case PreferenceType::String:
        values[entry.key] = entry.stringValue;
        break;
    }
  }
  return values;
}

// The services that show something in dumps, by name.
json ServicesEntry(Engine& engine) {
  std::map<std::string, json> byName;
  engine.ForEachService([&](EngineService& service) {
    const std::string_view name = service.DumpName();
    if (!name.empty()) byName[std::string(name)] = json(service.DumpEntries());
  });
  json entry = json::object();
  for (auto& [name, entries] : byName)
    entry[name] = std::move(entries);
  return entry;
}

}  // namespace

std::string StateDump::ToText(Engine& engine) {
  // One line per top-level key and one per object: a dump reads and diffs line by line.
  const auto text = [](const json& value) {
    // Texts from scene files may hold invalid UTF-8; replace it rather than fail the dump.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
  };
  const Clock& clock = engine.clock();
  std::string out = "{\n";
  const auto field = [&](std::string_view key, const json& value) {
    out += fmt::format("  \"{}\": {},\n", key, text(value));
  };
  field("format", "quellmark-state");
  field("version", FORMAT_VERSION);
  field("scene", engine.scenes().activeName());
  field("time", clock.time());
  field("realTime", clock.realTime());
  field("frame", clock.frame());
  std::vector<std::string> objects;
  engine.ForEachObject([&](SceneObject& object) { objects.push_back(text(ObjectEntry(object))); },
                       /*includeInactive=*/true);
  out += "  \"objects\": [";
  for (std::size_t i = 0; i < objects.size(); ++i)
    out += fmt::format("{}\n    {}", i == 0 ? "" : ",", objects[i]);
  out += objects.empty() ? "],\n" : "\n  ],\n";
  field("services", ServicesEntry(engine));
  out += fmt::format("  \"preferences\": {}\n}}\n", text(PreferencesEntry(engine.prefs())));
  return out;
}

bool StateDump::Write(Engine& engine, const std::filesystem::path& file, std::string& error) {
  const std::string text = ToText(engine);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (!out) {
    error = fmt::format("{}: cannot write the state dump: {}", file.string(), std::strerror(errno));
    return false;
  }
  out << text;
  out.close();
  if (!out) {
    error = fmt::format("{}: writing the state dump failed", file.string());
    return false;
  }
  return true;
}

}  // namespace qm::engine
