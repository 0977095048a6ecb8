#pragma once
// Where the player's own data (preferences) lives. Game data shipped with the build is elsewhere
// (EngineConfig::assetsDir).
#include <filesystem>
#include <string>
#include <string_view>

namespace qm::engine {

// The preference store's file inside the data folder.
inline constexpr std::string_view PREFERENCES_FILE_NAME = "preferences.db";

// The data folder: overrideDir (the --data-dir flag) when it is not empty, else
// $XDG_DATA_HOME/<productName> when XDG_DATA_HOME is an absolute path, else
// $HOME/.local/share/<productName>. A relative XDG_DATA_HOME is ignored, as the XDG base
// directory rules ask. Empty (with one log line) when neither XDG_DATA_HOME nor HOME is usable.
std::filesystem::path ResolveDataDirectory(const std::string& overrideDir,
                                           std::string_view productName);

// Creates the folder and its parents if they are missing. False, with one log line naming the
// folder and the reason, when it cannot be created or a file is in the way.
bool EnsureDirectory(const std::filesystem::path& directory);

}  // namespace qm::engine
