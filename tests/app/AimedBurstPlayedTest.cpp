// Campaign level 1 played by the committed input script, as CI runs it: the HUD's aim button
// aims the rifle, a burst on the fire button spends rounds, the reload button fills the clip
// from the reserve, and the sights come back up after the reload.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

TEST(AimedBurstPlayedTest, TheAimButtonAimsTheRifleWhoseBurstIsReloadedFromTheReserve) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--seconds", "10.5", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/aimed-burst-played.jsonl", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("result=running"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  // Aimed: the aim state, the aimed walk and the rifle's narrower view.
  EXPECT_TRUE(FieldsOf(state, "Player", "PlayerCharacter")["zoomed"].get<bool>());
  EXPECT_TRUE(FieldsOf(state, "Player", "PlayerMotor")["zoomSpeed"].get<bool>());
  const json& rifle = FieldsOf(state, "PlayerLook/MainCamera/Weapons/Pivot/Models/AssaultRifleM4",
                               "WeaponBehaviour");
  EXPECT_NEAR(FieldsOf(state, "PlayerLook/MainCamera", "Camera")["fieldOfView"].get<float>(),
              rifle["zoomFOV"].get<float>(), 0.01f);
  // The burst's rounds came out of the reserve (150 at the start) that filled the clip again.
  EXPECT_EQ(rifle["bulletsLeft"].get<int>(), rifle["bulletsPerClip"].get<int>());
  const int spent = 150 - rifle["ammo"].get<int>();
  EXPECT_GE(spent, 3) << "a burst, not a single round";
  EXPECT_LE(spent, 6) << "0.4 s of fire at the rifle's rate";
}

}  // namespace
}  // namespace qm::app::testing
