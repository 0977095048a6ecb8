// The buttons' bindings in scene files: which component's method a click calls, on which
// object, with which argument. The input is a button's "onClick" list, put on the first bound
// button of the zombie arena's HUD; the arena starts and the button is clicked, so each named
// method is looked up and called with what the file gives it.
#include "engine/core/Engine.h"
#include "engine/ui/UiButton.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/GameFuzz.h"
#include "session/GameStart.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nlohmann::json;
  qm::fuzz::SilenceLog();
  const json bindings = qm::fuzz::ParseInput(data, size);
  if (!bindings.is_array()) return 0;
  json scene = qm::fuzz::ShippedScene("GamePlayZombies");
  json* button = qm::fuzz::FirstComponent(scene, "UiButton");
  if (!button) std::abort();  // the shipped HUD has buttons
  (*button)["fields"]["onClick"] = bindings;
  const auto& assets = qm::fuzz::AssetsWithOwn("scenes");
  const std::string text = scene.dump();
  qm::fuzz::WriteInput("assets-scenes/scenes/GamePlayZombies.json",
                       reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  qm::fuzz::PlayGame(
      assets, [](qm::engine::Engine& engine) { return qm::game::StartZombieLevel(engine, 1); }, 2,
      /*clickButtons=*/true);
  return 0;
}
