// Buttons, toggles and sliders of a menu scene driven by simulated taps and drags.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "BindingTarget.h"
#include "engine/controls/InputInjection.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiToggle.h"

namespace qm::engine::testing {
namespace {

// Loads the menu scene into a new engine for each test, so bindings, values and fingers start
// fresh. Taps and drags go in through the input services, and the results are read from the
// scene's BindingTarget.
class UiButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The finger coordinates in the tests are pixels of a screen this size, where (960, 540) is
    // the centre.
    engine.Service<Screen>().SetSize(1920, 1080);
    ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/ui/menu.json"));
    target = engine.FindFirst<BindingTarget>();
    ASSERT_NE(target, nullptr);
  }
  void Tap(std::string_view path) {
    // In a helper, a failed assertion returns from the helper only: the test is marked as failed
    // but runs on.
    ASSERT_TRUE(InputInjection::TapUi(engine, path));
    engine.StepFrames(2);  // down, then up
  }
  // The path must name an existing object, since the result is dereferenced at once.
  SceneObject& Find(std::string_view path) { return *engine.FindByPath(path); }

  Engine engine;
  BindingTarget* target = nullptr;
};

TEST_F(UiButtonTest, TapOnABoundButtonCallsItsComponentAndObjectBindings) {
  Tap("Canvas/Menu/Play");
  EXPECT_EQ(target->total, 2);  // "Add" with the argument "2"
  EXPECT_EQ(target->hits, 1);   // "Hit" on every component of the object that has it
  Tap("Canvas/Menu/Play");
  EXPECT_EQ(target->total, 4);
}

// One way to keep the Play button from being pressed, applied to the menu object that holds it.
struct BlockCase {
  const char* name;
  std::function<void(SceneObject& menu)> block;
};

TEST_F(UiButtonTest, ButtonUnderABlockingGroupOrHiddenGetsNothing) {
  const BlockCase cases[] = {
      {"non-interactable group", [](SceneObject& m) { m.Get<UiGroup>()->interactable = false; }},
      {"input-ignoring group", [](SceneObject& m) { m.Get<UiGroup>()->catchesInput = false; }},
      {"invisible group", [](SceneObject& m) { m.Get<UiGroup>()->alpha = 0; }},
      {"hidden object", [](SceneObject& m) { m.SetShown(false); }},
      {"button not interactable",
       [](SceneObject& m) {
         m.transform().FindChild("Play")->object().Get<UiButton>()->SetInteractable(false);
       }},
  };
  for (const BlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& menu = Find("Canvas/Menu");
    c.block(menu);
    // The injection succeeds even when the button is blocked or hidden. What must not happen is
    // the delivery to the bindings.
    ASSERT_TRUE(InputInjection::TapUi(engine, "Canvas/Menu/Play"));
    engine.StepFrames(2);
    EXPECT_EQ(target->total, 0);
    EXPECT_EQ(target->hits, 0);
    // Put the menu back and check the same tap works again.
    menu.SetShown(true);
    UiGroup& group = *menu.Get<UiGroup>();
    group.alpha = 1;
    // Every setting is put back whichever case ran, because all cases share one scene and a block
    // left in place would make the next one pass for the wrong reason.
    group.interactable = group.catchesInput = true;
    menu.transform().FindChild("Play")->object().Get<UiButton>()->SetInteractable(true);
    Tap("Canvas/Menu/Play");
    EXPECT_EQ(target->total, 2);
    // The counters add up over taps, so they are cleared to let the next case expect 0 and then 2
    // again.
    target->total = target->hits = 0;
  }
}

TEST_F(UiButtonTest, ListenersAddedAtRunTimeCanBeClearedAndReplaced) {
  UiButton& play = *Find("Canvas/Menu/Play").Get<UiButton>();
  // Removes the calls declared in the scene file and leaves only listeners added in code. The
  // total of 0 at the end depends on this.
  play.clickBindings.clear();
  std::vector<std::string> heard;
  play.onClick.Subscribe([&] { heard.push_back("first"); });
  play.onClick.Subscribe([&] { heard.push_back("second"); });
  Tap("Canvas/Menu/Play");
  // Listeners run in the order in which they subscribed.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  play.onClick.Clear();
  play.onClick.Subscribe([&] { heard.push_back("replacement"); });
  Tap("Canvas/Menu/Play");
  // The second tap adds a single entry, so Clear dropped both earlier listeners and the event
  // still accepts new ones.
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second", "replacement"}));
  EXPECT_EQ(target->total, 0);
}

TEST_F(UiButtonTest, ReleaseAwayFromTheButtonIsNoClickAndPressSwapsTheSprite) {
  UiImage& image = *Find("Canvas/Menu/Play").Get<UiImage>();
  Input& input = engine.Service<Input>();
  input.FingerDown(1, {960, 540});
  engine.StepFrame();
  EXPECT_EQ(image.sprite, "#112233");
  // The finger belongs to the button, although the label drawn over it is what a hit test at this
  // point returns.
  EXPECT_EQ(engine.Service<UiSystem>().OwnerOf(1), &Find("Canvas/Menu/Play"));
  input.FingerMove(1, {100, 100});
  engine.StepFrame();
  // The finger lifts at (100, 100), away from Play. The button gets its normal sprite back, but
  // the press does not count as a click.
  input.FingerUp(1);
  engine.StepFrame();
  EXPECT_EQ(image.sprite, "#336699");
  EXPECT_EQ(target->total, 0);
}

