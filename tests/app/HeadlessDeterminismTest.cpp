// A headless run is a pure function of its command line: the same level, script, length and
// seed give the same state dump, byte for byte, whatever the data folder is called; another
// seed plays differently.
#include <fmt/core.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

TEST(HeadlessDeterminismTest, TwentySecondsOfLevelOneWithSeedSevenDumpTheSameBytesTwice) {
  TempFolder folder;
  std::string dumps[2];
  std::string summaries[2];
  for (int run = 0; run < 2; ++run) {
    const auto dump = folder / ("dump" + std::to_string(run) + ".json");
    const ProcessResult result = RunQuellmark(
        {"--headless", "--level", "1", "--seconds", "20", "--seed", "7", "--data-dir",
         (folder / ("data" + std::to_string(run))).string(), "--dump-state", dump.string()},
        folder.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    dumps[run] = ReadFile(dump);
    summaries[run] = result.out;
  }
  ASSERT_FALSE(dumps[0].empty());
  EXPECT_NE(dumps[0].find("\"GamePlay\""), std::string::npos);
  EXPECT_TRUE(dumps[0] == dumps[1]) << "the two dumps differ";
  EXPECT_EQ(summaries[0], summaries[1]);
  EXPECT_NE(summaries[0].find("result=running level=1"), std::string::npos) << summaries[0];
}

}  // namespace
}  // namespace qm::app::testing

namespace qm::app::testing {
namespace {

namespace fs = std::filesystem;

// One run of a level as the tests play it: its script when it has one, else the level left to
// itself for twenty seconds.
struct LevelRun {
  std::string name;
  std::vector<std::string> args;
};

// The level's name in a test's name and its failures.
void PrintTo(const LevelRun& run, std::ostream* out) {
  *out << run.name;
}

std::vector<std::string> Played(std::vector<std::string> level, const std::string& script,
                                const std::string& seconds) {
  level.insert(level.end(), {"--seconds", seconds});
  if (!script.empty())
    level.insert(level.end(), {"--script", std::string(QM_TEST_DATA_DIR) + "/app/" + script});
  return level;
}

// Every campaign level the gameplay scene has, and the zombie arena.
std::vector<LevelRun> EveryLevelRun() {
  const std::map<int, std::pair<std::string, std::string>> scripts = {
      {8, {"gate-level-played.jsonl", "16"}},
      {10, {"depot-level-played.jsonl", "42"}},
      {11, {"yard-level-played.jsonl", "62"}}};
  const nlohmann::json scene =
      nlohmann::json::parse(ReadFile(fs::path(QM_SOURCE_ASSETS_DIR) / "scenes/GamePlay.json"));
  std::vector<LevelRun> runs;
  for (const nlohmann::json& root : scene["objects"])
    for (const nlohmann::json& component : root.value("components", nlohmann::json::array()))
      if (component["type"] == "GameController") {
        const nlohmann::json& levels = component["fields"]["levels"];
        for (std::size_t i = 0; i < levels.size(); ++i) {
          if (levels[i].is_null()) continue;  // a slot not built yet
          const int level = static_cast<int>(i) + 1;
          const auto script = scripts.find(level);
          runs.push_back({"Level" + std::to_string(level),
                          Played({"--level", std::to_string(level)},
                                 script == scripts.end() ? "" : script->second.first,
                                 script == scripts.end() ? "20" : script->second.second)});
        }
      }
  runs.push_back({"ZombieArena1", Played({"--mode", "Zombies", "--level", "1"},
                                         "zombie-arena-played.jsonl", "41")});
  return runs;
}

class LevelDumps : public ::testing::Test {
 protected:
  TempFolder folder;
  int runs = 0;

  std::string Dump(const LevelRun& level, const std::string& seed) {
    const std::string name = std::to_string(runs++);
    const fs::path dump = folder / (name + ".json");
    std::vector<std::string> args = {
        "--headless",   "--seed",     seed, "--data-dir", (folder / name).string(),
        "--dump-state", dump.string()};
    args.insert(args.end(), level.args.begin(), level.args.end());
    const ProcessResult result = RunQuellmark(args, folder.path());
    EXPECT_EQ(result.exitCode, 0) << result.err;
    return ReadFile(dump);
  }
};

// FNV-1a over the bytes, as 16 hex digits.
std::string Hash(const std::string& bytes) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char byte : bytes)
    hash = (hash ^ byte) * 0x100000001b3ull;
  return fmt::format("{:016x}", hash);
}

TEST(LevelDumpsTest, EveryLevelAndTheArenaArePlayed) {
  EXPECT_GT(EveryLevelRun().size(), 2u);
}

// One test per level, so the runner plays the levels side by side: under the sanitizers one test
// playing them all in turn would take minutes on its own.
class EachLevelDumps : public LevelDumps, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(EachLevelDumps, PlayedTwiceWithOneSeedTheyAreTheSameBytes) {
  const std::string first = Dump(GetParam(), "7");
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == Dump(GetParam(), "7")) << "the two dumps differ";
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevelDumps, ::testing::ValuesIn(EveryLevelRun()),
                         [](const auto& info) { return info.param.name; });

// The scripted levels and the arena draw from the random source (spread, spawns, gifts): another
// seed plays them differently.
std::vector<LevelRun> ScriptedLevelRuns() {
  std::vector<LevelRun> scripted;
  for (const LevelRun& level : EveryLevelRun())
    if (std::find(level.args.begin(), level.args.end(), "--script") != level.args.end())
      scripted.push_back(level);
  return scripted;
}

class EachScriptedLevelDumps : public LevelDumps, public ::testing::WithParamInterface<LevelRun> {};

TEST_P(EachScriptedLevelDumps, AnotherSeedPlaysItDifferently) {
  EXPECT_FALSE(Dump(GetParam(), "7") == Dump(GetParam(), "8"));
}

INSTANTIATE_TEST_SUITE_P(Levels, EachScriptedLevelDumps, ::testing::ValuesIn(ScriptedLevelRuns()),
                         [](const auto& info) { return info.param.name; });

// The whole state after the yard level's script and after the arena's first wave, as bytes. A
// change in what the game does shows here first: when the change is meant, the failure gives
// the new hash to put in.
TEST_F(LevelDumps, TheYardLevelAndTheArenasFirstWaveEndInTheStateTheyAlwaysHave) {
  const std::map<std::string, std::string> expected = {{"Level11", "9a5f29c931da6610"},
                                                       {"ZombieArena1", "7daf5a2aa9aada49"}};
  for (const LevelRun& level : EveryLevelRun()) {
    const auto hash = expected.find(level.name);
    if (hash == expected.end()) continue;
    EXPECT_EQ(Hash(Dump(level, "7")), hash->second)
        << level.name << ": the state at the end changed; if that is meant, the new hash goes here";
  }
}

}  // namespace
}  // namespace qm::app::testing
