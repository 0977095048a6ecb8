// Where the player's data folder is found, and making it.
#include "engine/prefs/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "engine/base/Log.h"

namespace qm::engine {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope, then puts the old value back.
class ScopedEnvironment {
 public:
  // The old value is copied into a string before Apply runs, because setenv may invalidate the
  // pointer that getenv returned. The name is kept as a bare pointer and must outlive the object,
  // as the literals used here do.
  ScopedEnvironment(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    Apply(value);
  }
  // An empty optional unsets the variable again, so "was not set" and "was set to an empty string"
  // are both restored exactly.
  ~ScopedEnvironment() { Apply(old_); }
  // A copy would put the old value back a second time, at the end of its own scope.
  ScopedEnvironment(const ScopedEnvironment&) = delete;
  ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

 private:
  void Apply(const std::optional<std::string>& value) {
    if (value) {
      // The final 1 lets setenv overwrite a value that is already there.
      setenv(name_, value->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  const char* name_;
  std::optional<std::string> old_;
};

// An empty expected path means that no folder was found, and the test then also wants the log line
// that says so.
struct FolderCase {
  const char* name;
  std::string overrideDir;
  std::optional<std::string> xdgDataHome;  // nullopt: unset
  std::optional<std::string> home;
  std::string expected;
};

TEST(DataDirectoryTest, TheFolderComesFromTheFlagThenXdgDataHomeThenHome) {
  // The application name is appended to the environment's folders but not to the flag's: "/xdg"
  // becomes "/xdg/quellmark", while "/games/data" stays as it is.
  const FolderCase cases[] = {
      {"the flag wins", "/games/data", "/xdg", "/home/ada", "/games/data"},
      {"a relative flag is kept as given", "saves", "/xdg", "/home/ada", "saves"},
      {"XDG_DATA_HOME next", "", "/xdg", "/home/ada", "/xdg/quellmark"},
      {"an empty XDG_DATA_HOME is ignored", "", "", "/home/ada",
       "/home/ada/.local/share/quellmark"},
      {"an unset XDG_DATA_HOME is ignored", "", std::nullopt, "/home/ada",
       "/home/ada/.local/share/quellmark"},
      {"a relative XDG_DATA_HOME is ignored", "", "relative/data", "/home/ada",
       "/home/ada/.local/share/quellmark"},
      {"nothing set gives no folder", "", std::nullopt, std::nullopt, ""},
  };
  for (const FolderCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnvironment xdg("XDG_DATA_HOME", c.xdgDataHome);
    ScopedEnvironment home("HOME", c.home);
    LogRecorder recorder;
    EXPECT_EQ(ResolveDataDirectory(c.overrideDir, "quellmark"), fs::path(c.expected));
    EXPECT_EQ(recorder.Contains("No data folder", "prefs"), c.expected.empty());
  }
}

TEST(DataDirectoryTest, EnsureDirectoryMakesMissingParentsAndAcceptsAnExistingFolder) {
  test::TempFolder folder;
  const fs::path nested = folder / "a" / "b" / "quellmark";
  EXPECT_TRUE(EnsureDirectory(nested));
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_TRUE(EnsureDirectory(nested));
}

TEST(DataDirectoryTest, EnsureDirectoryReportsAFileInTheWay) {
  test::TempFolder folder;
  // The temporary stream closes at the end of the statement, so the file is on disk before the
  // loop.
  std::ofstream(folder / "quellmark") << "a file";
  // The file blocks the path twice: once as the folder itself, once as a parent of it.
  for (const fs::path& blocked : {folder / "quellmark", folder / "quellmark" / "inner"}) {
    SCOPED_TRACE(blocked.string());
    LogRecorder recorder;
    EXPECT_FALSE(EnsureDirectory(blocked));
    EXPECT_TRUE(recorder.Contains("Cannot create the data folder " + blocked.string(), "prefs"));
  }
}

}  // namespace
}  // namespace qm::engine
