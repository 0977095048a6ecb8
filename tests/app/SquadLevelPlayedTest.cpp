// The squad's levels played by their committed input scripts, as CI runs them: the yard, where
// the first round alerts the whole squad, their bullets hurt the player and the rifle on the
// HUD kills all six; and the depot, where the tactical soldiers hide between their attacks.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

// Plays levels 12 and 13 in a headless run of the game executable and judges it by exit code,
// printed output and the state dumped at the end. PlaySquadLevel and PlayTacticalLevel fix the
// level and its script, PlayLevel launches the run, and a test chooses how many seconds are
// played. The dump shows one instant, so the stop time is part of what is tested: short runs end
// in mid-fight, the long ones after the mission is complete.
const std::vector<std::string> SQUAD = {"Ranger",  "Chief",     "Commandor",
                                        "Soldier", "Patroller", "RocketLauncher"};

// A dump that could not be parsed leaves state discarded, so the tests assert on that before they
// read it.
struct PlayedRun {
  ProcessResult result;
  json state;
};

PlayedRun PlayLevel(TempFolder& folder, const std::string& level, const std::string& script,
                    const std::string& seconds) {
  // The dump and the data folder both lie in the test's own folder, so a run does not pick up
  // preferences saved by another test.
  const std::string dump = (folder / "dump.json").string();
  PlayedRun run;
  run.result = RunQuellmark({"--headless", "--level", level, "--seconds", seconds, "--script",
                             std::string(QM_TEST_DATA_DIR) + "/app/" + script, "--data-dir",
                             (folder / "data").string(), "--dump-state", dump},
                            folder.path());
  // The false turns parse exceptions off: after a run that wrote no dump the caller can still
  // report the exit code and stderr.
  run.state = json::parse(ReadFile(dump), nullptr, false);
  return run;
}

PlayedRun PlaySquadLevel(TempFolder& folder, const std::string& seconds) {
  return PlayLevel(folder, "12", "squad-level-played.jsonl", seconds);
}

PlayedRun PlayTacticalLevel(TempFolder& folder, const std::string& seconds) {
  return PlayLevel(folder, "13", "tactical-level-played.jsonl", seconds);
}

TEST(SquadLevelPlayedTest, TheFirstRoundOnTheRangerAlertsTheWholeSquad) {
  TempFolder folder;
  // Health 50 holds for a single round, so the run stops 0.05 s into the burst, before a second
  // one lands.
  const PlayedRun run = PlaySquadLevel(folder, "5.05");  // the first burst began at 5 s
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  ASSERT_FALSE(run.state.is_discarded());
  EXPECT_FLOAT_EQ(
      FieldsOf(run.state, "Levels/Level12/Ranger", "EnemySoldierAI")["Health"].get<float>(), 50)
      << "one round so far";
  // The flag reads inverted: canAlertOther is false once a soldier is alerted. The Ranger who was
  // hit is checked along with the other five.
  for (const std::string& name : SQUAD)
    EXPECT_FALSE(FieldsOf(run.state, "Levels/Level12/" + name, "EnemySoldierAI")["canAlertOther"]
                     .get<bool>())
        << name << " is alerted";
}

TEST(SquadLevelPlayedTest, TheSquadsBulletsHurtThePlayerWhoKillsAllSixWithTheRifle) {
  TempFolder folder;
  const PlayedRun run = PlaySquadLevel(folder, "34");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.out.find("result=mission_complete"), std::string::npos) << run.result.out;
  EXPECT_NE(run.result.out.find("kills=6"), std::string::npos) << run.result.out;
  ASSERT_FALSE(run.state.is_discarded());
  const float health = FieldsOf(run.state, "Player", "PlayerCharacter")["hitPoints"].get<float>();
  EXPECT_LT(health, 100) << "the squad's bullets hit";
  EXPECT_GT(health, 0);
}

TEST(SquadLevelPlayedTest, TheTacticalSquadIsAlertedAndOneHidesBehindItsWallBetweenAttacks) {
  TempFolder folder;
  // The stop has to fall while Tactical2 is hiding; a change to the script or to the soldiers'
  // timing can move that moment away from 16 s.
  const PlayedRun run = PlayTacticalLevel(folder, "16");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  ASSERT_FALSE(run.state.is_discarded());
  // This refers into run.state, or to a static null value when nothing matches, so run must stay
  // alive while it is read.
  const json& tactical = FieldsOf(run.state, "Levels/Level13/Tactical2", "EnemySoldierAI");
  EXPECT_FALSE(tactical["canAlertOther"].get<bool>());
  EXPECT_TRUE(tactical["isGoToCover"].get<bool>());
  const json& at = ObjectAt(run.state, "Levels/Level13/Tactical2")["position"];
  const json& cover = ObjectAt(run.state, "Levels/Level13/CoverPoint2")["position"];
  // Distance on the ground, from x and z without the height: offsets of 0.6 and 0.7 give 0.92,
  // which still counts as in cover.
  EXPECT_LT(std::hypot(at[0].get<float>() - cover[0].get<float>(),
                       at[2].get<float>() - cover[2].get<float>()),
            1)
      << "in its cover";
}

TEST(SquadLevelPlayedTest, TheTacticalSquadHurtsThePlayerWhoKillsAllThreeWithTheRifle) {
  TempFolder folder;
  const PlayedRun run = PlayTacticalLevel(folder, "42");
  ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
  EXPECT_NE(run.result.out.find("result=mission_complete"), std::string::npos) << run.result.out;
  EXPECT_NE(run.result.out.find("kills=3"), std::string::npos) << run.result.out;
  ASSERT_FALSE(run.state.is_discarded());
  const float health = FieldsOf(run.state, "Player", "PlayerCharacter")["hitPoints"].get<float>();
  // Below 100 shows that bullets landed, above 0 that the player lived through the fight.
  EXPECT_LT(health, 100) << "the squad's bullets hit";
  EXPECT_GT(health, 0);
}

}  // namespace
}  // namespace qm::app::testing
