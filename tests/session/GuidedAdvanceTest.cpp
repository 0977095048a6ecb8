// The guided advance of the convoy road (campaign level 20), stepped headless: the briefing's
// start button sets the player walking to the first stop; at each stop its soldiers step out
// one by one, and only once every one of them is dead does the walk go on, 2 s later.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <glm/geometric.hpp>

#include "player/InputControl.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

class GuidedAdvanceTest : public SessionTest {
 protected:
  static constexpr int CONVOY_ROAD = 20;
  static constexpr double FRAME = 1.0 / 60;

  void SetUp() override {
    StartLevel(CONVOY_ROAD);
    ASSERT_NE(level, nullptr);
    input = gc->fpsPlayer->Get<InputControl>();
    ASSERT_NE(input, nullptr);
  }

  bool StepUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (double t = 0; t < maxSeconds; t += FRAME) {
      if (condition()) return true;
      engine.StepFrame();
    }
    return condition();
  }
  bool Arrived() const { return level->currentPointIndex >= 0 && !input->changePoint; }
  float FromPoint(int index) const {
    const glm::vec3 player = gc->fpsPlayer->transform().position();
    const glm::vec3 point =
        level->playerPoints[static_cast<std::size_t>(index)]->transform().position();
    return glm::distance(glm::vec2(player.x, player.z), glm::vec2(point.x, point.z));
  }
  bool SoldierShown(const std::string& name) {
    SceneObject* soldier = engine.FindByPath("Levels/Level20/" + name);
    return soldier && soldier->shownInScene();
  }

  InputControl* input = nullptr;
};

TEST_F(GuidedAdvanceTest, TheStartButtonSetsTheWalkOffToTheFirstStopTwoSecondsLater) {
  engine.StepSeconds(3);
  EXPECT_EQ(level->currentPointIndex, -1) << "no walk before the start button";
  gc->startMissionOnClick();
  engine.StepSeconds(1.9);
  EXPECT_EQ(level->currentPointIndex, -1);
  engine.StepSeconds(0.2);
  EXPECT_EQ(level->currentPointIndex, 0);
  EXPECT_TRUE(input->changePoint) << "walking";
  ASSERT_TRUE(StepUntil([&] { return Arrived(); }, 10));
  EXPECT_LT(FromPoint(0), 1.5f);
}

TEST_F(GuidedAdvanceTest, TheWalkGoesOnOnlyOnceEverySoldierOfTheStopIsDead) {
  gc->startMissionOnClick();
  ASSERT_TRUE(StepUntil([&] { return Arrived(); }, 15));
  // The stop's two soldiers step out one by one.
  ASSERT_TRUE(StepUntil([&] { return SoldierShown("Soldier11"); }, 1.5));
  EXPECT_FALSE(SoldierShown("Soldier12"));
  ASSERT_TRUE(StepUntil([&] { return SoldierShown("Soldier12"); }, 2));
  KillEnemies(1);
  engine.StepSeconds(4);
  EXPECT_EQ(level->currentPointIndex, 0) << "one of the stop's soldiers still stands";
  KillEnemies(1);
  engine.StepSeconds(1.9);
  EXPECT_EQ(level->currentPointIndex, 0);
  engine.StepSeconds(0.2);
  EXPECT_EQ(level->currentPointIndex, 1);
  ASSERT_TRUE(StepUntil([&] { return Arrived(); }, 15));
  EXPECT_LT(FromPoint(1), 1.5f);
  EXPECT_FALSE(SoldierShown("Soldier31")) << "the last stop's soldiers wait for the player";
}

TEST_F(GuidedAdvanceTest, SoldiersKilledBeforeTheirStopHasWokenThemAllHoldTheWalkUntilTheLast) {
  gc->startMissionOnClick();
  ASSERT_TRUE(StepUntil([&] { return Arrived(); }, 15));
  ASSERT_TRUE(StepUntil([&] { return SoldierShown("Soldier11"); }, 1.5));
  KillEnemies(1);  // before the second has stepped out
  engine.StepSeconds(4);
  EXPECT_EQ(level->currentPointIndex, 0);
  ASSERT_TRUE(SoldierShown("Soldier12"));
  KillEnemies(1);
  engine.StepSeconds(2.1);
  EXPECT_EQ(level->currentPointIndex, 1);
}

}  // namespace
}  // namespace qm::game::testing
