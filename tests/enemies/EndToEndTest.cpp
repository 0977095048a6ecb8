// The main road on the session's gameplay scene: the player's rifle rounds kill every NPC of
// the kill-all level through their damage entries, the mission completes and pays.
#include <gtest/gtest.h>

#include "tests/enemies/NpcFixture.h"

namespace qm::game::testing {
namespace {

using EndToEndTest = CampaignNpcTest;

TEST_F(EndToEndTest, RifleKillsOfEveryNpcCompleteTheKillAllLevelAndPay) {
  gc->startMissionOnClick();
  engine.StepFrame();
  int before = Dollars();
  std::vector<CharacterDamage*> npcs = level->object().GetAllInChildren<CharacterDamage>();
  ASSERT_EQ(static_cast<int>(npcs.size()), level->totalEnemiesCount);
  // Three rounds of 35 each, 0.1 s apart: the third kills.
  for (CharacterDamage* npc : npcs) {
    for (int round = 0; round < 3; ++round) {
      engine.StepFrames(6);
      glm::vec3 from = PlayerPosition();
      npc->ApplyDamage(35, npc->transform().position() - from, from, PlayerTransform(), true, false,
                       nullptr, 0);
    }
    EXPECT_TRUE(npc->dead());
  }
  EXPECT_EQ(level->enemiesKilled, 12);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  engine.StepSeconds(4.9);
  EXPECT_EQ(Dollars(), before);
  engine.StepSeconds(0.2);
  // 12 kills × 100, no head shots, half of the full health, the level's 500.
  EXPECT_EQ(Dollars(), before + 1200 + 50 + 500);
}

}  // namespace
}  // namespace qm::game::testing
