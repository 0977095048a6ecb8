// The later campaign levels stand in the part of the world the session keeps for them: once the
// start button has hidden the environment segments a level does without, the level's play area
// (its start and every enemy) is nearer to each segment still shown than to any hidden one, so
// the world round the player is the one the level belongs to.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "enemies/EnemySoldierAI.h"
#include "enemies/NpcAI.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

class LevelSegmentsTest : public SessionTest, public ::testing::WithParamInterface<int> {
 protected:
  std::vector<glm::vec3> PlayArea() const {
    std::vector<glm::vec3> points = {level->playerStartingPosition->transform().position()};
    SceneObject& root = level->object();
    for (EnemyBase* enemy : root.GetAllInChildren<EnemyBase>(true))
      points.push_back(enemy->transform().position());
    for (NpcAI* npc : root.GetAllInChildren<NpcAI>(true))
      points.push_back(npc->transform().position());
    for (EnemySoldierAI* soldier : root.GetAllInChildren<EnemySoldierAI>(true))
      points.push_back(soldier->transform().position());
    return points;
  }
  static float Across(glm::vec3 a, glm::vec3 b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
  }
};

TEST_P(LevelSegmentsTest, ThePlayAreaIsNearerToEveryKeptSegmentThanToAnyHiddenOne) {
  StartLevel(GetParam());
  ASSERT_NE(level, nullptr);
  gc->setUpEnvoirment();
  std::vector<SceneObject*> kept, hidden;
  for (const Ref<SceneObject>& segment : gc->segments)
    (segment->selfShown() ? kept : hidden).push_back(segment.get());
  ASSERT_FALSE(kept.empty());
  ASSERT_FALSE(hidden.empty());
  for (const glm::vec3& point : PlayArea())
    for (SceneObject* shown : kept)
      for (SceneObject* gone : hidden)
        EXPECT_LT(Across(point, shown->transform().position()),
                  Across(point, gone->transform().position()))
            << "(" << point.x << ", " << point.z << ") is nearer to the hidden " << gone->name
            << " than to the kept " << shown->name;
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelSegmentsTest, ::testing::Values(14, 15, 16, 17, 18, 19, 20),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace qm::game::testing
