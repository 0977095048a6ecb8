#pragma once
// The scene names the menus load.
#include <string_view>

namespace qm::game {

inline constexpr std::string_view MAIN_MENU_SCENE = "MainMenu";
inline constexpr std::string_view ZOMBIES_SCENE = "GamePlayZombies";

}  // namespace qm::game
