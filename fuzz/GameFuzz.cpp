/*
 * Keeps parsed shipped scenes for the life of the process, finds the place in a scene where an
 * input goes, and runs a fresh engine over an assets folder. The cached scenes are const, so a
 * caller edits its own copy through the pointers found here. Those pointers lead into the caller's
 * JSON and last only while the arrays and objects around them stay unchanged.
 */
#include "fuzz/GameFuzz.h"

#include <map>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiButton.h"
#include "fuzz/FuzzSupport.h"

namespace qm::fuzz {
using nlohmann::json;

namespace {

// An object's own components are searched before its children, so a parent's match wins over a
// deeper one.
json* FirstIn(json& objects, std::string_view type) {
  if (!objects.is_array()) return nullptr;
  for (json& object : objects) {
    if (!object.is_object()) continue;
    if (auto components = object.find("components");
        components != object.end() && components->is_array())
      for (json& component : *components)
        if (component.is_object() && component.value("type", "") == type) return &component;
    if (auto children = object.find("children"); children != object.end())
      if (json* found = FirstIn(*children, type)) return found;
  }
  return nullptr;
}

}  // namespace

const json& ShippedScene(std::string_view name) {
  // Map nodes do not move, so a returned reference stays valid when later scenes are added.
  static std::map<std::string, json, std::less<>> scenes;
  auto it = scenes.find(name);
  if (it == scenes.end()) {
    json scene;
    std::string error;
    const auto file = ShippedAssets() / "scenes" / (std::string(name) + ".json");
    if (!engine::ReadJsonFile(file, scene, error)) std::abort();  // the corpus needs it
    it = scenes.emplace(std::string(name), std::move(scene)).first;
  }
  return it->second;
}

json* ObjectAt(json& scene, std::string_view path) {
  json* list = &scene["objects"];
  json* found = nullptr;
  std::size_t start = 0;
  // "Levels/Level2" has 13 characters: start goes 0, 7, 14, and 14 is past the end, so the walk
  // stops there.
  while (start <= path.size()) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string_view name = path.substr(start, slash - start);
    found = nullptr;
    if (!list->is_array()) return nullptr;
    // There is no early exit, so among siblings with the same name the last one is taken.
    for (json& entry : *list)
      if (entry.is_object() && entry.value("name", "") == name) found = &entry;
    if (!found) return nullptr;
    start = slash + 1;
    if (start > path.size()) break;
    // A missing "children" is added here as null, which the array check then answers with a null
    // result.
    list = &(*found)["children"];
  }
  return found;
}

json* FirstComponent(json& scene, std::string_view type) {
  return FirstIn(scene["objects"], type);
}

json ParseInput(const std::uint8_t* data, std::size_t size) {
  return json::parse(data, data + size, nullptr, /*allow_exceptions=*/false);
}

void PlayGame(const std::filesystem::path& assets,
              const std::function<bool(engine::Engine&)>& start, int frames, bool clickButtons) {
  engine::EngineConfig config;
  config.assetsDir = assets;
  config.productName = "quellmark";
  engine::Engine engine(config);
  if (!start(engine)) return;
  engine.StepFrames(frames);
  if (!clickButtons) return;
  // A click may load another scene or destroy other buttons: the references tell which are left.
  std::vector<engine::Ref<engine::UiButton>> buttons;
  for (engine::UiButton* button : engine.FindAll<engine::UiButton>())
    buttons.emplace_back(button);
  for (const engine::Ref<engine::UiButton>& button : buttons) {
    if (!button || !button->activeAndEnabled()) continue;
    button->Click();
    engine.StepFrame();
  }
}

}  // namespace qm::fuzz
