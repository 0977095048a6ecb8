// `quellmark --headless --level N` starts a campaign level as the main menu would, and the
// summary line names the session.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using json = nlohmann::json;
using engine::test::TempFolder;
namespace fs = std::filesystem;

// The data folder is not there before the run, so the preferences read back are the ones a new
// store is given. The summary on standard output is checked for the session, and the dumped JSON
// for the stored values.
TEST(LevelRunTest, AFreshStoreStartsLevelOneWithItsFirstRunValuesAndASessionSummary) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--frames", "120", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("scene=GamePlay"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("result=running"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("level=1"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("dollars=300"), std::string::npos) << result.out;
  // With exceptions off, text that is not JSON gives a discarded value instead of a throw.
  // ReadFile returns an empty string for a file it cannot open, so a missing dump also ends at the
  // next assertion.
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["preferences"]["gameMode"], "Campaign");
  EXPECT_EQ(state["preferences"]["playerWeapon"], 6);
  // This setting is stored as text, not as a JSON boolean, so a comparison with true would fail.
  EXPECT_EQ(state["preferences"]["isManualShoot"], "YES");
}

TEST(LevelRunTest, ALevelGoesWithNeitherASceneNorASceneFile) {
  TempFolder folder;
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--scene", "Demo"}, folder.path());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.ErrLines().size(), 1u) << result.err;
}

