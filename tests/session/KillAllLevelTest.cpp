// The kill-all level from briefing to reward: level 1 of the gameplay scene.
#include <gtest/gtest.h>

#include <limits>

#include "engine/audio/SoundSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiButton.h"
#include "player/InputControl.h"
#include "player/PlayerCharacter.h"
#include "session/ObjectiveCompletePanel.h"
#include "session/TouchInputController.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

using KillAllLevelTest = SessionTest;

TEST_F(KillAllLevelTest, OnlyTheCurrentLevelIsShownAndThePlayerStandsAtItsStart) {
  // Set before start-up, so the session comes up with level 3 as the current one.
  Globals::currentLevelNumber = 3;
  StartUp();
  ASSERT_TRUE(StartCampaignLevel(engine, 3));
  gc = GameController::instance.get();
  ASSERT_NE(gc, nullptr);
  for (std::size_t i = 0; i < gc->levels.size(); ++i)
    if (gc->levels[i]) {  // an empty slot is a level not built yet
      // Level numbers count from 1 and the list from 0, so level 3 is slot 2, and every other
      // filled slot must be hidden.
      EXPECT_EQ(gc->levels[i]->selfShown(), i == 2) << "level root " << i + 1;
    }
  ASSERT_TRUE(gc->level);
  EXPECT_EQ(gc->level->object().name, "Level3");
  glm::vec3 start = gc->level->playerStartingPosition->transform().position();
  glm::vec3 at = gc->mainPlayer->transform().position();
  // Only x and z are compared; the height may differ from the marker's.
  EXPECT_NEAR(at.x, start.x, 1e-4);
  EXPECT_NEAR(at.z, start.z, 1e-4);
  glm::vec3 forward = gc->mainPlayer->transform().forward();
  EXPECT_NEAR(forward.z, -1, 1e-4);  // turned 180 degrees
  // The view starts facing the same way, and keeps the body there.
  engine.StepSeconds(1.0);
  EXPECT_NEAR(gc->mainPlayer->transform().forward().z, -1, 1e-3);
  const engine::Camera* camera = engine::Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_NEAR(camera->transform().forward().z, -1, 0.05);
}

TEST_F(KillAllLevelTest, BriefingReadsTheLevelMissionAndNumberedObjectivesAndItsButtonShowsTheHud) {
  StartLevel(2);
  ui = gc->ui.get();
  EXPECT_EQ(Text(ui->missionDetailText),
            "Level 2\nRecover the radar unit, then hold the valley.\n");
  EXPECT_EQ(Text(ui->ObjectiveDetailsText), "1.  Pick up the radar\n2.  Eliminate all 4 enemies\n");
  EXPECT_FALSE(Shown(ui->hudParent));
  EXPECT_FALSE(Shown(ui->levelStartParent));
  // The briefing comes in stages, counted from the level's start: at 1.5 s the panel is up without
  // its button, at 4.0 s the button is there, and by 4.5 s it has grown to full scale.
  engine.StepSeconds(1.5);
  EXPECT_TRUE(Shown(ui->levelStartParent));
  EXPECT_FALSE(Shown(ui->startMissionBtn));
  engine.StepSeconds(2.5);
  EXPECT_TRUE(Shown(ui->startMissionBtn));
  engine.StepSeconds(0.5);
  EXPECT_NEAR(ui->startMissionBtn->transform().localScale().x, 1, 1e-4);
  ui->startMissionBtn->Get<engine::UiButton>()->Click();
  EXPECT_TRUE(Shown(ui->hudParent));
  EXPECT_FALSE(Shown(ui->levelStartParent));
}

TEST_F(KillAllLevelTest, MusicFadesInToFourTenthsInEightTenthsOfASecondAndOutAtTheEnd) {
  StartLevel(1);
  engine::SoundSource* music = gc->music.get();
  ASSERT_NE(music, nullptr);
  // The fade is linear: after 0.4 of its 0.8 s the volume is half of 0.4, that is 0.2. The next
  // step reaches 0.85 s, just past the end, where the volume must rest exactly on its target.
  engine.StepSeconds(0.4);
  EXPECT_NEAR(music->volume, 0.2, 0.01);
  engine.StepSeconds(0.45);
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  engine.StepSeconds(2);
  EXPECT_FLOAT_EQ(music->volume, 0.4f);
  KillEnemies(12);
  // The fade-out takes the same 0.8 s, back through 0.2 at the halfway point, and must stop at 0.
  // A game over, by contrast, mutes the music at once.
  engine.StepSeconds(0.4);
  EXPECT_NEAR(music->volume, 0.2, 0.01);
  engine.StepSeconds(0.5);
  EXPECT_FLOAT_EQ(music->volume, 0);
}

