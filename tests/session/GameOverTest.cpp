// Game over: the head-shot level's failure, the player's death, the freeze and the latch.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/VoiceMixer.h"
#include "engine/core/Clock.h"
#include "player/PlayerCharacter.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

using GameOverTest = SessionTest;

// Level 4 has five enemies, and its first objective needs at least three head shots. Two head-shot
// kills and two plain ones leave one enemy, so the fifth kill decides the level: with only two
// head shots it ends in game over rather than a win.
TEST_F(GameOverTest, HeadShotLevelFailsAtTheLastKillWithTooFewHeadShotsAndPlaysNoDeathSound) {
  StartLevel(4);
  auto& mixer = engine.Service<engine::VoiceMixer>();
  for (const std::string& clip : gc->deathClips)
    mixer.clips().Add(clip, 1.0);
  HeadShotKills(2);
  KillEnemies(2);
  // One death sound per kill so far (the level's music plays besides them).
  const auto deathSounds = [&] {
    // Filters the mixer's record down to the controller's death clips, because the music is in the
    // same record. It captures by reference, so each call counts what has been played up to that
    // moment.
    return std::count_if(mixer.Played().begin(), mixer.Played().end(), [&](const auto& played) {
      return std::find(gc->deathClips.begin(), gc->deathClips.end(), played.clip) !=
             gc->deathClips.end();
    });
  };
  EXPECT_EQ(deathSounds(), 4);
  // With the record emptied, the check after the last kill needs no filter: the deciding kill must
  // start no sound of any kind, a death clip included.
  mixer.ClearPlayed();
  KillEnemies(1);
  EXPECT_TRUE(mixer.Played().empty());
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_TRUE(Shown(ui->gameOverParent));
  EXPECT_FALSE(level->objectives[0].objectiveStatus);
  EXPECT_EQ(analytics.Count("failed normal_lv_4 none"), 1);
  // Asking for the interstitial and showing it are counted apart: the request is made at once with
  // the game over, the showing follows a little later.
  EXPECT_EQ(InterstitialsAsked(), 1);
  engine.StepSeconds(0.5);  // real time: the interstitial shows also while the game is frozen
  EXPECT_EQ(InterstitialsShown(), 1);
}

// The counterpart of the failing case: one more head shot, again with five kills in all (3 + 2),
// turns the same last kill into a win. The result is read without stepping a frame, so it has to
// be settled inside the kill itself.
TEST_F(GameOverTest, HeadShotLevelWithEnoughHeadShotsCompletesItsFirstObjective) {
  StartLevel(4);
  HeadShotKills(3);
  KillEnemies(2);
  EXPECT_TRUE(level->objectives[0].objectiveStatus);
  EXPECT_EQ(gc->result(), SessionResult::MissionComplete);
}

TEST_F(GameOverTest, TimeFreezesOneAndAHalfSecondsAfterTheGameOverScreen) {
  StartLevel(1);
  // 150 damage is more than the player's 100 health, so one hit kills. The screen change and the
  // muted music are checked before any frame runs, which means they happen within the damage call.
  gc->_fpsPlayer->ApplyDamage(150, nullptr, false);
  EXPECT_TRUE(Shown(ui->gameOverParent));
  EXPECT_FALSE(Shown(ui->hudParent));
  EXPECT_FLOAT_EQ(gc->music->volume, 0);
  // The two steps bracket the freeze: at 1.45 s the clock still runs at full speed, and at 1.45 +
  // 0.05 = 1.5 s it has stopped.
  engine.StepSeconds(1.45);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1);
  engine.StepSeconds(0.05);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
}

TEST_F(GameOverTest, LaterCompletionOrSecondGameOverChangesNothing) {
  StartLevel(1);
  gc->setGameOver();
  // Read after the first game over, so it already includes that failure; the later calls must not
  // raise it again.
  int failedRun = Globals::levelsFailedOnTrot;
  gc->setGameOver();
  gc->_fpsPlayer->ApplyDamage(150, nullptr, false);
  // Twelve kills are all of level 1's enemies and would win a running session. The six seconds
  // that follow outlast the five-second delay of a reward, so a payment that slipped through would
  // show in the balance of 300.
  KillEnemies(12);
  engine.StepSeconds(6);
  EXPECT_EQ(Globals::levelsFailedOnTrot, failedRun);
  EXPECT_EQ(Dollars(), 300);
  EXPECT_FALSE(Shown(ui->missionCompleteParent));
  EXPECT_EQ(InterstitialsAsked(), 1);
  EXPECT_EQ(analytics.events(),
            (std::vector<std::string>{"begin normal_lv_1", "failed normal_lv_1 none"}));
}

// The count lives in Globals, not in the scene, so it survives the reloads: the attempts read 1,
// 2, 3, and the fourth wraps to 0. The analytics event and the interstitial do not wrap and come
// once per attempt.
TEST_F(GameOverTest, FourGameOversInARowWrapTheFailedCountToZero) {
  StartUp();
  std::vector<int> seen;
  for (int attempt = 0; attempt < 4; ++attempt) {
    ASSERT_TRUE(engine.scenes().Load("GamePlay"));  // a replay, as the game-over button does
    engine.StepFrame();
    // The controller is looked up anew in each round, since a reload brings a fresh one whose
    // game-over latch is open again.
    GameController::instance->setGameOver();
    seen.push_back(Globals::levelsFailedOnTrot);
    // Two seconds pass the 1.5 s freeze, so the next load begins from a stopped clock, as a real
    // replay does.
    engine.StepSeconds(2);
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));
  EXPECT_EQ(analytics.Count("failed normal_lv_1 none"), 4);
  EXPECT_EQ(InterstitialsAsked(), 4);
}

TEST_F(GameOverTest, OnlyAGameOverOnLevel5MarksItFailedSoItsNextStartExplainsTheFlashbang) {
  // Level 4 has to come first: both rounds use the same store, and a flag left by level 5 would
  // hide whether level 4 writes it.
  for (const int levelNumber : {4, 5}) {
    SCOPED_TRACE(levelNumber);
    StartLevel(levelNumber);
    gc->_fpsPlayer->ApplyDamage(150, nullptr, false);
    EXPECT_EQ(gc->result(), SessionResult::GameOver);
    EXPECT_EQ(engine.prefs().GetInt("isLevel5FailedOnce", 0), levelNumber == 5 ? 1 : 0);
  }
  // The replay's start button sets up the throwables: the instructions come first.
  ui->restartLevel();
  engine.StepFrame();
  // After the reload, gc and ui still refer to the previous session, so the new UI is reached
  // through the current instance.
  GameplayUI* replay = GameController::instance->ui.get();
  ASSERT_NE(replay, nullptr);
  replay->setUpHUdButton();
  EXPECT_TRUE(Shown(replay->flashBangInstructionPopup));
  EXPECT_FALSE(Shown(replay->hudParent));
}

TEST_F(GameOverTest, ReplayButtonReloadsTheLevelFromItsStart) {
  StartLevel(1);
  KillEnemies(3);
  gc->setGameOver();
  // Lets the freeze take hold first; otherwise a time scale of 1 after the replay would not prove
  // that the restart sets the clock going again.
  engine.StepSeconds(2);
  ui->restartLevel();
  engine.StepFrame();
  GameController* replay = GameController::instance.get();
  ASSERT_NE(replay, nullptr);
  EXPECT_NE(replay, gc);
  EXPECT_EQ(replay->result(), SessionResult::Running);
  EXPECT_EQ(replay->level->enemiesKilled, 0);
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 1);
}

}  // namespace
}  // namespace qm::game::testing