TEST_F(UiButtonTest, SliderDragReportsWholeValuesToListenersAndBindings) {
  UiSlider& slider = *Find("Canvas/Menu/Volume").Get<UiSlider>();
  std::vector<float> heard;
  slider.onChange.Subscribe([&](float v) { heard.push_back(v); });
  // The slider spans x 760..1160 at y 980 on a 1920x1080 screen.
  Input& input = engine.Service<Input>();
  // The finger lands at 0.81 of the width, which is 8.1 on the scale up to 10. Pressing the track
  // sets the value at once, without a drag.
  input.FingerDown(3, {760 + 400 * 0.81f, 980});  // 8.1 rounds to 8
  engine.StepFrame();
  input.FingerMove(3, {2000, 980});  // past the end: clamped to 10
  engine.StepFrame();
  input.FingerUp(3);
  engine.StepFrame();
  // There is one report for the press and one for the drag. Lifting the finger adds no third one.
  EXPECT_EQ(heard, (std::vector<float>{8, 10}));
  EXPECT_FLOAT_EQ(slider.value, 10);
  EXPECT_FLOAT_EQ(target->level, 10);  // a float method with no argument gets the value
  EXPECT_EQ(target->levelCalls, 2);
  // The fill shows the value as a fraction of the range through its right anchor, so the full
  // value of 10 gives 1.
  EXPECT_FLOAT_EQ(Find("Canvas/Menu/Volume/Fill").Get<UiRect>()->anchorMax.x, 1);
  slider.SetValue(10);  // no change, no call
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiButtonTest, ToggleTapFlipsItsStateCheckmarkAndBinding) {
  UiToggle& toggle = *Find("Canvas/Menu/Sound").Get<UiToggle>();
  SceneObject& check = Find("Canvas/Menu/Sound/Check");
  // The checkmark is shown at the start, so the toggle begins checked and the first tap turns it
  // off.
  EXPECT_TRUE(check.selfShown());
  Tap("Canvas/Menu/Sound");
  EXPECT_FALSE(toggle.checked);
  EXPECT_FALSE(check.selfShown());
  // The flag is false from the beginning, so only the call count proves that the first tap reached
  // the binding.
  EXPECT_EQ(target->flagCalls, 1);
  EXPECT_FALSE(target->flag);
  Tap("Canvas/Menu/Sound");
  // The binding receives the new state on each tap: false after the first, true after the second.
  EXPECT_TRUE(target->flag);
}

TEST_F(UiButtonTest, FingerThatStartsOnAButtonIsNotADragOfTheAreaBehind) {
  Input& input = engine.Service<Input>();
  UiSystem& ui = engine.Service<UiSystem>();
  SceneObject& lookPad = Find("Canvas/LookPad");
  input.FingerDown(1, {960, 540});  // on Play
  input.FingerDown(2, {300, 300});  // on the look pad only
  engine.StepFrame();
  EXPECT_EQ(ui.OwnerOf(1), &Find("Canvas/Menu/Play"));
  EXPECT_EQ(ui.OwnerOf(2), &lookPad);
  input.FingerMove(1, {1500, 700});  // drags across the look pad
  input.FingerMove(2, {320, 290});
  engine.StepFrame();
  // Only the second finger counts: it went from (300, 300) to (320, 290), which gives 20 and -10.
  // The first finger's 540 pixels to the right would show here if it were taken for a look drag.
  EXPECT_EQ(input.Axis("Look X"), 20);
  EXPECT_EQ(input.Axis("Look Y"), -10);
  input.FingerMove(1, {1700, 800});  // the second finger rests
  engine.StepFrame();
  // The axis holds the movement of one frame, not a running sum, so it falls to 0 as soon as the
  // look finger rests.
  EXPECT_EQ(input.Axis("Look X"), 0);
  EXPECT_TRUE(ui.IsFingerOverUi(1));
  // The first finger never lifted, so its press on Play has not become a click.
  EXPECT_EQ(target->total, 0);
}

TEST_F(UiButtonTest, HitTestFavoursTheLastDrawnAndSkipsPassThroughGraphics) {
  UiSystem& ui = engine.Service<UiSystem>();
  // The label is drawn over Play and catches fingers for it.
  EXPECT_EQ(ui.HitTest({960, 540}), &Find("Canvas/Menu/Play/Label"));
  // The slider's fill does not catch fingers: the slider does.
  EXPECT_EQ(ui.HitTest({800, 980}), &Find("Canvas/Menu/Volume"));
  EXPECT_EQ(ui.HitTest({10, 10}), &Find("Canvas/LookPad"));
  Find("Canvas/LookPad").SetShown(false);
  // The look pad was the only thing that catches fingers at this corner. Without it the result is
  // null, which callers have to expect for empty parts of the screen.
  EXPECT_EQ(ui.HitTest({10, 10}), nullptr);
}

}  // namespace
}  // namespace qm::engine::testing
