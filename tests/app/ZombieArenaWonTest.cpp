// The zombie arena played to its end, as CI plays it: the committed script (recorded by
// scripts/arena-aim-driver.py) takes every zombie of the five waves and both bosses on the HUD's
// fire button and look drags and wins the arena, whose completion screen reports the mission
// completed once; a player who only stands where the arena starts him is killed by the first
// wave.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

// The ordinary zombies of the five waves (3, 5, 7, 8 and 10) and the bosses of waves 3 and 5.
constexpr int ZOMBIES_OF_THE_WAVES = 33;
constexpr int BOSSES = 2;

int Count(const std::string& text, const std::string& line) {
  int count = 0;
  for (std::size_t at = text.find(line); at != std::string::npos; at = text.find(line, at + 1))
    ++count;
  return count;
}

int CountOf(const json& events, const std::string& event) {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

struct ArenaRun {
  ProcessResult result;
  json dump;
};

// The arena of level 1 with the debug log on (it names each death the waves count); a scripted
// run without --seconds lasts until the script's last action.
ArenaRun PlayTheArena(const TempFolder& folder, std::vector<std::string> extra) {
  const std::string dump = (folder / "dump.json").string();
  std::vector<std::string> args = {"--headless",
                                   "--mode",
                                   "Zombies",
                                   "--level",
                                   "1",
                                   "--verbose",
                                   "--data-dir",
                                   (folder / "data").string(),
                                   "--dump-state",
                                   dump};
  args.insert(args.end(), extra.begin(), extra.end());
  ArenaRun run{RunQuellmark(args, folder.path()), {}};
  run.dump = json::parse(ReadFile(dump), nullptr, false);
  return run;
}

TEST(ZombieArenaWonTest, TheCommittedScriptTakesEveryWaveAndBothBossesAndCompletesTheArena) {
  TempFolder folder;
  const ArenaRun run = PlayTheArena(
      folder, {"--script", std::string(QM_TEST_DATA_DIR) + "/app/zombie-arena-won.jsonl"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.out.find("result=mission_complete"), std::string::npos) << run.result.out;
  EXPECT_EQ(Count(run.result.err, "death reported: Zombie"), ZOMBIES_OF_THE_WAVES);
  EXPECT_EQ(Count(run.result.err, "death reported: Boss"), BOSSES);
  ASSERT_FALSE(run.dump.is_discarded());
  const json& analytics = run.dump["services"]["analytics"];
  EXPECT_EQ(CountOf(analytics, "begin zombie_lv_1"), 1) << analytics;
  EXPECT_EQ(CountOf(analytics, "completed zombie_lv_1"), 1) << analytics;
  EXPECT_EQ(CountOf(analytics, "failed zombie_lv_1 none"), 0) << analytics;
}

TEST(ZombieArenaWonTest, APlayerStandingStillWhereTheArenaStartsIsKilledByTheFirstWave) {
  TempFolder folder;
  const ArenaRun run = PlayTheArena(folder, {"--seconds", "120"});
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.out.find("result=game_over"), std::string::npos) << run.result.out;
  EXPECT_EQ(Count(run.result.err, "death reported:"), 0);
  ASSERT_FALSE(run.dump.is_discarded());
  EXPECT_EQ(FieldsOf(run.dump, "ZombieWaves", "ZombieWaveController")["currentWaveIndex"], 0);
  const json& analytics = run.dump["services"]["analytics"];
  EXPECT_EQ(CountOf(analytics, "failed zombie_lv_1 none"), 1) << analytics;
  EXPECT_EQ(CountOf(analytics, "completed zombie_lv_1"), 0) << analytics;
}

}  // namespace
}  // namespace qm::app::testing
