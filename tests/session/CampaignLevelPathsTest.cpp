// Every place a campaign level asks the player to reach, or sends its enemies to, can be walked
// to from the player's start on the level's navigation mesh: each enemy, its patrol, alert,
// cover and move-and-fire points, the guided points, and every trigger and terminal that
// completes an objective. A wall across a doorway or a crate on a point fails here.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "enemies/BombPickupTrigger.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/NpcAI.h"
#include "engine/nav/NavSurface.h"
#include "session/MissionZoneTrigger.h"
#include "session/ObjectiveTrigger.h"
#include "session/SecurityMachine.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

// How near the end of a path must come to its target, in metres along the ground: the mesh
// keeps an agent radius from walls, and a terminal's trigger stands by its console.
constexpr float REACHED = 1.5f;

class CampaignLevelPathsTest : public SessionTest, public ::testing::WithParamInterface<int> {
 protected:
  struct Target {
    std::string what;
    glm::vec3 at;
  };

  std::vector<Target> Targets() const {
    std::vector<Target> targets;
    SceneObject& root = level->object();
    const auto add = [&](const SceneObject* object, const std::string& what) {
      if (object) targets.push_back({what + " " + object->Path(), object->transform().position()});
    };
    const auto addAll = [&](const std::vector<Ref<SceneObject>>& points, const std::string& what) {
      for (const Ref<SceneObject>& point : points)
        add(point.get(), what);
    };
    for (EnemyBase* enemy : root.GetAllInChildren<EnemyBase>(true))
      add(&enemy->object(), "hit-scan enemy");
    for (NpcAI* npc : root.GetAllInChildren<NpcAI>(true))
      add(&npc->object(), "NPC");
    for (EnemySoldierAI* soldier : root.GetAllInChildren<EnemySoldierAI>(true)) {
      add(&soldier->object(), "soldier");
      addAll(soldier->WalkingPoints, "walking point");
      addAll(soldier->AlertPoints, "alert point");
      addAll(soldier->CoverPoints, "cover point");
      addAll(soldier->MoveWhileFire, "move-and-fire point");
    }
    addAll(level->playerPoints, "guided point");
    for (ObjectiveTrigger* trigger : root.GetAllInChildren<ObjectiveTrigger>(true))
      add(&trigger->object(), "objective trigger");
    for (MissionZoneTrigger* zone : root.GetAllInChildren<MissionZoneTrigger>(true))
      add(&zone->object(), "mission zone");
    for (SecurityMachine* machine : root.GetAllInChildren<SecurityMachine>(true))
      add(&machine->object(), "terminal");
    for (BombPickupTrigger* bomb : root.GetAllInChildren<BombPickupTrigger>(true))
      add(&bomb->object(), "bomb");
    return targets;
  }
};

TEST_P(CampaignLevelPathsTest, EveryEnemyPointAndObjectiveIsReachableFromTheStart) {
  StartLevel(GetParam());
  ASSERT_NE(level, nullptr);
  auto* surface = level->object().Get<engine::NavSurface>();
  ASSERT_NE(surface, nullptr) << level->object().Path() << " has no navigation mesh";
  ASSERT_TRUE(surface->EnsureBuilt());
  ASSERT_TRUE(level->playerStartingPosition);
  const glm::vec3 start = level->playerStartingPosition->transform().position();
  const std::vector<Target> targets = Targets();
  ASSERT_FALSE(targets.empty());
  for (const Target& target : targets) {
    const engine::NavPath path = surface->FindPath(start, target.at);
    ASSERT_EQ(path.status, engine::NavStatus::Complete)
        << target.what << ": " << engine::NavStatusName(path.status);
    ASSERT_FALSE(path.corners.empty());
    const glm::vec3 end = path.corners.back();
    EXPECT_LE(glm::distance(glm::vec2(end.x, end.z), glm::vec2(target.at.x, target.at.z)), REACHED)
        << target.what << " is not reached";
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, CampaignLevelPathsTest,
                         ::testing::Values(2, 3, 4, 5, 6, 14, 15, 16, 17, 18, 19, 20),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace qm::game::testing
