// The scripted endings: the bomb level (pickup, zone, plant, detonation) and the hostage rescue.
#include <gtest/gtest.h>

#include "enemies/BombPickupTrigger.h"
#include "enemies/HostageLevelScript.h"
#include "enemies/PipeHitRelay.h"
#include "engine/core/Clock.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiButton.h"
#include "player/PlayerCharacter.h"
#include "session/CountdownTimer.h"
#include "session/MissionZoneTrigger.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

// Plays two scripted missions to their ends, the bomb level by the blast and the hostage level by
// a broken pipe or an expired countdown. Zone entries, pickups and pipe hits are called directly
// on the scene's components, and the engine is then stepped so that the scripts' timed sequences
// run. Order matters in both: the bomb has to be picked up before the zone offers planting, and
// the pipe reacts only once the countdown is on. The outcome is read from the HUD, the session's
// result and the saved progress.
class BombLevelTest : public SessionTest {
 protected:
  void PlantWithPlayerAt(float distance) {
    StartLevel(5);
    gc->startMissionOnClick();  // the HUD with the bomb button comes up
    engine.StepFrame();
    engine::Collider& player = *gc->mainPlayer->Get<engine::Collider>();
    // Picking the bomb up only shows the button; it becomes usable with the player's entry into
    // the zone.
    level->object().GetInChildren<BombPickupTrigger>()->PickUp();
    engine::UiButton& button = *ui->bombBtn->Get<engine::UiButton>();
    EXPECT_TRUE(ui->bombBtn->selfShown());
    EXPECT_FALSE(button.interactable);
    auto* zone = level->object().GetInChildren<MissionZoneTrigger>();
    zone->OnTriggerBegin(player);
    EXPECT_TRUE(button.interactable);
    // Leaving must lock the button again, so the zone is entered, left and entered once more
    // before the click.
    zone->OnTriggerEnd(player);
    EXPECT_FALSE(button.interactable);
    zone->OnTriggerBegin(player);
    button.Click();
    EXPECT_FALSE(ui->bombBtn->selfShown());
    EXPECT_FALSE(ui->hpParent->selfShown());
    EXPECT_TRUE(level->plantedBomb->selfShown());
    EXPECT_EQ(Text(ui->timerObj->Get<CountdownTimer>()->timerText), "15 sec");
    // The text falls from 15 to 14 within this one frame, which is why 14.1 s are enough below for
    // the rest of the countdown.
    engine.StepFrame();
    EXPECT_EQ(Text(ui->timerObj->Get<CountdownTimer>()->timerText),
              "14 sec  to move away from the bomb");
    // The player runs off along x before the blast.
    glm::vec3 bomb = level->plantedBomb->transform().position();
    gc->fpsPlayer->transform().SetPosition(bomb + glm::vec3(distance, 0, 0));
    engine.StepSeconds(14.1);  // the countdown runs out
  }
};

// 6.9 m is just inside the deadly distance and the 7.0 m of the next test is just outside it, so
// the two pin the limit from both sides.
TEST_F(BombLevelTest, PlayerSixPointNineMetresAwayDiesAndTheBombLevelIsLost) {
  PlantWithPlayerAt(6.9f);
  EXPECT_TRUE(level->bombParticles->selfShown());
  EXPECT_TRUE(gc->_fpsPlayer->dead());
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_EQ(level->enemiesKilled, 0);
  // Longer than the two seconds after which the panel follows a won blast, so a panel wrongly on
  // its way would be up by now.
  engine.StepSeconds(3);
  EXPECT_FALSE(Shown(ui->plantBombCompletedParent));
  EXPECT_EQ(LevelsCleared(), 0);
}

TEST_F(BombLevelTest, PlayerSevenMetresAwaySurvivesAndThePanelFollowsTwoSecondsLater) {
  PlantWithPlayerAt(7.0f);
  EXPECT_FALSE(gc->_fpsPlayer->dead());
  ExpectBombLevelClearedByTheBlast();
}

TEST_F(BombLevelTest, TheBombButtonStaysHiddenUntilTheBombIsPickedUp) {
  StartLevel(5);
  gc->startMissionOnClick();
  engine.StepFrame();
  engine::Collider& player = *gc->mainPlayer->Get<engine::Collider>();
  auto* zone = level->object().GetInChildren<MissionZoneTrigger>();
  // Through the plant zone and out again with the bomb still lying at its spot.
  zone->OnTriggerBegin(player);
  // Leaving the zone is tried as well, since neither event may bring up the button while the bomb
  // is not carried.
  zone->OnTriggerEnd(player);
  EXPECT_FALSE(ui->bombBtn->selfShown());
  zone->OnTriggerBegin(player);
  EXPECT_FALSE(ui->bombBtn->selfShown()) << "nothing to plant";
  zone->OnTriggerEnd(player);
  level->object().GetInChildren<BombPickupTrigger>()->PickUp();
  EXPECT_TRUE(ui->bombBtn->selfShown());
  zone->OnTriggerBegin(player);
  EXPECT_TRUE(ui->bombBtn->Get<engine::UiButton>()->interactable);
}

