// The on-screen joystick, buttons and drag area of a HUD scene, driven by simulated fingers.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/controls/DragArea.h"
#include "engine/controls/InputInjection.h"
#include "engine/controls/OnScreenButton.h"
#include "engine/controls/VirtualJoystick.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace qm::engine::testing {

// What the fire button's bindings reach: each call's value, in order.
class HoldRecorder : public Component {
  QM_COMPONENT(HoldRecorder, Component)
 public:
  std::vector<bool> calls;
  std::vector<bool>* sink = nullptr;  // outlives the engine, when set
  // Makes Hold callable by name, which is how a UiBinding with method "Hold" finds it.
  static void DescribeMethods(MethodTable& m) { m.Method("Hold", &HoldRecorder::Hold); }
  void Hold(bool held) {
    calls.push_back(held);
    // calls goes when the component does; the sink keeps a copy that can be read after the engine
    // is gone.
    if (sink) sink->push_back(held);
  }
};
QM_REGISTER_COMPONENT(HoldRecorder)

namespace {

// On a 1920x1080 screen the stick's centre is (200, 200) with a 100 px radius, the fire
// button's centre (1720, 200); the look pad fills the screen behind both.
class OnScreenControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pixel positions in the tests hold for this screen size.
    engine.Service<Screen>().SetSize(1920, 1080);
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/ui/controls.json"));
    stick = engine.FindFirst<VirtualJoystick>();
    look = engine.FindFirst<DragArea>();
    ASSERT_TRUE(stick && look);
  }
  Engine engine;
  // Relies on engine being declared first, since it is initialised from it.
  Input& input = engine.Service<Input>();
  // Both pointers belong to the loaded scene and are only looked up here; SetUp fails the test if
  // either is missing.
  VirtualJoystick* stick = nullptr;
  DragArea* look = nullptr;
};

// The value is the finger's offset from the centre over the 100 px radius: (250 - 200) / 100 =
// 0.5. An offset longer than the radius is cut to length 1 with its direction kept, so (300, 300)
// gives 0.707 on both axes.
TEST_F(OnScreenControlsTest, JoystickReadsInsideClampsAtTheRimAndReturnsToZero) {
  struct Case {
    glm::vec2 finger;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{250, 200}, {0.5f, 0}},     // inside
      {{200, 140}, {0, -0.6f}},    // inside, down
      {{200 + 300, 200}, {1, 0}},  // past the rim: clamped
      {{200 + 300, 200 + 300}, {1 / std::sqrt(2.0f), 1 / std::sqrt(2.0f)}},  // diagonal rim
  };
  // The finger has to land on the stick first; from then on its moves belong to the stick, even
  // out at (500, 500).
  input.FingerDown(7, {200, 200});
  engine.StepFrame();
  EXPECT_EQ(stick->value(), glm::vec2(0, 0));
  for (const Case& c : cases) {
    input.FingerMove(7, c.finger);
    engine.StepFrame();
    EXPECT_NEAR(stick->horizontal(), c.expected.x, 1e-5f);
    EXPECT_NEAR(stick->vertical(), c.expected.y, 1e-5f);
    EXPECT_NEAR(input.Axis("Horizontal"), c.expected.x, 1e-5f);
    EXPECT_NEAR(input.Axis("Vertical"), c.expected.y, 1e-5f);
  }
  // The knob sits on the rim; the drag never reached the look pad behind.
  EXPECT_NEAR(engine.FindByPath("HUD/Stick/Knob")->Get<UiRect>()->offset.x, 100 / std::sqrt(2.0f),
              1e-3f);
  EXPECT_EQ(input.Axis("Look X"), 0);
  input.FingerUp(7);
  engine.StepFrame();
  EXPECT_EQ(stick->value(), glm::vec2(0, 0));
  EXPECT_EQ(input.Axis("Horizontal"), 0);
  EXPECT_EQ(engine.FindByPath("HUD/Stick/Knob")->Get<UiRect>()->offset, glm::vec2(0, 0));
}

TEST_F(OnScreenControlsTest, PushedJoystickByNameReadsThroughTheAxes) {
  // Clamped to 1 like a finger past the rim. The stick then counts as held, and pushing zero
  // brings the axis back to rest.
  InputInjection::PushJoystick(engine, "Stick", {0, 2});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1);
  EXPECT_TRUE(stick->held());
  InputInjection::PushJoystick(engine, "Stick", {0, 0});
  engine.StepFrame();
  EXPECT_EQ(input.Axis("Vertical"), 0);
  InputInjection::PushJoystick(engine, "NoStick", {1, 0});
  engine.StepFrame();
  EXPECT_TRUE(engine.log().Contains("no joystick named 'NoStick'"));
}