TEST_F(KillAllLevelTest, LastKillCompletesTheMissionAndPaysTheRewardFiveSecondsLater) {
  StartLevel(1);
  int dollarsBefore = Dollars();
  // Leaves 75 of 100 health, which gives the health bonus below an odd value to round.
  gc->_fpsPlayer->ApplyDamage(25, nullptr, false);
  InputControl* input = gc->input->input.get();
  // Simulates a finger still on the trigger at the moment of victory; completing the mission has
  // to release it, or the weapon would go on firing with the controls hidden.
  input->fireHold = true;
  // Three head shots and eight plain kills make eleven of twelve, so the counter reads 1 and the
  // mission is still open.
  HeadShotKills(3);
  KillEnemies(8);
  engine.StepFrame();
  EXPECT_EQ(Text(ui->enemyCount), "1");
  EXPECT_EQ(gc->result(), SessionResult::Running);
  EXPECT_FALSE(
      Shown(ui->objectivePanel ? Ref<SceneObject>(&ui->objectivePanel->object()) : nullptr));

  KillEnemies(1);  // the twelfth
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  EXPECT_TRUE(ui->objectivePanel->object().shownInScene());
  EXPECT_EQ(ui->objectivePanel->message, "Congrats!\n\nObjective 1 is completed.");
  EXPECT_FALSE(input->fireHold);
  EXPECT_FALSE(Shown(gc->controlsUI));

  // Nothing is paid or shown at 4.9 s; the next tenth completes the five seconds.
  engine.StepSeconds(4.9);
  EXPECT_EQ(Dollars(), dollarsBefore);
  EXPECT_FALSE(Shown(ui->missionCompleteParent));
  EXPECT_EQ(InterstitialsAsked(), 0);

  engine.StepSeconds(0.1);
  EXPECT_TRUE(Shown(ui->missionCompleteParent));
  EXPECT_FALSE(Shown(ui->hudParent));
  // The reward adds up as 12 kills at 100 = 1200, 3 head shots at 50 = 150, half of the 75 health
  // rounded down = 37, and 500 for the level: 1887 in total.
  EXPECT_EQ(Text(ui->enemiesKilledVal), "12");
  EXPECT_EQ(Text(ui->enemiesKilledBonus), "1200");
  EXPECT_EQ(Text(ui->headShotsVal), "3");
  EXPECT_EQ(Text(ui->headShotsBonus), "150");
  EXPECT_EQ(Text(ui->healthRemainingVal), "75%");
  EXPECT_EQ(Text(ui->healthRemainingBonus), "37");
  EXPECT_EQ(Text(ui->levelReward), "500");
  EXPECT_EQ(Text(ui->totalRewardText), "1887");
  EXPECT_EQ(Dollars(), dollarsBefore + 1887);
  EXPECT_EQ(LevelsCleared(), 1);
  EXPECT_EQ(InterstitialsAsked(), 1);
  engine.StepSeconds(0.5);  // real time: the interstitial shows also while the game is frozen
  EXPECT_EQ(InterstitialsShown(), 1);
  EXPECT_EQ(analytics.Count("completed normal_lv_1"), 1);
  EXPECT_TRUE(ui->doubleRewardBtn->interactable);

  // Doubling pays once, however often it is asked for.
  ui->doubleRewardBtn->Click();
  EXPECT_EQ(Text(ui->totalRewardText), "3774");
  EXPECT_EQ(Dollars(), dollarsBefore + 2 * 1887);
  EXPECT_FALSE(ui->doubleRewardBtn->interactable);
  // Called directly, past the button that is now disabled, so the rule of paying once must hold in
  // the controller and not only in the UI.
  gc->doubltTheReward();
  EXPECT_EQ(Dollars(), dollarsBefore + 2 * 1887);
}

TEST_F(KillAllLevelTest, ARewardOnABalanceNearTheLimitKeepsTheLimitAndDoublingStaysThere) {
  constexpr int LIMIT = std::numeric_limits<int>::max();
  // The marker of a finished first run keeps start-up from replacing the balance set on the next
  // line.
  engine.prefs().SetInt("default", 1);
  // Only 100 below the limit, while this win is worth 1200 + 50 + 500 = 1750, so a plain addition
  // would overflow. The doubled reward then meets a balance already at the limit.
  engine.prefs().SetInt("Dollars", LIMIT - 100);
  StartLevel(1);
  KillEnemies(12);
  engine.StepSeconds(5.1);
  ASSERT_TRUE(Shown(ui->missionCompleteParent));
  EXPECT_EQ(Dollars(), LIMIT);
  ui->doubleRewardBtn->Click();
  EXPECT_EQ(Dollars(), LIMIT);
}

TEST_F(KillAllLevelTest, LevelsClearedIsRaisedButNeverLowered) {
  engine.prefs().SetInt("default", 1);
  // Winning level 1 on its own would record 1; the stored 5 is higher and must survive a replay of
  // an early level.
  engine.prefs().SetInt("LevelsCleared", 5);
  StartLevel(1);
  KillEnemies(12);
  engine.StepSeconds(5);
  EXPECT_TRUE(Shown(ui->missionCompleteParent));
  EXPECT_EQ(LevelsCleared(), 5);
}

TEST_F(KillAllLevelTest, KillsBeyondTheTotalAndADeathInTheRewardWindowPayNothingMore) {
  StartLevel(1);
  int dollarsBefore = Dollars();
  KillEnemies(12);
  gc->setMissionCompleted();  // a re-entered trigger or a late report
  engine.StepSeconds(2);
  // The death comes two seconds into the five-second wait. The win stands, but health is read when
  // the reward is worked out, so its bonus drops from 50 to 0, the middle term of the sum below.
  gc->_fpsPlayer->ApplyDamage(500, nullptr, false);  // dies before the reward screen
  engine.StepSeconds(4);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
  EXPECT_EQ(Dollars(), dollarsBefore + 1200 + 0 + 500);
  EXPECT_FALSE(Shown(ui->gameOverParent));
  EXPECT_EQ(InterstitialsAsked(), 1);
  EXPECT_EQ(analytics.events(),
            (std::vector<std::string>{"begin normal_lv_1", "completed normal_lv_1"}));
}

}  // namespace
}  // namespace qm::game::testing
