// Every place a campaign level asks the player to reach, or sends its enemies to, can be walked
// to from the player's start on the level's navigation mesh: each enemy, its patrol, alert,
// cover and move-and-fire points, the run and strafe points of the hit-scan gunmen, the NPC
// waypoints, spawn points and the points a guide leads to, the guided points, and every
// trigger and terminal that completes an objective. A wall across a doorway or a crate on a
// point fails here.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "enemies/BombPickupTrigger.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyReturnToPlace.h"
#include "enemies/EnemyRunToPoints.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/EnemyStrafeMotion.h"
#include "enemies/NpcAI.h"
#include "enemies/NpcMoveTrigger.h"
#include "enemies/NpcSpawner.h"
#include "enemies/RunnerEnemy.h"
#include "enemies/StrafingEnemy.h"
#include "enemies/WaypointGroup.h"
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
    const auto addPoints = [&](const std::vector<glm::vec3>& points, const SceneObject& enemy,
                               const std::string& what) {
      for (const glm::vec3& point : points)
        targets.push_back({what + " of " + enemy.Path(), point});
    };
    for (EnemyBase* enemy : root.GetAllInChildren<EnemyBase>(true))
      add(&enemy->object(), "hit-scan enemy");
    for (RunnerEnemy* runner : root.GetAllInChildren<RunnerEnemy>(true))
      addPoints(runner->moveToPoints, runner->object(), "run point");
    for (EnemyRunToPoints* runner : root.GetAllInChildren<EnemyRunToPoints>(true))
      addPoints(runner->moveToPoints, runner->object(), "run point");
    for (StrafingEnemy* strafer : root.GetAllInChildren<StrafingEnemy>(true))
      addPoints({strafer->maxMoveToPos}, strafer->object(), "strafe end");
    for (EnemyStrafeMotion* strafer : root.GetAllInChildren<EnemyStrafeMotion>(true))
      addPoints({strafer->maxMoveTo}, strafer->object(), "strafe end");
    for (EnemyReturnToPlace* walker : root.GetAllInChildren<EnemyReturnToPlace>(true))
      addPoints({walker->positionToTake}, walker->object(), "post");
    for (NpcAI* npc : root.GetAllInChildren<NpcAI>(true)) {
      add(&npc->object(), "NPC");
      if (npc->waypointGroup) addAll(npc->waypointGroup->wayPoints, "waypoint");
    }
    for (NpcMoveTrigger* trigger : root.GetAllInChildren<NpcMoveTrigger>(true)) {
      add(&trigger->object(), "move trigger");
      add(trigger->movePosition.get(), "move point");
    }
    for (NpcSpawner* spawner : root.GetAllInChildren<NpcSpawner>(true))
      addAll(spawner->spawningPositions, "spawn point");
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
  if (!surface) {
    // Nothing walks a mesh on the terminals level or the hit-scan gunmen's yard, so they carry
    // none: one is baked here from the same geometry, with the player's radius, and not cached.
    surface = &level->object().Add<engine::NavSurface>();
    surface->useCache = false;
  }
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
                         ::testing::Range(1, 21),  // every campaign level
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace qm::game::testing
