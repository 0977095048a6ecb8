// The campaign's level data in the gameplay scene (assets/scenes/GamePlay.json): the input is
// one level root, put in the shipped scene in place of the level of the same name, and that
// level is started as the main menu starts it and played for two seconds.
#include <charconv>

#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"
#include "session/GameStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nlohmann::json;
  qm::fuzz::SilenceLog();
  const json level = qm::fuzz::ParseInput(data, size);
  if (!level.is_object() || !level.contains("name") || !level["name"].is_string()) return 0;
  const std::string name = level["name"];
  int number = 0;
  if (!name.starts_with("Level") ||
      std::from_chars(name.data() + 5, name.data() + name.size(), number).ptr !=
          name.data() + name.size())
    return 0;
  json scene = qm::fuzz::ShippedScene("GamePlay");
  json* slot = qm::fuzz::ObjectAt(scene, "Levels/" + name);
  if (!slot) return 0;
  *slot = level;
  const auto& assets = qm::fuzz::AssetsWithOwn("scenes");
  const std::string text = scene.dump();
  qm::fuzz::WriteInput("assets-scenes/scenes/GamePlay.json",
                       reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  qm::fuzz::PlayGame(
      assets,
      [number](qm::engine::Engine& engine) { return qm::game::StartCampaignLevel(engine, number); },
      120);
  return 0;
}
