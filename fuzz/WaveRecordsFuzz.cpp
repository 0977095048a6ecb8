// The zombie arena's wave records: the input is the fields of the scene's wave controller
// (waves, profiles, templates, spawners), put in the shipped zombie scene; the arena is started
// as the main menu starts it and played for twelve seconds, through the first spawns.
#include "engine/core/Engine.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"
#include "session/GameStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nlohmann::json;
  qm::fuzz::SilenceLog();
  const json fields = qm::fuzz::ParseInput(data, size);
  if (!fields.is_object()) return 0;
  json scene = qm::fuzz::ShippedScene("GamePlayZombies");
  json* waves = qm::fuzz::FirstComponent(scene, "ZombieWaveController");
  if (!waves) std::abort();  // the shipped arena has its waves
  (*waves)["fields"] = fields;
  const auto& assets = qm::fuzz::AssetsWithOwn("scenes");
  const std::string text = scene.dump();
  qm::fuzz::WriteInput("assets-scenes/scenes/GamePlayZombies.json",
                       reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  qm::fuzz::PlayGame(
      assets, [](qm::engine::Engine& engine) { return qm::game::StartZombieLevel(engine, 1); },
      12 * 60);
  return 0;
}
