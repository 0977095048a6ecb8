// The depot level played from start to finish by the committed input script, as CI runs it:
// the guards find, chase and shoot the player, who wins through the HUD's buttons.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

TEST(DepotLevelPlayedTest, TheGuardsShootThePlayerWhoWinsTheLevelOnTheFireButton) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "10", "--seconds", "42", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/depot-level-played.jsonl", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=mission_complete"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=2"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const float health = FieldsOf(state, "Player", "PlayerCharacter")["hitPoints"].get<float>();
  EXPECT_LT(health, 100) << "the guards' shots hit";
  EXPECT_GT(health, 0);
}

}  // namespace
}  // namespace qm::app::testing
