// The campaign levels played as CI plays them: each committed script wins its level through the
// HUD's buttons and look drags, and a player who only taps the briefing's start button and then
// stands still is killed by the level's enemies, except where they wait to be found (below).
// The scripts of the levels kept as templates (assets/templates/levels) and of levels 7 and 8
// are written by scripts/make-levels.py; the levels with played tests of their own reuse those
// tests' scripts; level 1's was recorded by aiming each burst at the nearest soldier still
// standing.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

struct PlayedLevel {
  int level;
  int kills;                // every enemy of the level
  const char* script = "";  // under tests/data/app; empty for levels/level<N>-won.jsonl
};

// Levels whose enemies wait to be found, so a player who never moves is never attacked, and
// why. None of them is woken by a shot either: a burst fired from the start into the air
// brings nobody in any of them.
const std::map<int, const char*> ENEMIES_WAIT = {
    {1,
     "the compound's soldiers stand with their backs to the start, the nearest 30.1 m off: "
     "beyond the 30 m within which they see or hear the player, so only a soldier who is hit "
     "turns on him"},
    {7, "the guards keep their backs to the entrance and hear nothing; they turn when shot"},
    {9, "the depot guard keeps his back to the yard and hears nothing; he turns when shot"},
    {11,
     "the gunmen wake when the player crosses the range trigger up the yard, or at the first "
     "hit on one of them"},
    {12, "the squad stands until a round hits one of them; a shot heard alerts nobody"},
    {13, "the tactical soldiers stand until a round hits one of them; a shot heard alerts nobody"},
};

// clang-format off
const std::vector<PlayedLevel> LEVELS = {
    {1, 12, "compound-level-won.jsonl"},  // the nearest soldier first, one burst at a time
    {2, 4},
    {3, 3},
    {4, 5},
    {5, 5},
    {6, 4},
    {7, 3},
    {8, 0},  // two terminals, no enemies
    {9, 1, "supply-depot-won.jsonl"},  // the radar taken before the barrel goes up
    {10, 2, "depot-level-played.jsonl"},
    {11, 5, "yard-level-played.jsonl"},
    {12, 6, "squad-level-played.jsonl"},
    {13, 3, "tactical-level-played.jsonl"},
    {14, 5},
    {15, 6},
    {16, 4},
    {17, 4},  // the blast takes the guards
    {18, 2},
    {19, 5},
    {20, 6},
};
// clang-format on

std::string ScriptOf(const PlayedLevel& played) {
  const std::string data = std::string(QM_TEST_DATA_DIR) + "/app/";
  if (*played.script != '\0') return data + played.script;
  return data + "levels/level" + std::to_string(played.level) + "-won.jsonl";
}

class CampaignLevelPlayedTest : public ::testing::TestWithParam<PlayedLevel> {};

TEST_P(CampaignLevelPlayedTest, ItsCommittedScriptWinsTheLevelOnTheHud) {
  const PlayedLevel& played = GetParam();
  TempFolder folder;
  // Without --seconds the run lasts until the script's last action.
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", std::to_string(played.level), "--script",
                    ScriptOf(played), "--data-dir", (folder / "data").string()},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=mission_complete"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=" + std::to_string(played.kills) + " "), std::string::npos)
      << result.out;
}

TEST_P(CampaignLevelPlayedTest, APlayerStandingStillAtTheStartIsKilled) {
  const PlayedLevel& played = GetParam();
  if (played.kills == 0) GTEST_SKIP() << "a level without enemies";
  if (const auto waits = ENEMIES_WAIT.find(played.level); waits != ENEMIES_WAIT.end())
    GTEST_SKIP() << "its enemies wait to be found: " << waits->second;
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
