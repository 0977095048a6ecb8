// `quellmark --headless --level N` starts a campaign level as the main menu would, and the
// summary line names the session.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using json = nlohmann::json;
using engine::test::TempFolder;

TEST(LevelRunTest, AFreshStoreStartsLevelOneWithItsFirstRunValuesAndASessionSummary) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--frames", "120", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("scene=GamePlay"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("result=running"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("level=1"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("dollars=300"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());
  EXPECT_EQ(state["preferences"]["gameMode"], "Campaign");
  EXPECT_EQ(state["preferences"]["playerWeapon"], 6);
  EXPECT_EQ(state["preferences"]["isManualShoot"], "YES");
}

TEST(LevelRunTest, ALevelGoesWithNeitherASceneNorASceneFile) {
  TempFolder folder;
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--scene", "Demo"}, folder.path());
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.ErrLines().size(), 1u) << result.err;
}

TEST(LevelRunTest, TheZombieModeStartsItsArenaAndAnArenaItLacksIsOneLineAndExitTwo) {
  TempFolder folder;
  const std::string data = (folder / "data").string();
  const ProcessResult arena = RunQuellmark(
      {"--headless", "--mode", "Zombies", "--level", "1", "--frames", "60", "--data-dir", data},
      folder.path());
  ASSERT_EQ(arena.exitCode, 0) << arena.err;
  EXPECT_NE(arena.out.find("scene=GamePlayZombies"), std::string::npos) << arena.out;
  EXPECT_NE(arena.out.find("level=1"), std::string::npos) << arena.out;
  struct Case {
    std::vector<std::string> args;
  } cases[] = {{{"--mode", "Zombies", "--level", "2"}},
               {{"--mode", "Zombies"}},
               {{"--mode", "Survival", "--level", "1"}}};
  for (const Case& c : cases) {
    std::vector<std::string> args{"--headless", "--frames", "10", "--data-dir", data};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult result = RunQuellmark(args, folder.path());
    EXPECT_EQ(result.exitCode, 2) << c.args.back();
    EXPECT_EQ(result.ErrLines().size(), 1u) << result.err;
  }
}

}  // namespace
}  // namespace qm::app::testing
