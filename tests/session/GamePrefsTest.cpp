// First-run defaults, relaunches and the add-and-clamp update of the preference wrapper.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/SceneSwitcher.h"
#include "session/GamePrefs.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

using GamePrefsTest = SessionTest;

TEST_F(GamePrefsTest, FreshStoreHoldsTheFirstRunValues) {
  StartUp();
  engine::Preferences& prefs = engine.prefs();
  EXPECT_EQ(prefs.GetInt("Dollars", -1), 300);
  EXPECT_EQ(prefs.GetInt("Grenades", -1), 5);
  EXPECT_EQ(prefs.GetInt("playerWeapon", -1), 6);
  EXPECT_EQ(prefs.GetInt("playerSecondaryWeapon", -1), 1);
  EXPECT_EQ(prefs.GetString("weaponType"), "PrimaryWeapon");
  EXPECT_EQ(prefs.GetString("primaryWeapon"), "Assault");
  EXPECT_EQ(prefs.GetString("secondaryWeapon"), "Pistol");
  EXPECT_EQ(prefs.GetInt("music", -1), 0);
  EXPECT_EQ(prefs.GetInt("sound", -1), 0);
  EXPECT_EQ(prefs.GetInt("default", -1), 1);
  EXPECT_EQ(prefs.GetInt("selectedLevel", -1), 1);
  EXPECT_EQ(prefs.GetString("isManualShoot"), "YES");
  EXPECT_EQ(GamePrefs::GetStringGameKeyValue("gameMode"), "null");
}

TEST_F(GamePrefsTest, RelaunchKeepsChangedValuesAndReturnsToManualFire) {
  // The store as a previous launch left it.
  engine.prefs().SetInt("default", 1);
  engine.prefs().SetInt("Dollars", 1234);
  engine.prefs().SetInt("Grenades", 0);
  engine.prefs().SetString("isManualShoot", "NO");
  StartUp();
  EXPECT_EQ(engine.prefs().GetInt("Dollars", 0), 1234);
  EXPECT_EQ(engine.prefs().GetInt("Grenades", -1), 0);
  EXPECT_EQ(engine.prefs().GetString("isManualShoot"), "YES");
  // A first-run value missing beside the marker (a store cut short) comes back; the values
  // present are kept as they are.
  EXPECT_EQ(engine.prefs().GetInt("playerWeapon", -1), 6);
}

TEST_F(GamePrefsTest, AddAndClampNeverLeavesADebt) {
  StartUp();
  struct Case {
    const char* key;
    int before;  // -1: absent
    int add;
    int after;
  };
  const Case cases[] = {
      {"Dollars", 300, -500, 0},
      {"Dollars", 300, -300, 0},
      {"Dollars", 300, 187, 487},
      {"freshKey", -1, 40, 40},
      {"freshKey2", -1, -5, 0},
      // Sums saturate: a reward near the limit keeps the limit instead of overflowing to 0.
      {"Dollars", INT_MAX - 10, 100, INT_MAX},
      {"Dollars", INT_MAX, INT_MAX, INT_MAX},
      {"Dollars", 5, INT_MIN, 0},
  };
  for (const Case& c : cases) {
    if (c.before >= 0) engine.prefs().SetInt(c.key, c.before);
    GamePrefs::SetVariableIntegerGameKeyValue(c.key, c.add);
    EXPECT_EQ(engine.prefs().GetInt(c.key, -99), c.after) << c.key << " " << c.add;
  }
}

TEST_F(GamePrefsTest, CopyInALaterSceneDestroysItselfAndLeavesTheStoreAlone) {
  StartUp();
  GamePrefs* live = GamePrefs::instance.get();
  engine.prefs().SetString("isManualShoot", "NO");
  ASSERT_TRUE(engine.scenes().Load("GamePlay"));
  engine.StepFrame();
  EXPECT_EQ(GamePrefs::instance.get(), live);
  EXPECT_EQ(engine.FindAll<GamePrefs>().size(), 1u);
  EXPECT_EQ(engine.prefs().GetString("isManualShoot"), "NO");
}

}  // namespace
}  // namespace qm::game::testing
