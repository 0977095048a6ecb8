// Level 8 played by its committed input script, as CI runs it: a pause and a resume, a
// flashbang thrown from the HUD and the gate opened by holding the unlock button at its
// terminal.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

TEST(GateLevelPlayedTest, PauseResumeAFlashbangAndTheGateOpenedByHoldingTheUnlockButton) {
  TempFolder folder;
  const std::filesystem::path data = folder / "data";
  std::filesystem::create_directories(data);
  // Two flashbangs bought before the run.
  engine::SqlitePreferences::Open(data / engine::PREFERENCES_FILE_NAME)->SetInt("Flashbang", 2);
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "8", "--seconds", "16", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/gate-level-played.jsonl", "--data-dir",
                    data.string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("script=9/9"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());

  EXPECT_EQ(state["preferences"]["Flashbang"], 1) << "one flashbang thrown";
  EXPECT_GT(state["time"].get<double>(), 14) << "the pause was resumed";
  const json& ui = ObjectAt(state, "Canvas/PauseMenu");
  EXPECT_FALSE(ui["selfShown"].get<bool>());

  const json& terminal = FieldsOf(state, "Levels/Level8/GateTerminal", "SecurityMachine");
  EXPECT_TRUE(terminal["isUnLocked"].get<bool>());
  EXPECT_FALSE(ObjectAt(state, "Levels/Level8/Gate")["selfShown"].get<bool>()) << "slid away";
  EXPECT_TRUE(ObjectAt(state, "Levels/Level8/GateLampGreen")["selfShown"].get<bool>());
  const json& objectives = FieldsOf(state, "Levels/Level8", "LevelController")["objectives"];
  EXPECT_TRUE(objectives[0]["objectiveStatus"].get<bool>());
  EXPECT_FALSE(objectives[1]["objectiveStatus"].get<bool>());
  EXPECT_TRUE(ObjectAt(state, "Canvas/HUD/Controls")["selfShown"].get<bool>()) << "first person";
}

}  // namespace
}  // namespace qm::app::testing
