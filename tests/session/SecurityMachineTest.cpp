// The security machines of level 8, played on foot: the player walks to a terminal with the
// movement joystick and holds the HUD's unlock button until the bar fills. The gate terminal
// (a door, objective 1, bar maximum 100) slides the gate 4 units at 2 units a second; the
// server terminal (plain, objective 2) disappears.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/Collider.h"
#include "engine/ui/UiSlider.h"
#include "player/SmoothLook.h"
#include "session/SecurityMachine.h"
#include "tests/session/ControlsFixture.h"

namespace qm::game::testing {
namespace {

constexpr const char* UNLOCK = "Canvas/HUD/UnlockButton";

// Each test starts on foot outside the gate terminal's trigger. Walks end on a condition rather
// than after a fixed time, so the tests don't depend on the walking speed, only on arriving within
// the limit.
class SecurityMachineTest : public ControlsTest {
 protected:
  void SetUp() override {
    PlayLevel(8);
    gate = engine.FindByPath("Levels/Level8/GateTerminal")->Get<SecurityMachine>();
    server = engine.FindByPath("Levels/Level8/ServerTerminal")->Get<SecurityMachine>();
    ASSERT_TRUE(gate && server);
    bar = ui->unlockSecurityBar.get();
    ASSERT_NE(bar, nullptr);
  }

  // Checks before each step, so a condition that already holds costs no frame, and once more after
  // the last one. The limit is counted at 60 frames a second: 4 s is at most 240 frames.
  bool StepUntil(const std::function<bool()>& done, double maxSeconds) {
    for (int frame = 0; frame < static_cast<int>(maxSeconds * 60); ++frame) {
      if (done()) return true;
      engine.StepFrame();
    }
    return done();
  }
  // The stick pushed forward (or back) until the condition holds; then let go.
  bool Walk(float forward, const std::function<bool()>& until, double maxSeconds = 4) {
    // The stick stays where it was pushed, so the player keeps walking until the second push
    // centres it. Two more frames run after that, and the returned result dates from before them.
    engine::InputInjection::PushJoystick(engine, "Joystick", {0, forward});
    bool reached = StepUntil(until, maxSeconds);
    engine::InputInjection::PushJoystick(engine, "Joystick", {0, 0});
    engine.StepFrames(2);
    return reached;
  }
  // Turned to face the point, then walked there until the condition holds.
  bool WalkTowards(glm::vec3 point, const std::function<bool()>& until) {
    // The heading is measured from +z towards +x: straight ahead in z gives 0 degrees, straight
    // along +x gives 90. Height is ignored. It is set once, before the walk, and not corrected on
    // the way.
    glm::vec3 d = point - gc->fpsPlayer->transform().position();
    engine.FindFirst<SmoothLook>()->SetHeading(glm::degrees(std::atan2(d.x, d.z)));
    engine.StepFrame();
    return Walk(1, until, 8);
  }
  bool UnlockButtonShown() { return Shown(ui->btn_UnLockSecurity); }
  // This and FirstPerson test the same three objects for opposite states. After a switch that
  // changed only some of them both are false, so checking one says more than denying the other.
  bool ThirdPerson() {
    return Shown(gc->thirdPersonModel) && Shown(gc->thirdPersonCam) && !Shown(gc->controlsUI);
  }
  bool FirstPerson() {
    return !Shown(gc->thirdPersonModel) && !Shown(gc->thirdPersonCam) && Shown(gc->controlsUI);
  }
  // Frames of holding until the machine unlocks (at most 10 s).
  int HoldUntilUnlocked(SecurityMachine& machine) {
    // The button is still held on return, and a caller that needs it up must release it. The count
    // includes the frame that unlocks, and a result of 600 means the time ran out first.
    EXPECT_TRUE(engine::InputInjection::PressUi(engine, UNLOCK));
    int frames = 0;
    while (!machine.isUnLocked && frames < 600) {
      engine.StepFrame();
      ++frames;
    }
    return frames;
  }

