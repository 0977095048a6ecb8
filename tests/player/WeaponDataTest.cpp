// The arsenal's data: every weapon number the store, the first run, the loot boxes and the
// mystery chest use names a weapon of the weapon rig's order, of the right kind.
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/player/WeaponRig.h"

namespace qm::game::testing {
namespace {

using WeaponDataTest = WeaponRigTest;

// Store categories and the weapon numbers the store offers in them.
struct StoreShelf {
  const char* category;
  std::vector<int> numbers;
};

bool IsFirearm(const WeaponBehaviour* w) {
  return w && !w->unarmed && !w->isMelee() && w->doReload && w->projectilePoolIndex == 0;
}

TEST_F(WeaponDataTest, EveryNumberThatNamesAWeaponIsInTheWeaponOrder) {
  Load();
  const int size = static_cast<int>(weapons->weaponOrder.size());
  auto at = [&](int n) { return n >= 0 && n < size ? weapons->WeaponAt(n) : nullptr; };
  ASSERT_TRUE(at(0) && at(0)->unarmed);
  // First run: primary 6 (an assault rifle that reloads with the AK camera), secondary 1 (a
  // pistol that is also the backup weapon).
  EXPECT_TRUE(IsFirearm(at(6)));
  EXPECT_TRUE(at(1) && at(1)->PistolSprintAnim);
  EXPECT_EQ(weapons->backupWeapon, 1);
  for (int n : {5, 6, 7})
    EXPECT_TRUE(IsFirearm(at(n)) && !at(n)->PistolSprintAnim) << n;
  // The grenade slot of the ammunition pickups, then the flashbang.
  ASSERT_EQ(weapons->grenadeOrder.size(), 2u);
  EXPECT_EQ(weapons->grenadeOrder[0].get(), &at(10)->object());
  EXPECT_TRUE(at(10)->isThrowable() && at(10)->projectilePoolIndex != 0);
  EXPECT_TRUE(at(11)->isThrowable() && at(11)->object().name == "Flashbang");

  const StoreShelf shelves[] = {
      {"Assault", {5, 6, 7, 13}}, {"Sniper", {8, 9}}, {"Pistol", {1, 2}}, {"Knife", {3, 4}}};
  for (const StoreShelf& shelf : shelves)
    for (int n : shelf.numbers) {
      WeaponBehaviour* w = at(n);
      ASSERT_NE(w, nullptr) << shelf.category << " " << n;
      std::string cat = shelf.category;
      if (cat == "Knife") {
        EXPECT_TRUE(w->isMelee()) << n;
      }
      if (cat == "Pistol") {
        EXPECT_TRUE(w->PistolSprintAnim) << n;
      }
      if (cat == "Sniper") {
        EXPECT_LE(w->zoomFOV, 25) << n;
      }
      if (cat == "Assault") {
        EXPECT_TRUE(IsFirearm(w) && !w->semiAuto) << n;
      }
    }
  EXPECT_EQ(at(12)->projectileCount, 8) << "the shotgun";

  // Numbers authored in scenes and templates: the rig's first and backup weapons, store items
  // (weapon numbers), loot-box weapon gifts (0-based positions) and mystery-chest weapons
  // (1-based: weaponIndex - 1).
  int checked = 0;
  for (const char* dir : {"scenes", "templates"})
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(engine::DefaultAssetsDir() / dir)) {
      if (entry.path().extension() != ".json") continue;
      std::ifstream in(entry.path());
      nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
      if (file.is_discarded()) continue;
      std::vector<const nlohmann::json*> stack{&file};
      while (!stack.empty()) {
        const nlohmann::json& j = *stack.back();
        stack.pop_back();
        if (j.is_object() && j.contains("type") && j.contains("fields") && j["type"].is_string()) {
          const nlohmann::json& f = j["fields"];
          std::string type = j["type"];
          auto check = [&](int n, const std::string& what) {
            ++checked;
            EXPECT_NE(at(n), nullptr) << entry.path() << ": " << what << " " << n;
          };
          if (type == "PlayerWeapons")
            for (const char* key : {"firstWeapon", "backupWeapon"})
              if (f.contains(key)) check(f[key].get<int>(), key);
          if (type == "WeaponStoreItem" && f.contains("weaponIndex"))
            check(f["weaponIndex"].get<int>(), "store item");
          if (type == "LootBoxController" && f.contains("gifts") && f["gifts"].contains("weapon") &&
              f["gifts"]["weapon"].contains("weaponIndex"))
            check(f["gifts"]["weapon"]["weaponIndex"].get<int>(), "loot-box gift");
          if (type == "MysteryChest" && f.contains("weapons"))
            for (const nlohmann::json& w : f["weapons"])
              if (w.contains("weaponIndex")) check(w["weaponIndex"].get<int>() - 1, "chest weapon");
        }
        if (j.is_object() || j.is_array())
          for (const nlohmann::json& child : j)
            stack.push_back(&child);
      }
    }
  RecordProperty("authoredNumbers", checked);
  // A walk that finds nothing (a moved folder, a renamed type) would pass without checking.
  EXPECT_GE(checked, 2) << "the weapon rig's first and backup weapons were not found";
}

}  // namespace
}  // namespace qm::game::testing
