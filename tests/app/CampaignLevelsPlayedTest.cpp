// The campaign levels played as CI plays them: each committed script wins its level through the
// HUD's buttons and look drags, and a player who stays at the start is killed by the level's
// enemies. Where they wait to be found (below), he first wounds one of them with a single aimed
// burst: the enemies woken then really fight.
// The scripts of the levels kept as templates (assets/templates/levels) and of levels 7 and 8
// are written by scripts/make-levels.py; the levels with played tests of their own reuse those
// tests' scripts; level 1's was recorded by aiming each burst at the nearest soldier still
// standing. Each stand-and-shoot script's drag was corrected until the view, read from the
// game's state dump on the frame before the burst, lay on the enemy it wounds.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

struct PlayedLevel {
  int level;
  int kills;                // every enemy of the level
  const char* script = "";  // under tests/data/app; empty for levels/level<N>-won.jsonl
};

// The enemy a stand-and-shoot script wounds and where the dump keeps his health.
struct WoundedEnemy {
  const char* path;
  const char* component;
  const char* healthField;
  float fullHealth;
};

// Levels whose enemies wait to be found, so a player who never moves is never attacked, and
// why. None of them is woken by a burst fired from the start into the air either, so there the
// player fires one aimed burst from the start at the nearest enemy who sees him once hit
// (stand-and-shoot-level<N>.jsonl), and that enemy and those he wakes kill him.
struct WaitingEnemies {
  const char* why;
  WoundedEnemy shot;
};

const std::map<int, WaitingEnemies> ENEMIES_WAIT = {
    {1,
     {"the compound's soldiers stand with their backs to the start, the nearest 30.1 m off: "
      "beyond the 30 m within which they see or hear the player, so only a soldier who is hit "
      "turns on him; the two nearest stand behind the barrier, which hides the player from "
      "their eyes, so the burst takes the next one along the front row",
      {"Levels/Level1/Enemy4", "CharacterDamage", "hitPoints", 100}}},
    {7,
     {"the guards keep their backs to the entrance and hear nothing; they turn when shot",
      {"Levels/Level7/Enemy1", "CharacterDamage", "hitPoints", 100}}},
    {9,
     {"the depot guard keeps his back to the yard and hears nothing; he turns when shot",
      {"Levels/Level9/Guard", "CharacterDamage", "hitPoints", 100}}},
    {11,
     {"the gunmen wake when the player crosses the range trigger up the yard, or at the first "
      "hit on one of them",
      {"Levels/Level11/Strafer", "EnemyBase", "HP", 50}}},
    {12,
     {"the squad stands until a round hits one of them; a shot heard alerts nobody",
      {"Levels/Level12/Ranger", "EnemySoldierAI", "Health", 60}}},
    {13,
     {"the tactical soldiers stand until a round hits one of them; a shot heard alerts nobody",
      {"Levels/Level13/Tactical1", "EnemySoldierAI", "Health", 120}}},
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

std::string StayingScriptOf(const PlayedLevel& played, bool shoots) {
  const std::string data = std::string(QM_TEST_DATA_DIR) + "/app/";
  if (!shoots) return data + "start-button.jsonl";
  return data + "stand-and-shoot-level" + std::to_string(played.level) + ".jsonl";
}

// He only taps the briefing's start button and stands still; where the enemies wait to be
// found he also fires one burst at one of them from there, and no more.
TEST_P(CampaignLevelPlayedTest, APlayerStayingAtTheStartIsKilled) {
  const PlayedLevel& played = GetParam();
  if (played.kills == 0) GTEST_SKIP() << "a level without enemies";
  const auto waits = ENEMIES_WAIT.find(played.level);
  const bool shoots = waits != ENEMIES_WAIT.end();
  SCOPED_TRACE(shoots ? std::string("its enemies wait to be found: ") + waits->second.why
                      : std::string("he stands still"));
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", std::to_string(played.level), "--seconds", "180",
                    "--script", StayingScriptOf(played, shoots), "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=game_over"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=0 "), std::string::npos) << result.out;
  if (!shoots) return;

  // The burst really hit: the enemy it was aimed at is wounded, not killed.
  const WoundedEnemy& shot = waits->second.shot;
  const nlohmann::json state = nlohmann::json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const nlohmann::json& fields = FieldsOf(state, shot.path, shot.component);
  ASSERT_TRUE(fields.contains(shot.healthField)) << shot.path << " " << shot.healthField;
  const nlohmann::json& health = fields[shot.healthField];
  EXPECT_GT(health.get<float>(), 0.0f) << shot.path;
  EXPECT_LT(health.get<float>(), shot.fullHealth) << shot.path;
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignLevelPlayedTest, ::testing::ValuesIn(LEVELS),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace qm::app::testing
