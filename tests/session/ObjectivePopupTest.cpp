// The objective popup's typewriter and the countdown, in scaled time.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "session/CountdownTimer.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

using ObjectivePopupTest = SessionTest;

TEST_F(ObjectivePopupTest, PopupGrowsInTypesItsMessageAndClosesASecondLater) {
  StartLevel(1);
  ObjectiveCompletePanel& popup = *ui->objectivePanel;
  popup.typeCharacterOffset = 0.1f;
  gc->CompleteObjective(1);
  const std::string message = "Congrats!\n\nObjective 1 is completed.";
  ASSERT_EQ(popup.message, message);
  engine.StepSeconds(0.5);  // the smoothed scale settles well inside half a second
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 1);
  std::string typed = Text(popup.description);
  ASSERT_FALSE(typed.empty());
  EXPECT_EQ(message.rfind(typed, 0), 0u);
  // Paused: nothing more is typed.
  engine.clock().SetTimeScale(0);
  engine.StepSeconds(3);
  EXPECT_EQ(Text(popup.description), typed);
  engine.clock().SetTimeScale(1);
  // Another objective meanwhile changes the message but not the text being typed.
  popup.InitPanel(2);
  engine.StepSeconds(0.1 * static_cast<double>(message.size()));
  EXPECT_EQ(Text(popup.description), message);
  EXPECT_TRUE(popup.object().selfShown());
  engine.StepSeconds(1.1);
  EXPECT_FALSE(popup.object().selfShown());
  EXPECT_EQ(Text(popup.description), "");
  EXPECT_FLOAT_EQ(popup.transform().localScale().x, 0);
}

TEST_F(ObjectivePopupTest, BombCountdownShowsWholeSecondsAndExpiresOnceOnTheNextFrame) {
  StartLevel(5);
  ui->showBombTimer();
  CountdownTimer& timer = *ui->timerObj->Get<CountdownTimer>();
  EXPECT_EQ(Text(timer.timerText), "15 sec");
  engine.StepFrame();
  EXPECT_EQ(Text(timer.timerText), "14 sec  to move away from the bomb");
  engine.clock().SetTimeScale(0);
  engine.StepSeconds(30);
  EXPECT_EQ(Text(timer.timerText), "14 sec  to move away from the bomb");
  engine.clock().SetTimeScale(1);
  engine.StepSeconds(14.0);  // just under a second left
  EXPECT_EQ(Text(timer.timerText), "0 sec  to move away from the bomb");
  EXPECT_TRUE(ui->timerObj->selfShown());
  engine.StepFrame();  // expiry: the bomb goes off
  EXPECT_FALSE(ui->timerObj->selfShown());
  EXPECT_TRUE(level->bombParticles->selfShown());
}

}  // namespace
}  // namespace qm::game::testing
