// The supply depot (level 9) played by its committed input script, as CI runs it: the rifle
// taken from its rack with the HUD's use button, and the barrel by the guard shot with it until
// it goes up, killing him.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

bool Listed(const json& dump, const std::string& path) {
  for (const json& object : dump["objects"])
    if (object["path"] == path) return true;
  return false;
}

TEST(SupplyDepotPlayedTest, TheRifleTakenWithTheUseButtonBlowsUpTheBarrelThatKillsTheGuard) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "9", "--seconds", "16", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/supply-depot-played.jsonl", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("script=29/29"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("kills=1"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());

  EXPECT_FALSE(Listed(state, "Levels/Level9/RackRifle")) << "taken from the rack";
  EXPECT_EQ(state["preferences"]["AKRifleOwned"], "equipped");
  EXPECT_EQ(state["preferences"]["playerWeapon"], 5);
  const std::string rifle = "PlayerLook/MainCamera/Weapons/Pivot/Models/AssaultRifleAK";
  EXPECT_TRUE(FieldsOf(state, rifle, "WeaponBehaviour")["haveWeapon"].get<bool>());
  EXPECT_TRUE(ObjectAt(state, rifle)["selfShown"].get<bool>()) << "the rifle in the hands";
  EXPECT_FALSE(Listed(state, "Levels/Level9/Barrel1")) << "blown up and gone";
  EXPECT_FALSE(Listed(state, "Levels/Level9/Barrel2")) << "its neighbour went with it";
  const json& guard = FieldsOf(state, "Levels/Level9/Guard", "CharacterDamage");
  EXPECT_LE(guard["hitPoints"].get<float>(), 0);
  const json& player = FieldsOf(state, "Player", "PlayerCharacter");
  EXPECT_GT(player["hitPoints"].get<float>(), 0) << "the start is out of the blast";
}

}  // namespace
}  // namespace qm::app::testing
