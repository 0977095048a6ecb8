// Level 1 played by the committed input script, as CI runs it: the player turns to the stone
// wall behind the start and fires the rifle at it, and the shots leave marks from the pool on
// the wall's face.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "QuellmarkProcess.h"
#include "StateDumpReading.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

constexpr float WALL_FACE_Z = -30.0f;  // the south wall's face towards the compound
constexpr float MARK_LIFT = 0.025f;

TEST(CompoundWallPlayedTest, ShotsAtTheWallLeaveMarksFromThePoolOnItsFace) {
  TempFolder folder;
  const std::string dump = (folder / "dump.json").string();
  const ProcessResult result =
      RunQuellmark({"--headless", "--level", "1", "--seconds", "7", "--script",
                    std::string(QM_TEST_DATA_DIR) + "/app/level1-wall-shot.jsonl", "--data-dir",
                    (folder / "data").string(), "--dump-state", dump},
                   folder.path());
  ASSERT_EQ(result.exitCode, 0) << result.err;
  EXPECT_NE(result.out.find("script=17/17"), std::string::npos) << result.out;
  const json state = json::parse(ReadFile(dump), nullptr, false);
  ASSERT_FALSE(state.is_discarded());

  // The stone wall's mark templates, as the weapon effects list them in the pool.
  const json& effects = FieldsOf(state, "PlayerLook/MainCamera/Weapons", "WeaponImpactEffects");
  const json& registry = FieldsOf(state, "Pool", "ObjectPool")["objRegistry"];
  ASSERT_FALSE(effects["stoneMarksID"].empty());
  int onTheWall = 0;
  for (const json& id : effects["stoneMarksID"]) {
    for (const json& copy : registry[id.get<int>()]["pooledObjs"]) {
      const std::string path = copy["ref"];
      if (path.rfind("Pool/", 0) == 0) continue;  // still in the pool
      EXPECT_EQ(path.rfind("Levels/Level1/", 0), 0u) << path;
      ++onTheWall;
    }
  }
  EXPECT_GE(onTheWall, 2) << "the burst's shots each left a mark";
  // Each mark out there sits just off the wall's face.
  int placed = 0;
  for (const json& object : state["objects"]) {
    const std::string path = object["path"];
    if (path.rfind("Levels/Level1/BulletMark", 0) != 0 || path.find("/Decal") != std::string::npos)
      continue;
    if (!object["shownInScene"].get<bool>()) continue;
    EXPECT_NEAR(object["position"][2].get<float>(), WALL_FACE_Z + MARK_LIFT, 1e-3f) << path;
    ++placed;
  }
  EXPECT_EQ(placed, onTheWall);
}

}  // namespace
}  // namespace qm::app::testing
