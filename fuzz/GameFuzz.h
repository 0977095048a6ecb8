#pragma once
// What the targets over the game's own data share: the shipped scenes as JSON to put an input
// into, and a fresh engine with the game's components that starts and plays the game as a run
// would.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <string_view>

namespace qm::engine {
class Engine;
}

namespace qm::fuzz {

// A shipped scene file (assets/scenes/<name>.json), read once.
const nlohmann::json& ShippedScene(std::string_view name);
// The object at a path of names ("Levels/Level2") of a scene, or null.
nlohmann::json* ObjectAt(nlohmann::json& scene, std::string_view path);
// The first component of that type in the scene, depth first in file order, or null.
nlohmann::json* FirstComponent(nlohmann::json& scene, std::string_view type);
// The input as JSON: nothing (discarded) for text that is not JSON.
nlohmann::json ParseInput(const std::uint8_t* data, std::size_t size);

// A fresh engine over `assets` (preferences in memory, seed 1) with the game's components;
// `start` sets it going (false: nothing to play), then `frames` frames run. With clickButtons
// every shown button is clicked once, a frame after each, as a player tapping through would.
void PlayGame(const std::filesystem::path& assets,
              const std::function<bool(engine::Engine&)>& start, int frames,
              bool clickButtons = false);

}  // namespace qm::fuzz