// The delta is the movement since the last frame, not since the finger went down: the move to 1013
// gives 1, not 13.
TEST_F(OnScreenControlsTest, DragAreaDeltaIsZeroWhileTheFingerRests) {
  input.FingerDown(2, {1000, 600});
  engine.StepFrame();
  EXPECT_EQ(look->delta(), glm::vec2(0, 0));
  EXPECT_TRUE(look->dragging());
  input.FingerMove(2, {1012, 590});
  engine.StepFrame();
  EXPECT_EQ(look->delta(), glm::vec2(12, -10));
  EXPECT_FLOAT_EQ(input.Axis("Look X"), 6);  // axisScale 0.5
  engine.StepFrame();                        // resting
  EXPECT_EQ(look->delta(), glm::vec2(0, 0));
  EXPECT_EQ(input.Axis("Look X"), 0);
  input.FingerMove(2, {1013, 590});
  engine.StepFrame();
  EXPECT_EQ(look->delta(), glm::vec2(1, 0));
  input.FingerUp(2);
  engine.StepFrame();
  EXPECT_FALSE(look->dragging());
}

TEST_F(OnScreenControlsTest, OnScreenButtonIsReadableByNameAndStaysWithItsFinger) {
  input.FingerDown(3, {1720, 200});
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonPressed("Fire"));
  EXPECT_TRUE(input.ButtonHeld("Fire"));
  EXPECT_TRUE(engine.FindFirst<OnScreenButton>()->held());
  // Sliding off the button keeps it held and is no look drag.
  input.FingerMove(3, {1000, 500});
  engine.StepFrame();
  // ButtonPressed holds for the frame of the press alone, ButtonHeld until the finger lifts.
  EXPECT_FALSE(input.ButtonPressed("Fire"));
  EXPECT_TRUE(input.ButtonHeld("Fire"));
  EXPECT_EQ(look->delta(), glm::vec2(0, 0));
  EXPECT_TRUE(engine.Service<UiSystem>().IsFingerOverUi(3));
  input.FingerUp(3);
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonReleased("Fire"));
  EXPECT_FALSE(input.ButtonHeld("Fire"));
}

TEST_F(OnScreenControlsTest, PressAndReleaseBindingsRunOnceEachWithTheHeldState) {
  SceneObject& fire = *engine.FindByPath("HUD/Fire");
  HoldRecorder& recorder = fire.Add<HoldRecorder>();
  OnScreenButton& button = *fire.Get<OnScreenButton>();
  // One binding serves both lists, so the argument alone tells a press, true, from a release,
  // false.
  UiBinding hold;
  hold.component = &recorder;
  hold.method = "Hold";
  button.pressBindings = {hold};
  button.releaseBindings = {hold};
  input.FingerDown(3, {1720, 200});
  // Held for several frames to show that the binding runs on the press and not once a frame.
  engine.StepFrames(3);
  input.FingerDown(4, {1720, 200});  // a second finger on a held button presses nothing
  engine.StepFrame();
  EXPECT_EQ(recorder.calls, std::vector<bool>{true});
  input.FingerUp(3);
  engine.StepFrame();
  EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false}));
  // Switched off while held is a release too.
  input.FingerUp(4);
  // Finger 5 makes a fresh press, which adds the second true.
  input.FingerDown(5, {1720, 200});
  engine.StepFrames(2);
  // The release runs inside SetShown: no frame is stepped before the check.
  fire.SetShown(false);
  EXPECT_EQ(recorder.calls, (std::vector<bool>{true, false, true, false}));
}

TEST(OnScreenButtonShutdownTest, AButtonHeldWhileTheGameClosesCallsNoRelease) {
  // Declared outside the block so that it outlives the engine, whose recorder would still write to
  // it if a release were called during shutdown.
  std::vector<bool> calls;
  {
    Engine engine;
    engine.Service<Screen>().SetSize(1920, 1080);
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/ui/controls.json"));
    SceneObject& fire = *engine.FindByPath("HUD/Fire");
    HoldRecorder& recorder = fire.Add<HoldRecorder>();
    recorder.sink = &calls;
    UiBinding hold;
    hold.component = &recorder;
    hold.method = "Hold";
    fire.Get<OnScreenButton>()->releaseBindings = {hold};
    fire.Get<OnScreenButton>()->pressBindings = {hold};
    // This finger is still down when the engine is destroyed at the end of the block. Hiding a
    // held button calls its release; closing the game does not.
    engine.Service<Input>().FingerDown(3, {1720, 200});
    engine.StepFrames(2);
  }
  EXPECT_EQ(calls, std::vector<bool>{true});
}

TEST_F(OnScreenControlsTest, ScriptedPressAndReleaseHoldAControlByPath) {
  ASSERT_TRUE(InputInjection::PressUi(engine, "HUD/Fire"));
  // One PressUi holds over several frames until ReleaseUi ends it.
  engine.StepFrames(3);
  EXPECT_TRUE(input.ButtonHeld("Fire"));
  ASSERT_TRUE(InputInjection::ReleaseUi(engine, "HUD/Fire"));
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonReleased("Fire"));
  // Nothing is held any more, so a second release reports failure.
  EXPECT_FALSE(InputInjection::ReleaseUi(engine, "HUD/Fire"));
  EXPECT_FALSE(InputInjection::TapUi(engine, "HUD/Missing"));
  EXPECT_TRUE(engine.log().Contains("no UI element at 'HUD/Missing'"));
}

}  // namespace
}  // namespace qm::engine::testing
