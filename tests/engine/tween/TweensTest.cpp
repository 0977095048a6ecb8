// Tweens over the scaled and the real clock, their curves, callbacks and targets.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace qm::engine::testing {
namespace {

// The engine must be declared before the reference: members are initialised in declaration order,
// and the service is fetched from the engine.
class TweensTest : public ::testing::Test {
 protected:
  Engine engine;
  Tweens& tweens = engine.Service<Tweens>();
};

// The loop takes its length from the list of enum names, so a new curve is covered without editing
// the test. The cast from the index requires the enumerators to count up from 0 without gaps.
TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtExactlyOne) {
  for (std::size_t i = 0; i < FieldEnumNames(Ease{}).size(); ++i) {
    const Ease ease = static_cast<Ease>(i);
    SCOPED_TRACE(FieldEnumNames(Ease{})[i]);
    EXPECT_EQ(Evaluate(ease, 0), 0);
    EXPECT_EQ(Evaluate(ease, 1), 1);
    // Progress past the end is held at 1, so a frame that oversteps the duration cannot carry the
    // value too far.
    EXPECT_EQ(Evaluate(ease, 2), 1);
  }
  // QuadIn gives 0.5² = 0.25, and CubicOut gives 1 - (1 - 0.5)³ = 0.875.
  EXPECT_FLOAT_EQ(Evaluate(Ease::QuadIn, 0.5f), 0.25f);
  EXPECT_FLOAT_EQ(Evaluate(Ease::CubicOut, 0.5f), 0.875f);
  EXPECT_LT(Evaluate(Ease::BackIn, 0.2f), 0);  // winds up below the start
  EXPECT_GT(Evaluate(Ease::ElasticOut, 0.1f), 1);
}

TEST_F(TweensTest, EaseOutBackScaleOvershootsAndEndsAtExactlyOne) {
  SceneObject& badge = engine.CreateObject("Badge");
  badge.transform().SetLocalScale({0, 0, 0});
  bool completed = false;
  tweens.Scale(badge, {1, 1, 1}, 0.2f,
               TweenOptions().WithEase(Ease::BackOut).OnComplete([&] { completed = true; }));
  float peak = 0;
  for (int frame = 1; frame <= 12; ++frame) {  // 0.2 s at 60 frames per second
    engine.StepFrame();
    peak = std::max(peak, badge.transform().localScale().x);
    // The callback has to run in frame 12 exactly, neither a frame early through rounding nor a
    // frame late.
    EXPECT_EQ(completed, frame == 12) << frame;
  }
  EXPECT_GT(peak, 1.05f);
  // This is an exact comparison: the final frame must land on the target itself, with nothing left
  // over from the overshoot.
  EXPECT_EQ(badge.transform().localScale(), glm::vec3(1, 1, 1));
  EXPECT_EQ(tweens.RunningCount(), 0);
}

TEST_F(TweensTest, RealTimeFadeRunsAtTimeScaleZeroAndScaledFadeWaits) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  panel.Add<UiRect>();
  UiGroup& group = panel.Add<UiGroup>();
  SceneObject& title = engine.CreateObject("Title", &panel);
  title.Add<UiRect>();
  UiText& text = title.Add<UiText>();
  group.alpha = 0;
  tweens.Fade(group, 1, 0.5f, TweenOptions().InRealTime());
  tweens.Fade(text, 0, 0.5f);
  // From here the scaled clock stands still and only the real one moves, so 0.25 s takes the
  // group's 0.5 s fade halfway while the text keeps its full alpha.
  engine.clock().SetTimeScale(0);
  engine.StepSeconds(0.25);
  EXPECT_NEAR(group.alpha, 0.5f, 1e-5f);
  EXPECT_EQ(text.color.a, 1);
  engine.StepSeconds(0.25);
  EXPECT_EQ(group.alpha, 1);
  EXPECT_EQ(text.color.a, 1);
  engine.clock().SetTimeScale(1);
  // The text still needs its whole 0.5 s, because the time spent at scale zero took nothing off
  // its duration.
  engine.StepSeconds(0.5);
  EXPECT_EQ(text.color.a, 0);
}

