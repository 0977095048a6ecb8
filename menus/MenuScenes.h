#pragma once
// The scene names the menus load, and the screen-shape test their layouts adapt to.
#include <string_view>

namespace qm::engine {
class Engine;
}

namespace qm::game {

inline constexpr std::string_view MAIN_MENU_SCENE = "MainMenu";
inline constexpr std::string_view ZOMBIES_SCENE = "GamePlayZombies";

// A landscape screen wider than about 2.16 : 1 (height / width below 0.46282265).
bool IsVeryWideScreen(engine::Engine& engine);

}  // namespace qm::game
