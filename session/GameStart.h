#pragma once
// Starting a session the way the game does, for the executable's --level option and for
// tests: the start-up scene's persistent objects come up first (GamePrefs writes the first-run
// defaults when it starts), then the mode and level are set as the main menu sets them, and the
// gameplay scene is loaded.
#include <string>
#include <string_view>
#include <vector>

#include "common/GameCommon.h"

namespace qm::game {

// The scene that carries the persistent objects (GamePrefs first).
inline constexpr std::string_view STARTUP_SCENE = "Startup";
inline constexpr std::string_view CAMPAIGN_SCENE = "GamePlay";
inline constexpr std::string_view ZOMBIE_MODE_SCENE = "GamePlayZombies";

// Loads the start-up scene unless a GamePrefs is already alive, and runs one frame if it has
// not started yet. False (with a log line) when the scene cannot be loaded.
bool StartPersistentObjects(Engine& engine);

// Whether the start a player asks for (a mode, and a level of the campaign) can be played,
// checked before anything starts: empty when it can, else one line saying why (a scene of the
// start that does not build is one). Campaign level
// N needs a level root in slot N of the gameplay scene's level list (an empty slot is a level
// not built yet); mode "Zombies" level N needs the arena "Arenas/ArenaN" of the zombie scene. It
// reads the scene without showing it, so an engine without a data folder serves and nothing is
// written.
std::string StartProblem(Engine& engine, std::string_view mode, int level);
// The numbers of the campaign levels that have a root in the gameplay scene's list, in order;
// none, with the line a load would log in `error`, when the scene cannot be read.
std::vector<int> CampaignLevels(Engine& engine, std::string& error);

// Campaign level `level` (1-based): persistent objects, "gameMode" = "Campaign", the current
// level and the failed-in-a-row count as the main menu leaves them, the mission-begin report,
// then the gameplay scene. Call it between frames. False (with a log line) when a scene
// cannot be loaded or the level number is below 1.
bool StartCampaignLevel(Engine& engine, int level);

// Zombie arena `level` (1-based), as the main menu's zombie mode starts it: persistent
// objects, "gameMode" = "Zombies", the current level, the mission-begin report, then the zombie
// scene. False (with one error line) when the scene cannot be loaded or has no arena `level`
// (the object "Arenas/ArenaN").
bool StartZombieLevel(Engine& engine, int level);

}  // namespace qm::game
