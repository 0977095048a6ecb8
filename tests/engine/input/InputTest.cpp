// Fingers, keys, mouse and the settings file's axes and buttons, sampled frame by frame.
#include <gtest/gtest.h>

#include "engine/controls/InputInjection.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace qm::engine::testing {
namespace {

// Each test gets a fresh Engine, and input refers to the service inside it, so engine has to be
// declared first. Injected events wait in a queue until StepFrame, which is why the tests inject,
// step one frame and only then read.
class InputTest : public ::testing::Test {
 protected:
  Engine engine;
  Input& input = engine.Service<Input>();
};

// The steps share one finger and build on each other: every delta is measured from the position
// the previous step left, so they can't be reordered.
TEST_F(InputTest, FingerPhasesLastExactlyOneFrameAndRestingHasNoDelta) {
  struct Step {
    std::function<void(Input&)> inject;
    FingerPhase phase;
    glm::vec2 position;
    glm::vec2 delta;
  };
  const Step steps[] = {
      {[](Input& i) {
         i.FingerDown(4, {100, 100});
       },
       FingerPhase::Down,
       {100, 100},
       {0, 0}},
      {[](Input& i) {
         i.FingerMove(4, {110, 95});
       },
       FingerPhase::Moved,
       {110, 95},
       {10, -5}},
      {[](Input&) {}, FingerPhase::Held, {110, 95}, {0, 0}},
      // Two moves queued in one frame merge into one.
      {[](Input& i) {
         // The delta spans the whole frame, from {110, 95} to the last queued {130, 100}, giving
         // {20, 5}. The stop at {120, 95} leaves no trace.
         i.FingerMove(4, {120, 95});
         i.FingerMove(4, {130, 100});
       },
       FingerPhase::Moved,
       {130, 100},
       {20, 5}},
      {[](Input& i) {
         // A move to the place where the finger already rests has no delta, so it reads as Held
         // and not as Moved.
         i.FingerMove(4, {130, 100});
       },
       FingerPhase::Held,
       {130, 100},
       {0, 0}},
      {[](Input& i) { i.FingerUp(4); }, FingerPhase::Up, {130, 100}, {0, 0}},
  };
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(frame++);
    step.inject(input);
    engine.StepFrame();
    // An ASSERT, because the next line indexes the list.
    ASSERT_EQ(input.Fingers().size(), 1u);
    const Finger& finger = input.Fingers()[0];
    EXPECT_EQ(finger.id, 4);
    EXPECT_EQ(finger.phase, step.phase);
    EXPECT_EQ(finger.position, step.position);
    EXPECT_EQ(finger.delta, step.delta);
    EXPECT_FLOAT_EQ(finger.deltaTime, 1.0f / 60);
  }
  // The lifted finger was still listed in its Up frame; it leaves the list one frame later.
  engine.StepFrame();
  EXPECT_TRUE(input.Fingers().empty());
}

// A tap shorter than a frame must still be seen by code that polls once per frame, so the release
// waits for the frame after the press.
TEST_F(InputTest, DownAndUpQueuedTogetherSpreadOverTwoFrames) {
  input.FingerDown(1, {5, 5});
  input.FingerUp(1);
  input.KeyDown(Key::Space);
  input.KeyUp(Key::Space);
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(1)->phase, FingerPhase::Down);
  EXPECT_TRUE(input.KeyPressed(Key::Space));
  // Keys are found by enum or by name, and the name's case doesn't matter here: "space" and
  // "Space" both work.
  EXPECT_TRUE(input.KeyHeld("space"));
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(1)->phase, FingerPhase::Up);
  EXPECT_TRUE(input.KeyReleased("Space"));
  EXPECT_FALSE(input.KeyHeld(Key::Space));
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(1), nullptr);
  EXPECT_FALSE(input.KeyReleased(Key::Space));
}

TEST_F(InputTest, HeldKeyIsPressedInOneFrameOnly) {
  ASSERT_TRUE(InputInjection::HoldKey(engine, "LeftShift"));
  engine.StepFrame();
  EXPECT_TRUE(input.KeyPressed(Key::LeftShift));
  // Three more frames with no new event: the press doesn't repeat, but the key stays held until it
  // is released.
  engine.StepFrames(3);
  EXPECT_FALSE(input.KeyPressed(Key::LeftShift));
  EXPECT_TRUE(input.KeyHeld(Key::LeftShift));
  ASSERT_TRUE(InputInjection::ReleaseKey(engine, "LeftShift"));
  engine.StepFrame();
  EXPECT_TRUE(input.KeyReleased(Key::LeftShift));
  // An unknown name is refused through the return value and also logged.
  EXPECT_FALSE(InputInjection::PressKey(engine, "NoSuchKey"));
  EXPECT_TRUE(engine.log().Contains("no key named 'NoSuchKey'"));
}

