// The touch glue on the player rig: the movement stick into the movement axes and the run flag,
// a finger dragged on free screen into look deltas, and the HUD buttons' timings. The look
// object reads the record here (OnUI off), so the record shows what the glue wrote.
#include <gtest/gtest.h>

#include "engine/controls/InputInjection.h"
#include "engine/prefs/Preferences.h"
#include "tests/player/PlayerRig.h"

namespace qm::game::testing {
namespace {

// Screen points the tests depend on: a finger at the first must land on a HUD button, and one at
// the second on nothing, since the glue treats the two differently.
constexpr glm::vec2 FIRE_BUTTON{1720, 200};
constexpr glm::vec2 FREE_SCREEN{1000, 600};

class TouchGlueTest : public PlayerRigTest {
 protected:
  void SetUp() override {
    Load();
    look->OnUI = false;
  }
  // Remembers where each finger is, because FingerMove takes an absolute point while Move is given
  // an offset. Call Down before Move for the same id, and keep ids within 0 to 3, the size of at_.
  void Down(int id, glm::vec2 at) {
    at_[id] = at;
    fingers().FingerDown(id, at);
  }
  void Move(int id, glm::vec2 by) {
    at_[id] += by;
    fingers().FingerMove(id, at_[id]);
  }
  glm::vec2 at_[4];
};

TEST_F(TouchGlueTest, StickPushedNearlyFullyForwardOrBackRuns) {
  struct Case {
    float vertical, moveY;
    bool sprint;
  };
  // The axis is twice the stick: 0.95 gives 1.9. Running starts somewhere above 0.9, as 0.9 itself
  // must still walk, and the sign of the push does not matter.
  const Case cases[] = {
      {0.95f, 1.9f, true}, {-0.95f, -1.9f, true}, {0.9f, 1.8f, false}, {0.5f, 1.0f, false}};
  for (const Case& c : cases) {
    engine::InputInjection::PushJoystick(engine, "Stick", {0, c.vertical});
    engine.StepFrame();
    EXPECT_NEAR(input->moveY, c.moveY, 1e-5f) << c.vertical;
    EXPECT_EQ(input->sprintHold, c.sprint) << c.vertical;
  }
  engine::InputInjection::PushJoystick(engine, "Stick", {0.5f, 0});
  engine.StepFrame();
  EXPECT_NEAR(input->moveX, 1.0f, 1e-5f);
}

TEST_F(TouchGlueTest, FingerOnAButtonAndAnotherDraggingOnFreeScreenLookByTheSecond) {
  Down(1, FIRE_BUTTON);
  Down(2, FREE_SCREEN);
  engine.StepFrame();
  // The button finger moves on both axes, so a lookX of 0 shows that its movement was left out.
  // The free finger's 20 pixels give 20 * 0.08 * 0.5 = 0.8.
  Move(1, {30, 30});
  Move(2, {0, 20});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input->lookX, 0);
  EXPECT_FLOAT_EQ(input->lookY, 20 * 0.08f * 0.5f);
}

TEST_F(TouchGlueTest, OnlyAButtonFingerKeepsTheLookAndLiftingItZeroesTheLook) {
  // Nonzero starting values tell a look left alone from one overwritten with zero.
  input->lookX = 0.3f;
  input->lookY = 0.2f;
  Down(1, FIRE_BUTTON);
  engine.StepFrame();
  Move(1, {25, 0});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input->lookX, 0.3f);
  EXPECT_FLOAT_EQ(input->lookY, 0.2f);
  fingers().FingerUp(1);
  engine.StepFrame();
  EXPECT_EQ(input->lookX, 0);
  EXPECT_EQ(input->lookY, 0);
}

TEST_F(TouchGlueTest, TinyMovesAreInsideTheDeadBand) {
  Down(1, FREE_SCREEN);
  engine.StepFrame();
  // Each axis is judged by itself: 0.05 across is dropped, while 0.5 upward passes and gives 0.02.
  Move(1, {0.05f, 0.5f});
  engine.StepFrame();
  EXPECT_EQ(input->lookX, 0);
  EXPECT_FLOAT_EQ(input->lookY, 0.5f * 0.08f * 0.5f);
}

