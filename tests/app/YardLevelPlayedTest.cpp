// The hit-scan yard played from start to finish by the committed input script, as CI runs it:
// the range trigger wakes the five gunmen, who turn and shoot the player, and the rifle on the
// HUD's fire button brings every one of them down.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

TEST(YardLevelPlayedTest, TheRifleOnTheHudKillsEveryGunmanOfTheYardAndTheMissionCompletes) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "11", "--seconds", "62", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/yard-level-played.jsonl", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=mission_complete"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=5"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  int dead = 0;
  float health = -1;
  for (const json& object : state["objects"])
    for (const json& component : object["components"]) {
      const std::string type = component["type"];
      if ((type == "EnemyBase" || type == "EnemyController") && component["fields"]["isDead"])
        ++dead;
      if (object["path"] == "Player" && type == "PlayerCharacter")
        health = component["fields"]["hitPoints"].get<float>();
    }
  EXPECT_EQ(dead, 5);
  EXPECT_LT(health, 100) << "the gunmen's shots hit";
  EXPECT_GT(health, 0);
}

}  // namespace
}  // namespace qm::app::testing