TEST(LevelRunTest, TheZombieModeStartsItsArenaAndAnArenaItLacksIsOneLineAndExitTwo) {
  TempFolder folder;
  // One data folder serves the accepted arena run and the refused runs after it. It may already
  // hold a store by then, so the refusals are judged by exit code and error line, not by the
  // folder being absent.
  const std::string data = (folder / "data").string();
  const ProcessResult arena = RunQuellmark(
      {"--headless", "--mode", "Zombies", "--level", "1", "--frames", "60", "--data-dir", data},
      folder.path());
  ASSERT_EQ(arena.exitCode, 0) << arena.err;
  EXPECT_NE(arena.out.find("scene=GamePlayZombies"), std::string::npos) << arena.out;
  EXPECT_NE(arena.out.find("level=1"), std::string::npos) << arena.out;
  struct Case {
    std::vector<std::string> args;
    // Matched as a part of the line, so the rows about the mode itself need only the option's
    // name.
    std::string line;  // the one line holds this
  } cases[] = {
      {{"--mode", "Zombies", "--level", "2"}, "--level 2: the zombie mode has arena 1 only"},
      {{"--mode", "Zombies", "--level", "0"}, "--level 0: the zombie mode has arena 1 only"},
      {{"--mode", "Zombies", "--level", "99"}, "--level 99: the zombie mode has arena"},
      {{"--mode", "Zombies"}, "--mode"},
      {{"--mode", "Survival", "--level", "1"}, "--mode"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::vector<std::string> args{"--headless", "--frames", "10", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = RunQuellmark(args, folder.path());
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = result.ErrLines();
    // Must stop the test when it fails: the next check reads lines[0], which an empty error output
    // does not have.
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find(c.line), std::string::npos) << lines[0];
  }
}

// The campaign as the gameplay scene lists it: "1 to 7 and 10" style runs of the built levels,
// and the first slot not built yet (0 when every slot is built).
struct CampaignLevels {
  std::string runs;
  // Slots are numbered from 1, so 0 is free to mean that there is none.
  int firstUnbuilt = 0;
  // Counts every slot, built or not, so it is also the highest level number.
  int count = 0;
};

// Works out the expected wording from the scene data itself, so the range test follows the
// campaign when a level is built or a slot is added. Slots [a, b, null, d] give count 4,
// firstUnbuilt 3 and runs "1 to 2 and 4".
CampaignLevels ReadCampaignLevels() {
  const json scene = json::parse(ReadFile(fs::path(QM_SOURCE_ASSETS_DIR) / "scenes/GamePlay.json"));
  CampaignLevels campaign;
  std::vector<int> built;
  // Looks at the top-level objects only, not at their children. An object without components is
  // passed over through the empty default array.
  for (const json& root : scene["objects"])
    for (const json& component : root.value("components", json::array()))
      if (component["type"] == "GameController") {
        const json& levels = component["fields"]["levels"];
        campaign.count = static_cast<int>(levels.size());
        for (int i = 0; i < campaign.count; ++i) {
          // A null entry is a slot with no level yet. Only the first one is kept, while the built
          // ones are collected as level numbers, one more than their index.
          if (!levels[i].is_null())
            built.push_back(i + 1);
          else if (campaign.firstUnbuilt == 0)
            campaign.firstUnbuilt = i + 1;
        }
      }
  std::vector<std::string> runs;
  // Each pass takes one run of consecutive numbers and then jumps past it. For 1 to 7 and 10, the
  // first pass has i = 0 and stops with end = 6; the second starts at i = 7 and holds 10 alone.
  for (std::size_t i = 0; i < built.size();) {
    std::size_t end = i;
    while (end + 1 < built.size() && built[end + 1] == built[end] + 1)
      ++end;
    runs.push_back(end == i ? std::to_string(built[i])
                            : std::to_string(built[i]) + " to " + std::to_string(built[end]));
    i = end + 1;
  }
  // The first run gets no joiner, the last gets " and ", those between get a comma: "1 to 3, 5 and
  // 7". The test for the first comes before the test for the last, so a single run stays bare.
  for (std::size_t i = 0; i < runs.size(); ++i)
    campaign.runs += (i == 0 ? "" : i + 1 == runs.size() ? " and " : ", ") + runs[i];
  return campaign;
}

TEST(LevelRunTest, ALevelTheCampaignDoesNotHaveIsOneLineNamingTheRangeAndStartsNothing) {
  TempFolder folder;
  const fs::path data = folder / "data";
  const CampaignLevels campaign = ReadCampaignLevels();
  ASSERT_GT(campaign.count, 0);
  // Just below the range, just above it, and far outside. A slot inside the range that has no
  // level joins them below.
  std::vector<std::string> refused = {"0", std::to_string(campaign.count + 1), "99"};
  if (campaign.firstUnbuilt > 0) refused.push_back(std::to_string(campaign.firstUnbuilt));
  for (const std::string& level : refused) {
    SCOPED_TRACE(level);
    const ProcessResult result = RunQuellmark(
        {"--headless", "--level", level, "--frames", "10", "--data-dir", data.string()},
        folder.path());
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = result.ErrLines();
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(
        lines[0].find("--level " + level + ": the campaign has levels " + campaign.runs + " only"),
        std::string::npos)
        << lines[0];
    EXPECT_EQ(result.out, "");
    EXPECT_FALSE(fs::exists(data)) << "the player's data was touched";
  }
  // Has to come after the refusals: it is given the same data folder, which each of them expects
  // to be absent. It shows that the top of the range is included, and it needs the last slot to be
  // a built level.
  const ProcessResult last = RunQuellmark({"--headless", "--level", std::to_string(campaign.count),
                                           "--frames", "1", "--data-dir", data.string()},
                                          folder.path());
  EXPECT_EQ(last.exitCode, 0) << last.err;
}

TEST(LevelRunTest, BenchPrintsTheFrameTimesAndWhereTheyGoOrTheFrameTimesAlone) {
  struct Case {
    const char* flag;
    bool phases;  // the breakdown's figures follow the frame times
  };
  for (const Case& c : {Case{"--bench", true}, Case{"--bench-frames", false}}) {
    SCOPED_TRACE(c.flag);
    TempFolder folder;
    const ProcessResult result = RunQuellmark({"--headless", "--level", "1", "--frames", "30",
                                               c.flag, "--data-dir", (folder / "data").string()},
                                              folder.path());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The figures must open the output. The space after 30 keeps a count such as 300 from
    // matching.
    ASSERT_TRUE(result.out.starts_with("bench frames=30 ")) << result.out;
    for (const char* figure : {"median_ms=", "p99_ms=", "max_ms=", "mean_ms="})
      EXPECT_NE(result.out.find(figure), std::string::npos) << figure;
    // One comparison covers both flags: each share must be found with --bench and must be missing
    // with --bench-frames.
    for (const char* figure :
         {"physics_pct=", "navigation_pct=", "components_pct=", "drawing_pct="})
      EXPECT_EQ(result.out.find(figure) != std::string::npos, c.phases) << figure;
    // The leading newline requires the summary to start a line of its own after the figures.
    EXPECT_NE(result.out.find("\nsummary scene=GamePlay"), std::string::npos) << result.out;
  }
  // The two are different answers to one question: asking for both is a mistake.
  TempFolder folder;
  const ProcessResult both =
      RunQuellmark({"--headless", "--level", "1", "--frames", "1", "--bench", "--bench-frames",
                    "--data-dir", (folder / "data").string()},
                   folder.path());
  // Any failing exit code will do here; what matters is that the message names the option.
  EXPECT_NE(both.exitCode, 0);
  EXPECT_NE(both.err.find("--bench"), std::string::npos) << both.err;
}

}  // namespace
}  // namespace qm::app::testing
