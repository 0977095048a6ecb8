// How each level type is won, the radar objective of level 2, and objective triggers.
#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "player/HealthPickup.h"
#include "session/ObjectiveTrigger.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

using LevelTypesTest = SessionTest;

// Supplies the collider that the tests pass to a trigger by hand, without walking the player
// there. Call it only after StartLevel: the player must exist and carry a collider, since the
// result is dereferenced.
engine::Collider& PlayerCollider(GameController& gc) {
  return *gc.mainPlayer->Get<engine::Collider>();
}

// The weapon and grenade numbers come from the first-run values of the store, so changing those
// defaults changes what this test must expect.
TEST_F(LevelTypesTest, FreshStoreStartsLevelOneHoldingWeaponSix) {
  StartLevel(1);
  EXPECT_EQ(gc->mainGunIndex, 6);
  EXPECT_EQ(gc->grenadeCount, 5);
  EXPECT_EQ(gc->flashCount, 0);
  EXPECT_EQ(Text(ui->enemyCount), "12");
  EXPECT_EQ(Text(ui->HPText), "100");
  EXPECT_EQ(Text(ui->grenadeCountText), "5");
}

TEST_F(LevelTypesTest, OpenObjectiveKeepsTheLastKillFromWinning) {
  StartLevel(2);  // no radar owned: objective 1 (pick it up) is open
  ASSERT_FALSE(level->objectives[0].objectiveStatus);
  // All four enemies die while the radar still lies there. The kill objective is ticked off, but
  // the level checks for a win at the kill, and at that moment objective 1 is open.
  KillEnemies(4);
  EXPECT_TRUE(level->objectives[1].objectiveStatus);  // the kill objective, with its popup
  EXPECT_EQ(gc->result(), SessionResult::Running);
  // Taking the radar afterwards completes the open objective but does not win a kill-all level.
  level->object().GetInChildren<HealthPickup>()->PickUpItem(gc->fpsPlayer.get());
  EXPECT_TRUE(level->CheckIsAllObjectivesCompleted());
  // Longer than the five seconds between a win and its reward screen, so a delayed win would be
  // seen too.
  engine.StepSeconds(6);
  EXPECT_EQ(gc->result(), SessionResult::Running);
  EXPECT_FALSE(Shown(ui->missionCompleteParent));
}

TEST_F(LevelTypesTest, BothTypeLevelWinsThroughTheObjectivePath) {
  StartLevel(3);
  ASSERT_EQ(level->levelType, LevelType::bothType);
  KillEnemies(3);
  EXPECT_EQ(gc->result(), SessionResult::Running);  // the extraction point is still open
  auto* trigger = level->object().GetInChildren<ObjectiveTrigger>();
  // Calls the handler directly instead of moving the player into the volume, so the outcome does
  // not hang on physics steps.
  trigger->OnTriggerBegin(PlayerCollider(*gc));
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  EXPECT_FALSE(trigger->particleEffect->selfShown());
  engine.StepSeconds(5);
  // 3 kills at 100, no head shots, half of the full 100 health, and the level's own 700: 1050.
  EXPECT_EQ(Text(ui->totalRewardText), std::to_string(300 + 0 + 50 + 700));
}

// The same level in the reverse order: with the extraction point already done, two of three kills
// change nothing, and the third completes the last objective and wins.
TEST_F(LevelTypesTest, BothTypeLevelAlsoWinsAtTheKillThatCompletesTheLastObjective) {
  StartLevel(3);
  level->object().GetInChildren<ObjectiveTrigger>()->OnTriggerBegin(PlayerCollider(*gc));
  KillEnemies(2);
  EXPECT_EQ(gc->result(), SessionResult::Running);
  KillEnemies(1);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
}

TEST_F(LevelTypesTest, ObjectiveTypeLevelNeverWinsFromKills) {
  StartLevel(5);
  ASSERT_EQ(level->levelType, LevelType::ObjectiveType);
  // CompleteObjective takes the number shown to the player, counted from 1, while the objectives
  // list is indexed from 0.
  gc->CompleteObjective(1);
  KillEnemies(3);
  // Even with the three kills made and both objectives complete, the session stays in Running; six
  // more seconds confirm that no reward screen follows.
  gc->CompleteObjective(2);
  EXPECT_TRUE(level->CheckIsAllObjectivesCompleted());
  engine.StepSeconds(6);
  EXPECT_EQ(gc->result(), SessionResult::Running);
  EXPECT_FALSE(Shown(ui->missionCompleteParent));
}

