// quellmark --validate on the game's own data and on broken copies of it: each fault is one
// line naming the file, the object, the component and the field, and the exit code is 2.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;
namespace fs = std::filesystem;

// The object at a path of names ("Levels/Level2") among a file's root objects.
json& ObjectAt(json& document, const std::string& path) {
  // Each pass looks one name up in this list: the document's root objects first, then the children
  // of the object found last. Pointers are used so that the result refers into the caller's
  // document and edits through it are kept.
  json* list = &document["objects"];
  json* found = nullptr;
  std::size_t start = 0;
  while (start <= path.size()) {
    // The clamp to the path's size makes the last name end like the others. For "Levels/Level2"
    // the first slash is at 6, giving "Levels" and start 7; no slash follows, so the end is 13,
    // the name is "Level2" and start becomes 14, past the end, which stops the loop.
    const std::size_t slash = std::min(path.find('/', start), path.size());
    const std::string name = path.substr(start, slash - start);
    found = nullptr;
    for (json& entry : *list)
      if (entry.value("name", "") == name) found = &entry;
    // Checked on each pass, before the pointer is followed into the children. GoogleTest turns the
    // exception into a failure of the running test, so a case whose path is no longer in the data
    // cannot go by unbroken.
    if (!found) throw std::runtime_error("no object " + path);
    start = slash + 1;
    if (start > path.size()) break;
    list = &found->at("children");
  }
  return *found;
}

// Gives the fields of the first component of that type, by reference, so an assignment to a field
// changes the document itself. The reference lasts only while the components array is left alone;
// the cases write through it at once.
json& FieldsOf(json& object, const std::string& type) {
  for (json& component : object["components"])
    if (component["type"] == type) return component["fields"];
  throw std::runtime_error("no component " + type);
}

// Takes the object at the path out of its parent.
void RemoveObject(json& document, const std::string& path) {
  // The path must hold a slash, since the object is erased from its parent's children:
  // "Player/AimTarget" splits into the parent "Player" and the name "AimTarget". Without a slash
  // the whole text would serve as both.
  const std::size_t slash = path.rfind('/');
  json& siblings = ObjectAt(document, path.substr(0, slash))["children"];
  const std::string name = path.substr(slash + 1);
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].value("name", "") == name) {
      siblings.erase(i);
      return;
    }
  throw std::runtime_error("no object " + path);
}

// The zombie arena's wave controller.
json& Waves(json& document) {
  return FieldsOf(ObjectAt(document, "ZombieWaves"), "ZombieWaveController");
}

// One way to spoil the data, with the report it must cause. The name is both the folder of the
// copy and the trace in a failure, so it must differ from the others in the list: fs::copy without
// an overwrite option throws on a file that already exists.
struct BrokenCopy {
  std::string name;
  std::string file;  // under assets/
  // Gets the parsed file and changes it in place. It should cause a single fault, because the test
  // wants exactly one line.
  std::function<void(json&)> breakIt;
  // The parts are searched for separately, so their order and the text between them do not matter.
  std::vector<std::string> expected;  // the one line holds each of these
};

class DataValidationTest : public ::testing::Test {
 protected:
  TempFolder folder;

  // A copy of the game's data with one file changed.
  fs::path BrokenAssets(const BrokenCopy& copy) {
    const fs::path assets = folder / copy.name;
    // The whole tree is copied, not just the file to be broken, because the checks cross files: a
    // broken SoldierBullet.json is reported against SquadSoldier.json, which must be there too.
    fs::copy(QM_SOURCE_ASSETS_DIR, assets, fs::copy_options::recursive);
    json document = json::parse(ReadFile(assets / copy.file));
    copy.breakIt(document);
    // nlohmann::json keeps object keys sorted, so the file written back may order its keys
    // differently from the source. Arrays keep their order, and with it that of objects and
    // components.
    WriteFile(assets / copy.file, document.dump(1));
    return assets;
  }
};

