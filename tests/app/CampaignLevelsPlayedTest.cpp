// The campaign levels kept as templates (assets/templates/levels, written with their scripts by
// scripts/make-levels.py) played as CI plays them: each committed script wins its level through
// the HUD's buttons and look drags, and a player who only taps the briefing's start button and
// then stands still is killed by the level's enemies.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

struct PlayedLevel {
  int level;
  int kills;  // every enemy of the level
};

// Levels whose enemies wait to be found: level 7's guards keep their backs to the entrance
// until shot.
const std::set<int> ENEMIES_WAIT = {7};

// clang-format off
const std::vector<PlayedLevel> LEVELS = {
    {2, 4},
    {3, 3},
    {4, 5},
    {5, 5},
    {6, 4},
    {7, 3},
    {8, 0},  // two terminals, no enemies
    {14, 5},
    {15, 6},
    {16, 4},
    {17, 4},  // the blast takes the guards
    {18, 2},
    {19, 5},
    {20, 6},
};
// clang-format on

std::string ScriptOf(int level) {
  return std::string(QM_TEST_DATA_DIR) + "/app/levels/level" + std::to_string(level) + "-won.jsonl";
}

class CampaignLevelPlayedTest : public ::testing::TestWithParam<PlayedLevel> {};

TEST_P(CampaignLevelPlayedTest, ItsCommittedScriptWinsTheLevelOnTheHud) {
  const PlayedLevel& played = GetParam();
  TempFolder folder;
  // Without --seconds the run lasts until the script's last action.
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", std::to_string(played.level), "--script",
                    ScriptOf(played.level), "--data-dir", (folder / "data").string()},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=mission_complete"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=" + std::to_string(played.kills) + " "), std::string::npos)
      << result.out;
}

TEST_P(CampaignLevelPlayedTest, APlayerStandingStillAtTheStartIsKilled) {
  const PlayedLevel& played = GetParam();
  if (played.kills == 0) GTEST_SKIP() << "a level without enemies";
  if (ENEMIES_WAIT.contains(played.level)) GTEST_SKIP() << "its enemies wait to be found";
  TempFolder folder;
  const std::string script = std::string(QM_TEST_DATA_DIR) + "/app/start-button.jsonl";
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", std::to_string(played.level), "--seconds", "180",
                    "--script", script, "--data-dir", (folder / "data").string()},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=game_over"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=0 "), std::string::npos) << result.out;
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignLevelPlayedTest, ::testing::ValuesIn(LEVELS),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace qm::app::testing
