/*
 * Picks the folder for the player's data from the override, then the environment, and creates it
 * on request. ResolveDataDirectory only builds a path and does not touch the disk, so the folder
 * may not exist until EnsureDirectory is called with it.
 */
#include "engine/prefs/DataDirectory.h"

#include <cstdlib>
#include <system_error>

#include "engine/base/Log.h"

namespace qm::engine {
namespace {

constexpr std::string_view LOG_CATEGORY = "prefs";

// An environment variable's value, empty when it is unset.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::filesystem::path ResolveDataDirectory(const std::string& overrideDir,
                                           std::string_view productName) {
  if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
  const std::filesystem::path xdgDataHome = Environment("XDG_DATA_HOME");
  // An unset variable gives an empty path, which is not absolute, so unset and relative values
  // fall through to HOME alike.
  if (xdgDataHome.is_absolute()) return xdgDataHome / productName;
  const std::filesystem::path home = Environment("HOME");
  if (!home.empty()) return home / ".local" / "share" / productName;
  Log::Warning(LOG_CATEGORY,
               "No data folder: neither XDG_DATA_HOME nor HOME is set; preferences will not be "
               "kept after the game ends");
  return {};
}

bool EnsureDirectory(const std::filesystem::path& directory) {
  std::error_code error;
  if (std::filesystem::is_directory(directory, error)) return true;
  std::filesystem::create_directories(directory, error);
  if (!error && std::filesystem::is_directory(directory, error)) return true;
  // No error but still no directory: this gives the log line a reason to print.
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  Log::Error(LOG_CATEGORY, "Cannot create the data folder {}: {}", directory.string(),
             error.message());
  return false;
}

}  // namespace qm::engine