// The baseline for the broken copies: a fault in the data itself would be reported beside the
// planted one and upset their count of one line.
TEST_F(DataValidationTest, TheGameDataPassesValidation) {
  const ProcessResult result = RunQuellmark({"--validate"}, folder.path());
  EXPECT_EQ(result.exitCode, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(result.out.find("problems=0"), std::string::npos) << result.out;
}

TEST_F(DataValidationTest, EachBrokenCopyIsOneNamedLineAndExitTwo) {
  const std::vector<BrokenCopy> cases = {
      {"MissingClip",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "GameController"), "SoundSource")["clip"] = "levelMusik";
       },
       {"GamePlay.json: object 'GameController', component SoundSource, field 'clip'",
        "no sound clip named \"levelMusik\""}},
      {"DanglingReference",
       "scenes/GamePlay.json",
       [](json& d) {
         // An initializer list of pairs that each begin with a string becomes a JSON object, so
         // this is a single reference, to an id the scene does not define.
         FieldsOf(ObjectAt(d, "Levels/Level2"),
                  "LevelController")["playerStartingPosition"] = {{"ref", "l2Begin"}};
       },
       {"GamePlay.json", "'Levels/Level2'", "LevelController", "'playerStartingPosition'",
        "\"l2Begin\" names nothing"}},
      {"MissingTemplate",
       "scenes/GamePlay.json",
       [](json& d) { ObjectAt(d, "Levels/Level7/Enemy1")["template"] = "npc/Soldjer"; },
       {"npc/Soldjer.json"}},
      {"WrongWeaponNumber",
       "templates/weapons/WeaponRig.json",
       [](json& d) { FieldsOf(ObjectAt(d, "Weapons"), "PlayerWeapons")["firstWeapon"] = 42; },
       {"WeaponRig.json: object 'Weapons', component PlayerWeapons, field 'firstWeapon'",
        "weapon number 42 is not in weaponOrder"}},
      {"ObjectiveLessLevel",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Levels/Level2"), "LevelController")["objectives"] = json::array();
       },
       {"object 'Levels/Level2', component LevelController, field 'objectives'", "no objective"}},
      {"KillTotalOffTheEnemies",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Levels/Level7"), "LevelController")["totalEnemiesCount"] = 4;
       },
       {"'Levels/Level7'", "field 'totalEnemiesCount'", "4, but 3 enemies"}},
      {"MoreWakeUpsThanEnemies",
       "scenes/GamePlay.json",
       [](json& d) {
         json& level = FieldsOf(ObjectAt(d, "Levels/Level1"), "LevelController");
         // Both lists get one entry, the point and the number of enemies it wakes. Level 1 lists
         // no enemies, so 3 is too many. The third pair of braces makes playerPoints an array
         // holding one reference, where two pairs would make it the reference itself; {3} is
         // likewise an array of one number.
         level["playerPoints"] = {{{"ref", "l1Start"}}};
         level["playerIndexWise"] = {3};
       },
       {"'Levels/Level1'", "field 'playerIndexWise'", "wake 3 enemies but levelEnemies lists 0"}},
      {"StartOffTheMesh",
       "scenes/GamePlay.json",
       [](json& d) {
         // Only the start object moves, yet the line is expected under the LevelController field
         // that refers to it, with the start's own path as a further part.
         ObjectAt(d, "Levels/Level1/PlayerStart")["position"] = {0, 1, -80};
       },
       {"'Levels/Level1', component LevelController, field 'playerStartingPosition'",
        "'Levels/Level1/PlayerStart'", "off the navigation mesh"}},
      {"NpcStartAboveTheMesh",
       "scenes/GamePlay.json",
       [](json& d) {
         // Within the points' 2 m height slack, but above the box the crowd searches when the
         // soldier's agent joins it: at run time he never moves.
         ObjectAt(d, "Levels/Level3/Rifleman1")["position"] = {-5, 1.2, 0};
       },
       {"object 'Levels/Level3/Rifleman1', component NavAgent, field 'position'",
        "no navigation mesh of 'Levels/Level3' within 0.80 m across and 0.60 m up or down"}},
      {"MissingController",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "PlayerLook/MainCamera"), "Animator")["controller"] = "PlayerCamra";
       },
       {"'PlayerLook/MainCamera', component Animator, field 'controller'", "PlayerCamra"}},
      {"MissingSprite",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Canvas/HUD/Crosshair"), "UiImage")["sprite"] = "retcle";
       },
       {"'Canvas/HUD/Crosshair', component UiImage, field 'sprite'", "no sprite named \"retcle\""}},
      {"StoreIdWithAQuery",
       "publisher.json",
       [](json& d) { d["bundleId"] = "com.orvanta.quellmarkfen&ref=1"; },
       {"publisher.json", "\"bundleId\" is not of the form [A-Za-z0-9_.]+"}},
      {"AdIdNotBase64",
       "publisher.json",
       [](json& d) { d["gameId"] = "1234567"; },
       {"publisher.json", "\"gameId\" is not Base64 of a text"}},
      {"StoreItemOffTheWeaponList",
       "scenes/MainMenu.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Canvas/Store/SelectionPage/SniperItems/HeavySniper"),
                  "WeaponStoreItem")["weaponIndex"] = 42;
       },
       {"MainMenu.json", "component WeaponStoreItem, field 'weaponIndex'",
        "weapon number 42 is not a weapon of the player's weaponOrder"}},
      {"StoreNameTwice",
       "scenes/MainMenu.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Canvas/Store/SelectionPage/PistolItems/Revolver"),
                  "WeaponStoreItem")["weaponName"] = "Pistol";
       },
       {"'Canvas/Store/SelectionPage/PistolItems/Revolver'", "field 'weaponName'",
        "\"Pistol\" is also the name of 'Canvas/Store/SelectionPage/PistolItems/Pistol'"}},
      {"LevelWithoutAButton",
       "scenes/MainMenu.json",
       [](json& d) {
         RemoveObject(d, "Canvas/LevelSelect/Level4");  // and the menu's own list of buttons
         // The list counts from 0, so level 4's button is entry 3. Removing the object alone would
         // leave this entry referring to something gone, a second fault next to the missing
         // button.
         FieldsOf(ObjectAt(d, "Canvas"), "MainMenuController")["levelBtns"].erase(3);
       },
       {"MainMenu.json", "component LevelButton", "level 4 has no button on the level select"}},
      {"ArenaWithoutSpawners",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["spawners"] = json::array(); },
       {"GamePlayZombies.json: object 'ZombieWaves', component ZombieWaveController, "
        "field 'spawners'",
        "no spawner: the waves spawn nothing"}},
      {"ArenaWithoutEnemyTemplates",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["enemies"] = json::array(); },
       {"'ZombieWaves', component ZombieWaveController, field 'enemies'", "no enemy template"}},
      {"ProfileCountOfTwo",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["controllers"].erase(2); },
       {"'ZombieWaves', component ZombieWaveController, field 'controllers'",
        "2 profiles, but a spawn draws among 3"}},
      {"ProfileWithAMissingController",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["controllers"][1]["controller"] = "npcc"; },
       {"'ZombieWaves', component ZombieWaveController, field 'controllers'", "npcc"}},
      {"WaveShortestPauseAboveLongest",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["enemyWaves"][1]["minGenrateRate"] = 4; },
       {"'ZombieWaves', component ZombieWaveController, field 'enemyWaves[1].minGenrateRate'",
        "the shortest pause 4 s is longer than maxGenrateRate 3 s"}},
      {"BossWaveWithoutABoss",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["enemyWaves"][2]["bossEnemy"] = nullptr; },
       {"field 'enemyWaves[2].bossEnemy'", "names no boss template"}},
      {"ArenaWithoutWaves",
       "scenes/GamePlayZombies.json",
       [](json& d) { Waves(d)["enemyWaves"] = json::array(); },
       {"field 'enemyWaves'", "no wave: the arena never ends"}},
      {"SoldierBulletThatDoesNotFly",
       "templates/npc/SoldierBullet.json",
       [](json& d) { ObjectAt(d, "SoldierBullet")["components"] = json::array(); },
       {"SquadSoldier.json: object 'SquadSoldier', component EnemySoldierAI, field 'bullet'",
        "carries no HomingProjectile"}},
      {"RagdollThatStaysForGood",
       "templates/npc/SquadSoldierRagdoll.json",
       [](json& d) {
         json& components = ObjectAt(d, "SquadSoldierRagdoll")["components"];
         // Erased by position, so RangeBody has to stay the first component of this template; if
         // another came first, that one would go and the expected line would not appear.
         components.erase(0);  // its RangeBody
       },
       {"component EnemySoldierAI, field 'deadReplacement'", "carries no RangeBody"}},
      {"SoldierAlertPointOffTheMesh",
       "scenes/GamePlay.json",
       [](json& d) {
         ObjectAt(d, "Levels/Level12/ChiefPoint")["position"] = {0, 0, 90};
       },
       {"object 'Levels/Level12/Chief', component EnemySoldierAI, field 'AlertPoints[0]'",
        "off the navigation mesh"}},
      {"SquadWithoutAnAimTarget",
       "scenes/GamePlay.json",
       [](json& d) { RemoveObject(d, "Player/AimTarget"); },
       // The line names the first soldier of the file: level 6's tactical soldier.
       {"GamePlay.json: object 'Levels/Level6/YardTactical', component EnemySoldierAI, field "
        "'player'",
        "soldiers aim at nothing"}},
      {"SoldierPoseIndexPastTheList",
       "scenes/GamePlay.json",
       [](json& d) {
         FieldsOf(ObjectAt(d, "Levels/Level12/Soldier"), "EnemySoldierAI")["indexOfStandingAnim"] =
             2;
       },
       {"'Levels/Level12/Soldier', component EnemySoldierAI, field 'indexOfStandingAnim'",
        "2 is not an entry of StandingAnim (0 to 1)"}},
      {"PickupWritingAnotherWeaponsKey",
       "templates/props/RifleAmmoBox.json",
       [](json& d) { FieldsOf(ObjectAt(d, "RifleAmmoBox"), "AmmoPickup")["amoKey"] = "Grenades"; },
       {"RifleAmmoBox.json: object 'RifleAmmoBox', component AmmoPickup, field 'amoKey'",
        "\"Grenades\" is not the weapon's weaponAmoKey \"AKRifleAmmo\""}},
      {"PickupNotTaggedUsable",
       "templates/props/HealthPack.json",
       [](json& d) { ObjectAt(d, "HealthPack")["tag"] = ""; },
       {"HealthPack.json: object 'HealthPack', component HealthPickup", "tagged \"Usable\""}},
      {"ChargeOfAnotherPoolEntry",
       "templates/weapons/FlashbangProjectile.json",
       [](json& d) {
         // The projectile's file is changed but the pool in GamePlay.json is reported, because the
         // fault lies between the two: entry 2 holds a projectile that says it returns to entry 1.
         FieldsOf(ObjectAt(d, "FlashbangProjectile"), "ExplosiveObject")["objectPoolIndex"] = 1;
       },
       {"GamePlay.json: object 'Pool', component ObjectPool, field 'objRegistry[2]'",
        "goes back to pool entry 1, not 2"}},
  };
  for (const BrokenCopy& copy : cases) {
    SCOPED_TRACE(copy.name);
    const fs::path assets = BrokenAssets(copy);
    const ProcessResult result = RunQuellmark({"--validate"}, folder.path(), assets);
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = result.ErrLines();
    // Fatal, because lines[0] is read below. It also ends the test, so the cases after the failing
    // one are not run.
    ASSERT_EQ(lines.size(), 1u) << result.err;
    for (const std::string& part : copy.expected)
      EXPECT_NE(lines[0].find(part), std::string::npos) << lines[0] << "\nlacks: " << part;
  }
}

