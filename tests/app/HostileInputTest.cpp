// What a hostile but fair player or modder may hand the executable: devices, huge or endless
// files, deep nesting. Each is refused with one line and exit 2, and nothing is written.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
namespace fs = std::filesystem;

class HostileInputTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::filesystem::path dataDir() const { return folder / "data"; }

  ProcessResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--frames", "1", "--data-dir", dataDir().string()});
    return RunQuellmark(args, folder.path());
  }
};

struct Refusal {
  const char* name;
  std::vector<std::string> args;
  std::string expected;  // the one stderr line contains this
};

TEST_F(HostileInputTest, FilesThatAreNotSmallRegularFilesAreRefusedInOneLine) {
  // A sparse file just over the cap: no disk space, but a size a data file may not have.
  const std::filesystem::path huge = folder / "huge.json";
  WriteFile(huge, "");
  std::filesystem::resize_file(huge, (64u << 20) + 1);
  std::filesystem::create_directories(folder / "scripts.jsonl");
  const std::vector<Refusal> cases = {
      {"scene device", {"--scene-file", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {"script device", {"--script", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {"scene too big", {"--scene-file", huge.string()}, "more than the 67108864"},
      {"script too big", {"--script", huge.string()}, "more than the 67108864"},
      {"script folder", {"--script", (folder / "scripts.jsonl").string()}, "scripts.jsonl"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.name);
    const ProcessResult result = Run(c.args);
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find(c.expected), std::string::npos) << lines[0];
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(dataDir())) << "the player's data was touched";
  }
}

TEST_F(HostileInputTest, ASceneNestedTwentyFiveThousandDeepIsOneLineNotACrash) {
  std::string objects;
  for (int i = 0; i < 25000; ++i)
    objects += R"({"name": "N", "children": [)";
  objects += R"({"name": "Leaf"})";
  for (int i = 0; i < 25000; ++i)
    objects += "]}";
  WriteFile(folder / "deep.json",
            R"({"format": "quellmark-scene", "version": 1, "objects": [)" + objects + "]}");
  const ProcessResult result = Run({"--scene-file", (folder / "deep.json").string()});
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.err.substr(0, 2000);
  EXPECT_NE(result.err.find("deep.json"), std::string::npos);
  EXPECT_NE(result.err.find("nest deeper than 256 levels"), std::string::npos);
  // The line names the object, but not as a 25,000-part path.
  EXPECT_LT(result.err.size(), 2000u);
  EXPECT_FALSE(fs::exists(dataDir())) << "the player's data was touched";
}

TEST_F(HostileInputTest, AHugeNameInABrokenSceneMakesOneLineOfBoundedLength) {
  const std::string name(5'000'000, 'x');
  WriteFile(folder / "named.json", R"({"format": "quellmark-scene", "version": 1, "objects": [
      {"name": ")" + name + R"(", "colour": 1}]})");
  const ProcessResult result = Run({"--scene-file", (folder / "named.json").string()});
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_EQ(result.ErrLines().size(), 1u);
  EXPECT_LT(result.err.size(), 8192u);
  EXPECT_NE(result.err.find("named.json"), std::string::npos) << "the start names the file";
  EXPECT_NE(result.err.find("unknown key \"colour\""), std::string::npos) << "the end says why";
  EXPECT_FALSE(fs::exists(dataDir())) << "the player's data was touched";
}

// A modder's broken copy of one of the game's own scenes, reached by the start the player asks
// for: the scene is built before the data folder is opened, so the refusal is the load's one
// line and a first launch leaves no data folder behind.
TEST_F(HostileInputTest, AGameSceneThatDoesNotBuildIsOneLineAndNoDataFolderIsWritten) {
  struct Case {
    const char* scene;  // the file under assets/scenes/ given an unknown key
    std::vector<std::string> start;
  };
  const std::vector<Case> cases = {
      {"Startup.json", {}},
      {"Startup.json", {"--level", "1"}},
      {"GamePlay.json", {"--level", "1"}},
      {"GamePlayZombies.json", {"--level", "1", "--mode", "Zombies"}},
      {"MainMenu.json", {"--scene", "MainMenu"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.scene) + (c.start.empty() ? "" : " " + c.start[0]));
    const fs::path assets = folder / "assets";
    fs::remove_all(assets);
    fs::copy(QM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
    const fs::path file = assets / "scenes" / c.scene;
    nlohmann::json scene = nlohmann::json::parse(ReadFile(file));
    scene["objects"][0]["colour"] = 1;
    WriteFile(file, scene.dump());
    std::vector<std::string> args = {"--headless", "--frames", "1", "--data-dir",
                                     dataDir().string()};
    args.insert(args.end(), c.start.begin(), c.start.end());
    const ProcessResult result = RunQuellmark(args, folder.path(), assets);
    EXPECT_EQ(result.exitCode, 2);
    ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
    EXPECT_NE(result.err.find(c.scene), std::string::npos) << result.err;
    EXPECT_NE(result.err.find("unknown key \"colour\""), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(dataDir())) << "the player's data was touched";
  }
}

TEST_F(HostileInputTest, WithNoDisplayAndNoDriverAskedForTheWindowIsNotOpenedOffScreen) {
  // SDL would fall back to its off-screen driver: an invisible window running until killed.
  std::vector<std::pair<std::string, std::string>> saved;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER", "XDG_RUNTIME_DIR"}) {
    if (const char* value = std::getenv(name)) saved.emplace_back(name, value);
    unsetenv(name);
  }
  // A login session's runtime folder, with no display in it (else the Wayland library prints a
  // line of its own).
  setenv("XDG_RUNTIME_DIR", folder.path().c_str(), 1);
  const ProcessResult result =
      RunQuellmark({"--frames", "3", "--data-dir", dataDir().string()}, folder.path());
  unsetenv("XDG_RUNTIME_DIR");
  for (const auto& [name, value] : saved)
    setenv(name.c_str(), value.c_str(), 1);
  EXPECT_EQ(result.exitCode, 1) << result.err;
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
  EXPECT_NE(result.err.find("quellmark --headless"), std::string::npos) << result.err;
  EXPECT_EQ(result.out, "");
}

}  // namespace
}  // namespace qm::app::testing