TEST_F(TweensTest, DelayMovesAndRotatesOnTheirOwnClocks) {
  SceneObject& door = engine.CreateObject("Door");
  door.transform().SetPosition({1, 0, 0});
  // The delay comes on top of the duration: 0.5 s of waiting and 0.5 s of moving end together with
  // the 1 s rotation.
  tweens.Move(door, {1, 3, 0}, 0.5f, TweenOptions().WithDelay(0.5f));
  tweens.Rotate(door, EulerToQuat({0, 90, 0}), 1.0f, TweenOptions().WithEase(Ease::QuadInOut));
  engine.StepSeconds(0.5);
  EXPECT_EQ(door.transform().position(), glm::vec3(1, 0, 0));  // still waiting
  // QuadInOut is symmetric, so half the time gives half the angle, 45 of 90 degrees.
  EXPECT_NEAR(door.transform().eulerAngles().y, 45, 1e-3f);
  engine.StepSeconds(0.25);
  // 0.75 s in, the move has run for 0.25 of its 0.5 s. Without an ease it is linear, so y is half
  // of 3.
  EXPECT_NEAR(door.transform().position().y, 1.5f, 1e-5f);
  engine.StepSeconds(0.25);
  EXPECT_EQ(door.transform().position(), glm::vec3(1, 3, 0));
  EXPECT_NEAR(door.transform().eulerAngles().y, 90, 1e-3f);
}

TEST_F(TweensTest, UiOffsetAndValueTweensReachTheirTargets) {
  SceneObject& canvas = engine.CreateObject("Canvas");
  canvas.Add<UiCanvas>();
  SceneObject& toast = engine.CreateObject("Toast", &canvas);
  UiRect& rect = toast.Add<UiRect>();
  rect.offset = {0, -200};
  float counter = 0;
  tweens.MoveUi(rect, {0, 40}, 0.25f, TweenOptions().WithEase(Ease::CubicOut));
  // The callback writes to a local through a reference, so that local has to outlive the tween.
  // Halfway through, at 0.25 s, it holds 50.
  tweens.Value(toast, 0, 100, 0.5f, [&](float v) { counter = v; });
  engine.StepSeconds(0.25);
  EXPECT_EQ(rect.offset, glm::vec2(0, 40));
  EXPECT_NEAR(counter, 50, 1e-3f);
  engine.StepSeconds(0.25);
  EXPECT_EQ(counter, 100);
}

TEST_F(TweensTest, CancelByTargetAndDestroyedTargetsStopSilently) {
  SceneObject& a = engine.CreateObject("A");
  SceneObject& b = engine.CreateObject("B");
  int completions = 0;
  const auto count = [&] { ++completions; };
  const TweenId ta = tweens.Move(a, {5, 0, 0}, 1, TweenOptions().OnComplete(count));
  tweens.Scale(a, {2, 2, 2}, 1, TweenOptions().OnComplete(count));
  tweens.Move(b, {0, 5, 0}, 1, TweenOptions().OnComplete(count));
  engine.StepSeconds(0.5);
  EXPECT_TRUE(tweens.IsRunning(ta));
  // The count covers both tweens of A, the move and the scale, and leaves B's move running.
  EXPECT_EQ(tweens.CancelFor(a), 2);
  EXPECT_FALSE(tweens.IsRunning(ta));
  // Taken after the cancel, partway along the path: cancelling must neither jump to the target nor
  // go back to the start.
  const glm::vec3 stopped = a.transform().position();
  engine.Destroy(&b);
  // Each tween had 0.5 s left, so this step would have completed all three. Zero completions shows
  // that neither cancelling nor destroying a target runs the callback.
  engine.StepSeconds(1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(a.transform().position(), stopped);
  EXPECT_EQ(tweens.RunningCount(), 0);

  // Only text, images and groups fade.
  EXPECT_EQ(tweens.Fade(a.Add<UiRect>(), 0, 1), 0u);
  // The refused call returned 0 in place of a tween id, and the log names the type that cannot
  // fade.
  EXPECT_TRUE(engine.log().Contains("cannot fade UiRect"));
}

}  // namespace
}  // namespace qm::engine::testing