class HostageLevelTest : public SessionTest {
 protected:
  // Starts level 6 and enters the zone, which throws the molotov; the waits in the tests count
  // from that moment.
  void EnterZone() {
    StartLevel(6);
    script = level->Get<HostageLevelScript>();
    ASSERT_NE(script, nullptr);
    level->object().GetInChildren<MissionZoneTrigger>()->OnTriggerBegin(
        *gc->mainPlayer->Get<engine::Collider>());
  }
  // The hit goes to entry 1, which carries the relay. Its effect is read from entry 0, the object
  // that disappears when the pipe breaks.
  void HitPipe() { script->breakablePipObjs[1]->Get<PipeHitRelay>()->ApplyDamage(30); }
  int FiresLit() const {
    int lit = 0;
    for (const auto& fire : script->fireObjs)
      lit += fire->selfShown();
    return lit;
  }
  HostageLevelScript* script = nullptr;
};

TEST_F(HostageLevelTest, MolotovThenFiresTwoTenthsApartThenHintAndCountdown) {
  // EnterZone is not used here because the pipe has to be hit once before the zone is entered.
  StartLevel(6);
  script = level->Get<HostageLevelScript>();
  HitPipe();  // before the molotov: nothing
  EXPECT_TRUE(script->breakablePipObjs[0]->selfShown());
  level->object().GetInChildren<MissionZoneTrigger>()->OnTriggerBegin(
      *gc->mainPlayer->Get<engine::Collider>());
  EXPECT_TRUE(script->molotovFired);
  EXPECT_TRUE(script->molotovObj->selfShown());
  EXPECT_FALSE(Shown(ui->hudParent));
  // Counted from the zone entry, one fire burns at 1.5 s, two at 1.7 s and four at 2.1 s; the
  // countdown and the hint are up at 2.3 s.
  engine.StepSeconds(1.5);
  EXPECT_EQ(FiresLit(), 1);
  HitPipe();  // fires lighting, no countdown yet: still nothing
  EXPECT_TRUE(script->breakablePipObjs[0]->selfShown());
  engine.StepSeconds(0.2);
  EXPECT_EQ(FiresLit(), 2);
  engine.StepSeconds(0.4);
  EXPECT_EQ(FiresLit(), 4);
  EXPECT_FALSE(ui->timerObj->selfShown());
  engine.StepSeconds(0.2);
  EXPECT_TRUE(ui->timerObj->selfShown());
  EXPECT_TRUE(ui->hintMenuParent->selfShown());
}

TEST_F(HostageLevelTest, OnePipeHitCompletesTheLevelSixPointSevenSecondsLater) {
  EnterZone();
  // The countdown is on by 2.3 s, so after 3 s a pipe hit counts.
  engine.StepSeconds(3);
  ASSERT_TRUE(ui->timerObj->selfShown());
  HitPipe();
  HitPipe();  // the pipe breaks once
  EXPECT_FALSE(ui->timerObj->selfShown());
  EXPECT_FALSE(script->breakablePipObjs[0]->selfShown());
  // 0.3 s of pipe pieces, 2.5 s, four fires out 0.6 s apart, 1.5 s. (The engine turns a wait of
  // 0.6 s, a float, into one tick more than 36 frames, so each of those ends a frame late.)
  engine.StepSeconds(6.6);
  EXPECT_FALSE(Shown(ui->hostageLevelCompleteParent));
  EXPECT_EQ(FiresLit(), 0);
  EXPECT_TRUE(script->waterStreams[3]->selfShown());
  EXPECT_FALSE(script->molotovObj->selfShown());
  // This makes 6.8 s since the hit. The planned 6.7 s plus four late frames of 1/60 s come to
  // about 6.77 s, so the panel is missing at 6.6 s and present now.
  engine.StepSeconds(0.2);
  EXPECT_TRUE(Shown(ui->hostageLevelCompleteParent));
  EXPECT_FLOAT_EQ(engine.clock().timeScale(), 0);
  EXPECT_EQ(LevelsCleared(), 6);
  EXPECT_EQ(Dollars(), 300);
  EXPECT_EQ(InterstitialsAsked(), 0);
  EXPECT_EQ(analytics.events(), std::vector<std::string>{"begin normal_lv_6"});
}

TEST_F(HostageLevelTest, ExpiredCountdownGivesExactlyOneGameOver) {
  EnterZone();
  // 2.3 s for the countdown to appear, then 30.5 s to outlast it.
  engine.StepSeconds(2.3 + 30.5);
  EXPECT_EQ(gc->result(), SessionResult::GameOver);
  EXPECT_TRUE(Shown(ui->gameOverParent));
  HitPipe();  // too late
  // The ending takes under 7 s after a valid hit, so 10 s would reveal one started by the late
  // hit.
  engine.StepSeconds(10);
  EXPECT_FALSE(Shown(ui->hostageLevelCompleteParent));
  EXPECT_EQ(InterstitialsAsked(), 1);
  EXPECT_EQ(analytics.Count("failed normal_lv_6 none"), 1);
  EXPECT_EQ(Globals::levelsFailedOnTrot, 1);
}

TEST_F(HostageLevelTest, SecondZoneEntryThrowsNoSecondMolotov) {
  EnterZone();
  engine.StepSeconds(3);
  level->object().GetInChildren<MissionZoneTrigger>()->OnTriggerBegin(
      *gc->mainPlayer->Get<engine::Collider>());
  EXPECT_TRUE(engine.log().Contains("the molotov was already thrown"));
  // The running countdown is still up, so the second entry did not start the sequence over.
  EXPECT_TRUE(ui->timerObj->selfShown());
}

}  // namespace
}  // namespace qm::game::testing
