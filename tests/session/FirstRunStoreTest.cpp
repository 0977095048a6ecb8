// The first-run values on a real store: a write that fails in the middle of the first run (a
// full disk, a kill) never leaves the marker without the values.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"
#include "session/GameStart.h"

namespace qm::game::testing {
namespace {

void RawSql(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

class FirstRunStoreTest : public ::testing::Test {
 protected:
  engine::test::TempFolder folder;
  std::filesystem::path file = folder / std::string(engine::PREFERENCES_FILE_NAME);

  // One launch of the game on the folder's store: the start-up scene and one frame.
  void Launch() {
    engine::EngineConfig config;
    config.dataDir = folder.path();
    engine::Engine engine(config);
    ASSERT_TRUE(engine.scenes().Load(STARTUP_SCENE));
    engine.StepFrame();
  }
  std::unique_ptr<engine::SqlitePreferences> Reopen() {
    return engine::SqlitePreferences::Open(file);
  }
};

TEST_F(FirstRunStoreTest, AWriteFailingInTheMiddleOfTheFirstRunLeavesNeitherMarkerNorValues) {
  // A store that refuses one first-run value, as a disk that fills up half way would.
  engine::SqlitePreferences::Open(file).reset();
  RawSql(file,
         "CREATE TRIGGER full_disk BEFORE INSERT ON preferences WHEN NEW.key = 'Grenades' "
         "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END;");
  Launch();
  {
    auto prefs = Reopen();
    EXPECT_FALSE(prefs->Has("default")) << "no marker without its values";
    EXPECT_FALSE(prefs->Has("Dollars"));
  }
  // The disk has room again: the next launch writes the first run whole.
  RawSql(file, "DROP TRIGGER full_disk");
  Launch();
  auto prefs = Reopen();
  EXPECT_EQ(prefs->GetInt("default"), 1);
  EXPECT_EQ(prefs->GetInt("Dollars", -1), 300);
  EXPECT_EQ(prefs->GetInt("Grenades", -1), 5);
  EXPECT_EQ(prefs->GetString("secondaryWeapon"), "Pistol");
}

TEST_F(FirstRunStoreTest, AStoreWithTheMarkerButMissingValuesGetsThemBackAndKeepsTheRest) {
  {
    auto prefs = Reopen();
    prefs->SetInt("default", 1);
    prefs->SetInt("playerWeapon", 6);
    prefs->SetInt("Dollars", 0);  // spent: a value present is never restored
  }
  Launch();
  auto prefs = Reopen();
  EXPECT_EQ(prefs->GetInt("Dollars", -1), 0);
  EXPECT_EQ(prefs->GetInt("Grenades", -1), 5);
  EXPECT_EQ(prefs->GetString("weaponType"), "PrimaryWeapon");
  EXPECT_EQ(prefs->GetString("primaryWeapon"), "Assault");
  EXPECT_EQ(prefs->GetInt("playerSecondaryWeapon", -1), 1);
}

}  // namespace
}  // namespace qm::game::testing