TEST_F(TouchGlueTest, RestingOrLiftedFingerGivesNoLook) {
  Down(1, FREE_SCREEN);
  engine.StepFrame();
  Move(1, {40, 0});
  engine.StepFrame();
  EXPECT_GT(input->lookX, 0);
  engine.StepFrame();  // resting
  EXPECT_EQ(input->lookX, 0);
  Move(1, {40, 0});
  engine.StepFrame();
  EXPECT_GT(input->lookX, 0);
  fingers().FingerUp(1);
  engine.StepFrame();
  EXPECT_EQ(input->lookX, 0);
}

TEST_F(TouchGlueTest, DisabledGlueClearsTheLook) {
  input->lookX = input->lookY = 1;
  // No frame is stepped afterwards, so the clearing has to happen inside the disabling call.
  glue->SetEnabled(false);
  EXPECT_EQ(input->lookX, 0);
  EXPECT_EQ(input->lookY, 0);
}

TEST_F(TouchGlueTest, NextGrenadeIsHeldForATenthOfASecond) {
  glue->selectNextGrenade();
  EXPECT_TRUE(input->selectGrenPress);
  // At 60 frames a second five frames are 0.083 s, still inside the hold, and the sixth reaches
  // 0.1 s.
  engine.StepFrames(5);
  EXPECT_TRUE(input->selectGrenPress);
  engine.StepFrame();
  EXPECT_FALSE(input->selectGrenPress);
}

TEST_F(TouchGlueTest, ButtonsWriteTheRecord) {
  // Zoom is a toggle on one handler, while grenade and walk each have a press and a release
  // handler.
  glue->zoomBtnOnClick();
  EXPECT_TRUE(input->zoomHold);
  glue->zoomBtnOnClick();
  EXPECT_FALSE(input->zoomHold);
  glue->selectGrenade();
  EXPECT_TRUE(input->grenadeHold);
  glue->deselectGrenade();
  EXPECT_FALSE(input->grenadeHold);
  glue->walkBtnPreseed();
  EXPECT_EQ(input->moveY, 1);
  glue->walkBtnUnPressed();
  EXPECT_EQ(input->moveY, 0);
}

TEST_F(TouchGlueTest, RunReleaseLetsTheForwardAxisRunDownOverATwoTenthsSecond) {
  // Without the stick and the record's own polling, only the buttons write moveY.
  glue->walker.Reset();
  input->SetEnabled(false);
  glue->runBtnPressed();
  EXPECT_TRUE(input->sprintHold);
  EXPECT_EQ(input->moveY, 1);
  glue->runBtnUnPressed();
  EXPECT_FALSE(input->sprintHold);
  // Six frames are 0.1 s, half of the 0.2 s decay, so the axis has fallen from 1 to 0.5.
  engine.StepFrames(6);
  EXPECT_NEAR(input->moveY, 0.5f, 1e-4f);
  engine.StepFrames(6);
  EXPECT_NEAR(input->moveY, 0, 1e-5f);
  engine.StepFrame();  // the last sliver, then the decay ends
  EXPECT_EQ(input->moveY, 0);
  engine.StepFrame();
  EXPECT_FALSE(glue->IsRoutineRunning("RunDecay"));
}

TEST(TouchGlueSensitivityTest, StoredSensitivityIsClampedToAFifthToOne) {
  struct Case {
    bool stored;
    float value, sensitivity;
  };
  // 5 is cut to 1, 0.1 is raised to 0.2, 0.7 passes unchanged, and with nothing stored the default
  // is 0.5.
  const Case cases[] = {{true, 5, 1}, {true, 0.1f, 0.2f}, {false, 0, 0.5f}, {true, 0.7f, 0.7f}};
  for (const Case& c : cases) {
    // Each case needs its own engine, with the preference written before the rig loads and starts.
    Globals::Reset();
    Engine engine;
    if (c.stored) engine.prefs().SetFloat("Sensitivity", c.value);
    ASSERT_TRUE(engine.scenes().LoadFile(PLAYER_RIG));
    engine.StepFrame();
    EXPECT_FLOAT_EQ(engine.FindFirst<TouchInputController>()->sensitivity, c.sensitivity);
  }
}

}  // namespace
}  // namespace qm::game::testing