TEST_F(LevelTypesTest, LevelTwoWithTheRadarOwnedStartsWithObjectiveOneDone) {
  // Has to be stored before the level starts, because ownership is what decides at the start
  // whether objective 1 is already done and the pickup hidden.
  engine.prefs().SetString("radar", "equipped");
  StartLevel(2);
  EXPECT_TRUE(level->objectives[0].objectiveStatus);
  EXPECT_FALSE(level->objectiveParent->selfShown());
  EXPECT_FALSE(level->NoMap);
  EXPECT_TRUE(Shown(gc->radar));
  EXPECT_FALSE(ui->uiElement->selfShown());
  // With objective 1 done beforehand, the same four kills that leave the level open without the
  // radar now win it.
  KillEnemies(4);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
}

TEST_F(LevelTypesTest, LevelTwoWithoutTheRadarPointsTheMarkerAtThePickup) {
  StartLevel(2);
  EXPECT_TRUE(level->NoMap);
  EXPECT_FALSE(gc->radar->selfShown());
  EXPECT_TRUE(ui->uiElement->selfShown());
  // The marker follows the very object that holds the pickup, so the player is led to it while
  // there is no map.
  EXPECT_EQ(ui->worldSpaceObject, level->objectiveParent);
  EXPECT_TRUE(level->objectiveParent->selfShown());
}

TEST_F(LevelTypesTest, ObjectiveNumbersOutsideTheLevelAreIgnored) {
  StartLevel(1);
  // Level 1 has a single objective, so 1 is the only valid number: 0 and 2 sit just outside on
  // either side, -1 and 99 farther off.
  for (int index : {0, 2, -1, 99}) {
    gc->CompleteObjective(index);
    EXPECT_FALSE(level->objectives[0].objectiveStatus) << index;
  }
  EXPECT_FALSE(ui->objectivePanel->object().selfShown());
  EXPECT_TRUE(engine.log().Contains("there is no objective 2"));
}

TEST_F(LevelTypesTest, AMissingLevelRootIsALogLineAndNoLevel) {
  Globals::currentLevelNumber = 40;
  StartUp();
  // Starting still reports success for a number without a level root; the absence shows only in
  // the null level and in the log.
  ASSERT_TRUE(StartCampaignLevel(engine, 40));
  engine.StepFrame();
  gc = GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  EXPECT_FALSE(gc->level);
  EXPECT_TRUE(engine.log().Contains("there is no level 40"));
  // With no level set, both calls must return without touching one, and the wait shows that no
  // reward is queued. The balance stays at the first-run 300.
  gc->CompleteObjective(1);
  gc->setMissionCompleted();
  engine.StepSeconds(6);  // no crash, no payment
  EXPECT_EQ(Dollars(), 300);
}

}  // namespace
}  // namespace qm::game::testing

namespace qm::game::testing {
namespace {

class EveryLevelTest : public SessionTest, public ::testing::WithParamInterface<int> {};

// Five seconds take in the whole briefing, so the log covers the loading of the scene as well as
// its first timed steps. The comparison relies on log levels being ordered by severity.
TEST_P(EveryLevelTest, LevelStartsFromTheSceneFileWithoutErrorsOrWarnings) {
  StartLevel(GetParam());
  engine.StepSeconds(5);
  ASSERT_TRUE(gc->level);
  for (const auto& line : engine.log().Lines())
    EXPECT_LT(line.level, engine::LogLevel::Warning) << line.category << ": " << line.message;
}

// Each number becomes a test of its own, so a failure names its level. A level that is not in this
// list is not covered by the check.
INSTANTIATE_TEST_SUITE_P(Campaign, EveryLevelTest, ::testing::Values(1, 2, 3, 4, 5, 6));

}  // namespace
}  // namespace qm::game::testing