  SecurityMachine* gate = nullptr;
  SecurityMachine* server = nullptr;
  // The HUD has one bar for both machines, and its maximum follows the current one: 100 at the
  // gate terminal, 60 at the server terminal.
  engine::UiSlider* bar = nullptr;
};

TEST_F(SecurityMachineTest, TheTerminalsTriggerShowsTheUnlockButtonAndLeavingHidesIt) {
  EXPECT_FALSE(UnlockButtonShown());
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  EXPECT_EQ(gc->currentMachine.get(), gate);
  EXPECT_FLOAT_EQ(bar->maxValue, 100);
  ASSERT_TRUE(Walk(-1, [&] { return !UnlockButtonShown(); }));
  EXPECT_EQ(gc->currentMachine.get(), nullptr);
  // Leaving doesn't use the machine up: as long as it is locked, its trigger brings the button
  // back.
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
}

TEST_F(SecurityMachineTest, AHoldWorksTheMachineInThirdPersonAndFillsTheBarAtNinetyNineAndAHalf) {
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  ASSERT_TRUE(engine::InputInjection::PressUi(engine, UNLOCK));
  engine.StepFrame();
  EXPECT_TRUE(ThirdPerson());
  // The machine chooses the pose through its own offset. Unlocking puts "State" back to 0, which
  // is checked below.
  EXPECT_FLOAT_EQ(gc->thirdPersonModel->Get<engine::Animator>()->GetFloat("State"),
                  gate->animOffset);
  EXPECT_EQ(gc->thirdPersonModel->transform().position(),
            gate->thirdPersonPos->transform().position());
  EXPECT_TRUE(gate->Get<engine::SoundSource>()->enabled()) << "the unlocking sound";
  EXPECT_TRUE(Shown(bar->object()));
  // One bar unit per 1/60 s: the value after n frames of holding is n.
  engine.StepFrames(97);
  // The frame stepped right after the press counts too: 1 + 97 = 98. The next two frames bring 99,
  // still short of 99.5, and then 100.
  EXPECT_NEAR(bar->value, 98, 1e-3f);
  EXPECT_FALSE(gate->isUnLocked);
  engine.StepFrame();
  EXPECT_FALSE(gate->isUnLocked) << "99 of 100 is not full";
  engine.StepFrame();
  EXPECT_TRUE(gate->isUnLocked) << "100 reaches 99.5";
  EXPECT_FLOAT_EQ(gc->thirdPersonModel->Get<engine::Animator>()->GetFloat("State"), 0);
  // Nothing has released the button yet: the unlocking itself clears the HUD and stops the sound
  // while it is still held.
  EXPECT_FALSE(UnlockButtonShown());
  EXPECT_FALSE(bar->object().selfShown());
  EXPECT_FLOAT_EQ(bar->value, 0);
  EXPECT_FALSE(gate->Get<engine::SoundSource>()->enabled());
  EXPECT_FALSE(gate->myCollider->enabled());
}

TEST_F(SecurityMachineTest, TheGateSlidesFourUnitsInAboutTwoSecondsThenFinishes) {
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  HoldUntilUnlocked(*gate);
  SceneObject& part = *gate->movingObject;
  // Four units at 2 units a second take 2 s. After 1.85 s the gate has gone about 3.7 units. The
  // 0.2 s added below carries it past the end, and only then do the objective and the lamps
  // change.
  engine.StepSeconds(1.85);
  EXPECT_TRUE(part.selfShown()) << "still sliding";
  EXPECT_TRUE(part.Get<engine::SoundSource>()->enabled()) << "the slide's sound";
  EXPECT_FALSE(level->objectives[0].objectiveStatus);
  engine.StepSeconds(0.2);
  EXPECT_FALSE(part.selfShown());
  EXPECT_TRUE(level->objectives[0].objectiveStatus);
  EXPECT_TRUE(engine.FindByPath("Levels/Level8/GateLampGreen")->selfShown());
  EXPECT_FALSE(engine.FindByPath("Levels/Level8/GateLampRed")->selfShown());
  EXPECT_FALSE(gate->enabled());
  engine::InputInjection::ReleaseUi(engine, UNLOCK);  // with no machine: nothing happens
  engine.StepFrames(2);
  EXPECT_TRUE(FirstPerson());
  EXPECT_EQ(gc->currentMachine.get(), nullptr);
  // Out of its trigger and back: a finished machine never comes up again.
  const auto never = [] { return false; };
  // The condition never holds, so both walks last their full time and their false results are
  // ignored. The walk forward is 0.2 s longer than the walk back, so the player surely gets as far
  // as before.
  Walk(-1, never, 1);
  Walk(1, never, 1.2);
  EXPECT_FALSE(UnlockButtonShown());
  EXPECT_EQ(gc->currentMachine.get(), nullptr);
}

TEST_F(SecurityMachineTest, LettingGoEarlyEmptiesTheBarAndTheNextHoldStartsFromNothing) {
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  ASSERT_TRUE(engine::InputInjection::PressUi(engine, UNLOCK));
  engine.StepFrames(30);
  ASSERT_NEAR(bar->value, 30, 1e-3f);
  ASSERT_TRUE(engine::InputInjection::ReleaseUi(engine, UNLOCK));
  engine.StepFrame();
  EXPECT_FALSE(bar->object().selfShown());
  EXPECT_FLOAT_EQ(bar->value, 0);
  EXPECT_TRUE(FirstPerson());
  EXPECT_FALSE(gate->Get<engine::SoundSource>()->enabled());
  EXPECT_FALSE(gate->isUnLocked);
  EXPECT_TRUE(UnlockButtonShown()) << "still at the machine";
  // Had the bar kept its 30 units, 70 frames would have been enough. A full 100 shows that it
  // started from zero.
  EXPECT_EQ(HoldUntilUnlocked(*gate), 100) << "a whole hold again";
}

// The HUD going away under a held button (the player killed at the machine) lets go of it.
TEST_F(SecurityMachineTest, TheButtonHiddenMidHoldIsALetGo) {
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  ASSERT_TRUE(engine::InputInjection::PressUi(engine, UNLOCK));
  engine.StepFrames(20);
  ASSERT_TRUE(ThirdPerson());
  // The test sends no release at any point, so everything checked below has to follow from the
  // button being hidden.
  gc->setGameOver();
  engine.StepFrame();
  EXPECT_FLOAT_EQ(bar->value, 0);
  EXPECT_FALSE(bar->object().selfShown());
  EXPECT_FALSE(ui->isSecurityMachineInit);
  EXPECT_FALSE(gate->Get<engine::SoundSource>()->enabled());
  EXPECT_FALSE(gc->thirdPersonModel->selfShown());
  // At 20 units, another 80 frames would have filled the bar. These 120 would therefore have
  // unlocked the gate if the hold were still running.
  engine.StepSeconds(2);
  EXPECT_FALSE(gate->isUnLocked);
}

TEST_F(SecurityMachineTest, TheServerTerminalCompletesObjectiveTwoTheFrameAfterTheBarFills) {
  const glm::vec3 server_at = server->transform().position();
  // The way has a bend and each walk keeps a single heading, so it is done in two legs. The first
  // ends within half a unit of the corner in x and z, as a walker won't stop exactly on a point.
  ASSERT_TRUE(WalkTowards({-1.5f, 1, 0}, [&] {
    glm::vec3 p = gc->fpsPlayer->transform().position();
    return std::abs(p.x + 1.5f) < 0.5f && std::abs(p.z) < 0.5f;
  }));
  ASSERT_TRUE(WalkTowards(server_at, [&] { return UnlockButtonShown(); }));
  EXPECT_EQ(gc->currentMachine.get(), server);
  EXPECT_FLOAT_EQ(bar->maxValue, 60);
  EXPECT_EQ(HoldUntilUnlocked(*server), 60);
  // Unlocking and completing are separate steps. The machine is unlocked now, but its objective
  // and its disappearance come with the next frame, with no slide to wait for as at the gate.
  EXPECT_FALSE(level->objectives[1].objectiveStatus);
  EXPECT_TRUE(server->object().selfShown());
  engine.StepFrame();
  EXPECT_TRUE(level->objectives[1].objectiveStatus);
  EXPECT_FALSE(server->object().selfShown());
  // Objective 1 is still open, so completing objective 2 alone must not end the session.
  EXPECT_EQ(gc->result(), SessionResult::Running) << "the gate is still shut";
}

TEST_F(SecurityMachineTest, TheDesktopsUnlockKeyHoldsTheButton) {
  ASSERT_TRUE(Walk(1, [&] { return UnlockButtonShown(); }));
  // The test steps no frames of its own here, so a bar above 0 means that DesktopKey has already
  // run at least one with the key down.
  DesktopKey(engine::Key::E, true);
  EXPECT_TRUE(ThirdPerson());
  EXPECT_GT(bar->value, 0);
  DesktopKey(engine::Key::E, false);
  EXPECT_TRUE(FirstPerson());
  EXPECT_FLOAT_EQ(bar->value, 0);
}

}  // namespace
}  // namespace qm::game::testing