TEST_F(InputTest, MouseActsAsFingerZeroWhenNoTouchIsDown) {
  // The move comes before the button so that the finger starts at {50, 60}; the later move to x =
  // 70 then gives a delta of 20.
  input.MouseMove({50, 60});
  input.MouseButtonDown(0);
  engine.StepFrame();
  ASSERT_NE(input.FindFinger(Input::MOUSE_FINGER_ID), nullptr);
  EXPECT_EQ(input.FindFinger(0)->phase, FingerPhase::Down);
  EXPECT_TRUE(input.FindFinger(0)->fromMouse);
  EXPECT_TRUE(input.MousePressed(0));
  input.MouseMove({70, 60});
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(0)->phase, FingerPhase::Moved);
  EXPECT_EQ(input.FindFinger(0)->delta, glm::vec2(20, 0));
  EXPECT_EQ(input.mouseDelta(), glm::vec2(20, 0));
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(0)->phase, FingerPhase::Held);
  input.MouseButtonUp(0);
  engine.StepFrame();
  EXPECT_EQ(input.FindFinger(0)->phase, FingerPhase::Up);
  engine.StepFrame();
  EXPECT_TRUE(input.Fingers().empty());

  // With a touch screen the mouse is only the mouse.
  input.SetTouchScreen(true);
  // The same button press that made a finger above now shows only in the mouse state.
  input.MouseButtonDown(0);
  engine.StepFrame();
  EXPECT_TRUE(input.MouseHeld(0));
  EXPECT_TRUE(input.Fingers().empty());
}

TEST_F(InputTest, SettingsAxesSmoothRawAxesJumpAndUnknownNamesReadZero) {
  ASSERT_TRUE(input.LoadSettings(QM_TEST_DATA_DIR "/ui/input_settings.json"));
  EXPECT_EQ(input.Axis("Horizontal"), 0);
  input.KeyDown(Key::D);
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input.RawAxis("Horizontal"), 1);
  EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.1f);  // 6 per second for 1/60 s
  // Ten frames in all, at 0.1 each, bring the smoothed axis to its full value of 1.
  engine.StepFrames(9);
  EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 1);
  // Both key events land in one frame, so the raw axis goes straight from 1 to -1. Without the
  // snap the smoothed axis would read 0.9 here.
  input.KeyUp(Key::D);
  input.KeyDown(Key::Left);
  engine.StepFrame();
  // Snap: the opposite direction starts from 0.
  EXPECT_FLOAT_EQ(input.RawAxis("Horizontal"), -1);
  EXPECT_FLOAT_EQ(input.Axis("Horizontal"), -0.1f);

  // A move to x = 40 reads as 20, so this axis halves the movement. It isn't smoothed either: the
  // next frame without movement reads 0 at once.
  input.MouseMove({40, 0});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 20);
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input.Axis("Mouse X"), 0);

  input.KeyDown(Key::Space);
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonPressed("Jump"));
  engine.StepFrame();
  EXPECT_FALSE(input.ButtonPressed("Jump"));
  EXPECT_TRUE(input.ButtonHeld("Jump"));
  input.KeyUp(Key::Space);
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonReleased("Jump"));

  // Unknown names read as zero or false, so callers need no check before asking.
  EXPECT_EQ(input.Axis("Nothing"), 0);
  EXPECT_EQ(input.RawAxis("Nothing"), 0);
  EXPECT_FALSE(input.ButtonHeld("Nothing"));
  EXPECT_FALSE(input.ButtonPressed("Nothing"));
}

TEST_F(InputTest, BrokenSettingsFileIsOneLineNamingFileAndEntry) {
  EXPECT_FALSE(input.LoadSettings(QM_TEST_DATA_DIR "/ui/bad_input_settings.json"));
  // Exactly one log line may name the file, however many things follow from the bad entry.
  ASSERT_EQ(engine.log().Count("bad_input_settings.json"), 1);
  EXPECT_TRUE(engine.log().Contains("axes 'Horizontal': unknown key \"Rigth\""));
}

// Loads the settings from the engine's own assets directory instead of the test data, so renaming
// "Horizontal" or "Fire" there fails here.
TEST(InputSettingsFileTest, ShippedSettingsLoad) {
  Engine engine;
  InputSettings settings;
  std::string error;
  EXPECT_TRUE(
      settings.Load(engine.config().assetsDir / "input.json", engine.config().productName, error))
      << error;
  EXPECT_NE(settings.FindAxis("Horizontal"), nullptr);
  EXPECT_NE(settings.FindButton("Fire"), nullptr);
}

}  // namespace
}  // namespace qm::engine::testing

namespace qm::engine {
namespace {

TEST(VirtualButtonTest, APressSetBetweenFramesIsAPressOfTheNextFrame) {
  Engine engine;
  Input& input = engine.Service<Input>();
  // One frame runs first so that the button is set between two frames and not before the first
  // one.
  engine.StepFrame();
  input.SetVirtualButton("Fire", true);
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonPressed("Fire"));
  engine.StepFrame();
  EXPECT_FALSE(input.ButtonPressed("Fire"));
  EXPECT_TRUE(input.ButtonHeld("Fire"));
  input.SetVirtualButton("Fire", false);
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonReleased("Fire"));
}

}  // namespace
}  // namespace qm::engine
