// The gameplay HUD's named buttons drive the player's input record through the touch glue: a
// finger held on a button sets its flag, lifting it clears the flag, and a flag that another
// writer set is left alone while the button is untouched.
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "player/InputControl.h"
#include "tests/session/SessionFixture.h"

namespace qm::game::testing {
namespace {

class HudButtonsTest : public SessionTest {
 protected:
  static constexpr int FINGER = 4;

  void SetUp() override {
    engine.Service<engine::Screen>().SetSize(1920, 1080);
    StartLevel(1);
    gc->startMissionOnClick();
    engine.StepSeconds(0.5);
    ASSERT_TRUE(Shown(ui->hudParent));
    input = gc->fpsPlayer->Get<InputControl>();
    ASSERT_NE(input, nullptr);
  }

  glm::vec2 Centre(const std::string& button) {
    SceneObject* object = engine.FindByName(button);
    EXPECT_NE(object, nullptr) << button;
    return object ? object->Get<engine::UiRect>()->ScreenRect().center() : glm::vec2(-1, -1);
  }

  InputControl* input = nullptr;
};

TEST_F(HudButtonsTest, AHeldButtonSetsItsFlagUntilTheFingerLifts) {
  struct Case {
    const char* button;
    bool InputControl::*flag;
  } cases[] = {
      {"ShootButton", &InputControl::fireHold},
      {"JumpButton", &InputControl::jumpPress},
      {"CrouchButton", &InputControl::crouchHold},
      {"GrenadeButton", &InputControl::grenadeHold},
  };
  engine::Input& fingers = engine.Service<engine::Input>();
  for (const Case& c : cases) {
    fingers.FingerDown(FINGER, Centre(c.button));
    engine.StepFrame();
    EXPECT_TRUE(input->*c.flag) << c.button << " held";
    engine.StepFrames(3);
    EXPECT_TRUE(input->*c.flag) << c.button << " still held";
    fingers.FingerUp(FINGER);
    engine.StepFrame();
    EXPECT_FALSE(input->*c.flag) << c.button << " lifted";
    engine.StepFrames(2);
  }
}

TEST_F(HudButtonsTest, TheReloadButtonAsksForAReloadForTwelveFramesHeldOrNot) {
  engine::Input& fingers = engine.Service<engine::Input>();
  fingers.FingerDown(FINGER, Centre("ReloadButton"));
  engine.StepFrame();
  int frames = 0;
  while (input->reloadPress && frames < 100) {
    engine.StepFrame();
    ++frames;
  }
  EXPECT_EQ(frames, 12) << "0.2 s at 60 frames a second";
  EXPECT_FALSE(input->reloadPress) << "still held, the request is over";
  fingers.FingerUp(FINGER);
  engine.StepFrames(2);
  EXPECT_FALSE(input->reloadPress);
}

TEST_F(HudButtonsTest, AnUntouchedFireButtonLeavesAnotherWritersFireAlone) {
  input->fireHold = true;  // as the auto-fire check writes it
  engine.StepFrames(5);
  EXPECT_TRUE(input->fireHold);
}

}  // namespace
}  // namespace qm::game::testing