TEST_F(DataValidationTest, ValidationChangesNoFile) {
  // A faulty copy is used so that the run also goes through its reporting; expected stays empty
  // because just the exit code is compared.
  const BrokenCopy copy{"Untouched",
                        "scenes/GamePlay.json",
                        [](json& d) {
                          FieldsOf(ObjectAt(d, "Levels/Level2"), "LevelController")["objectives"] =
                              json::array();
                        },
                        {}};
  const fs::path assets = BrokenAssets(copy);
  std::vector<std::pair<fs::path, fs::file_time_type>> before;
  // Taken after the copy has been broken, so that edit is not counted as a change. The iterator
  // yields folders as well as files.
  for (const auto& entry : fs::recursive_directory_iterator(assets))
    before.emplace_back(entry.path(), entry.last_write_time());
  const std::string scene = ReadFile(assets / copy.file);
  EXPECT_EQ(RunQuellmark({"--validate"}, folder.path(), assets).exitCode, 2);
  // The lookup below catches an added file; this count catches a removed one. With 10 entries
  // before and one deleted, the 9 left are each found, but 9 is not 10.
  std::size_t after = 0;
  for (const auto& entry : fs::recursive_directory_iterator(assets)) {
    ++after;
    // Looked up by path, because the order of a directory walk is unspecified and may differ
    // between the two walks.
    const auto it = std::find_if(before.begin(), before.end(),
                                 [&](const auto& seen) { return seen.first == entry.path(); });
    ASSERT_NE(it, before.end()) << "new file " << entry.path();
    EXPECT_EQ(it->second, entry.last_write_time()) << entry.path();
  }
  EXPECT_EQ(after, before.size());
  EXPECT_EQ(ReadFile(assets / copy.file), scene);
}

}  // namespace
}  // namespace qm::app::testing
