// The zombie arena played by the committed input script, as CI runs it: the rifle on the HUD's
// fire button brings down wave 1, each kill pays Dollars, and the open-chest button buys a
// weapon from the mystery chest the player stands at.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

TEST(ZombieArenaPlayedTest, TheRifleClearsWaveOneAndTheKillsPayForTheNearChest) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--mode", "Zombies", "--level", "1", "--seconds", "41",
                    "--script", std::string(QM_TEST_DATA_DIR) + "/app/zombie-arena-played.jsonl",
                    "--data-dir", (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("scene=GamePlayZombies"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("result=running"), std::string::npos) << "the player lives";
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(FieldsOf(state, "ZombieWaves", "ZombieWaveController")["currentWaveIndex"], 1)
      << "wave 1 is over";
  EXPECT_EQ(FieldsOf(state, "Canvas/HUD/WaveText", "UiText")["text"], "2");
  // 300 to start, 10 to 19 for each of the three kills, less the chest's 300.
  const int dollars = state["preferences"]["Dollars"].get<int>();
  EXPECT_GE(dollars, 30);
  EXPECT_LE(dollars, 57);
  EXPECT_EQ(FieldsOf(state, "Canvas/HUD/CashInHand", "UiText")["text"], std::to_string(dollars));
  EXPECT_FALSE(
      FieldsOf(state, "Arenas/Arena1/NearChest", "MysteryChest")["weaponComponent"].is_null())
      << "the chest gave its weapon";
}

}  // namespace
}  // namespace qm::app::testing
