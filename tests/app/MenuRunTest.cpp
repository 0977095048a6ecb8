// A first launch played as a player would, through `quellmark --headless --script`: the
// start-up screen, the welcome reward, the campaign, level 1, buying and equipping another
// rifle in the store, start. The run ends in level 1 with that rifle in the hands.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <map>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using json = nlohmann::json;
using engine::test::TempFolder;

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++n;
  return n;
}

TEST(MenuRunTest, ANewGameBuysTheAkRifleAndStartsLevelOneHoldingIt) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const std::string script =
      std::string(QM_SOURCE_ASSETS_DIR) + "/../tests/app/scripts/NewGameBuysARifle.jsonl";
  const ProcessResult result =
      RunQuellmark({"--headless", "--script", script, "--seconds", "13", "--verbose", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  const std::string all = result.out + result.err;
  EXPECT_NE(result.out.find("summary scene=GamePlay"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("script=11/11"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("level=1"), std::string::npos) << result.out;
  EXPECT_EQ(Count(all, "mission begin normal_lv_1"), 1) << all;
  EXPECT_EQ(Count(all, "mission begin"), 1) << all;

  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["scene"], "GamePlay");
  EXPECT_EQ(state["services"]["analytics"], json({"begin normal_lv_1"}));
  const json& prefs = state["preferences"];
  EXPECT_EQ(prefs["gameMode"], "Campaign");
  EXPECT_EQ(prefs["AK Rifle"], "Purchased");
  EXPECT_EQ(prefs["playerWeapon"], 5);
  EXPECT_EQ(prefs["Dollars"], 300) << "300 to start, 300 welcome, 300 for the rifle";
  EXPECT_EQ(prefs["StartCashAwarded"], 1);
  EXPECT_EQ(prefs["isfirsttime"], 1);
  // The weapon in the hands is the only weapon object shown under the player's camera.
  std::vector<std::string> shownWeapons;
  for (const json& object : state["objects"])
    for (const json& component : object["components"])
      if (component["type"] == "WeaponBehaviour" && object["shownInScene"] == true)
        shownWeapons.push_back(object["path"]);
  EXPECT_EQ(shownWeapons,
            std::vector<std::string>{"PlayerLook/MainCamera/Weapons/Pivot/Models/AssaultRifleAK"});
}

// The locked zombies mode tells the player why, the store's third grenade finds too few
// Dollars, and a video watched to the end in the no-cash panel pays 300.
TEST(MenuRunTest, TheLockedZombiesExplainThemselvesAndAVideoPaysForTheNextGrenades) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const std::string script = std::string(QM_SOURCE_ASSETS_DIR) +
                             "/../tests/app/scripts/LockedZombiesAndAVideoForCash.jsonl";
  const ProcessResult result =
      RunQuellmark({"--headless", "--script", script, "--seconds", "15", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("summary scene=MainMenu"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("script=12/12"), std::string::npos) << result.out;

  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  const json& prefs = state["preferences"];
  EXPECT_EQ(prefs["gameMode"], "Campaign") << "the locked mode opened no store";
  EXPECT_EQ(prefs["Grenades"], 7) << "the first-run 5 and two bought";
  EXPECT_EQ(prefs["Dollars"], 300) << "600 spent on grenades, 300 for the video";
  std::map<std::string, bool> shown;
  for (const json& object : state["objects"])
    shown[object["path"]] = object["shownInScene"];
  EXPECT_EQ(shown.count("Canvas/Sorry/Dialog"), 1u) << "the popup took the notice's name";
  EXPECT_FALSE(shown["Canvas/Sorry/Dialog"]);
  EXPECT_FALSE(shown["Canvas/Store/NoCash"]);
}

}  // namespace
}  // namespace qm::app::testing
