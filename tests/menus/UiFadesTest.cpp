// The UI fades and flashes, each on a small canvas of its own, stepped at 60 frames a second.
#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "menus/BlackFadeIn.h"
#include "menus/BlackFadeOut.h"
#include "menus/FlashEffect.h"
#include "menus/HUDMessageEffect.h"
#include "menus/UIFadeIn.h"

namespace qm::game::testing {
namespace {

using engine::UiImage;
using engine::UiText;

// Runs each fade or flash on a bare canvas in an engine of its own, without loading a menu scene.
// A test builds a hidden element with Element, switches it on to start the effect, then steps
// frames and compares alpha, offset and elapsed game time with the effect's speed. SecondsUntil
// does the timing and looks only between frames, which is why the time checks allow a frame or two
// of slack.
class UiFadesTest : public ::testing::Test {
 protected:
  UiFadesTest() { canvas.Add<engine::UiCanvas>(); }

  // A hidden UI element under the canvas with the graphic and the effect, ready to switch on.
  template <class Effect, class Graphic>
  SceneObject& Element(float alpha, SceneObject* parent = nullptr) {
    SceneObject& o = engine.CreateObject("Element", parent ? parent : &canvas);
    // Hidden before any component is added, so the effect can't start until the test shows the
    // element. The alpha is also set before the effect is added, so it is there as the designed
    // value.
    o.SetShown(false);
    o.Add<engine::UiRect>();
    o.Add<Graphic>().SetAlpha(alpha);
    o.Add<Effect>();
    return o;
  }
  // Seconds of game time until the predicate holds, checked after every frame.
  template <class Pred>
  double SecondsUntil(Pred pred, double limit = 5) {
    // Running into the limit isn't reported: the elapsed time, about the limit, is returned as
    // usual. Callers that ignore the result must check the state themselves.
    const double start = engine.clock().time();
    while (!pred() && engine.clock().time() - start < limit)
      engine.StepFrame();
    return engine.clock().time() - start;
  }

  // Must stay declared before canvas, whose initialiser uses it; members are initialised in the
  // order of their declaration.
  Engine engine;
  SceneObject& canvas = engine.CreateObject("Canvas");
};

TEST_F(UiFadesTest, BlackCoversFadeAwayInTwoSecondsAndInInAboutOneAndAThird) {
  SceneObject& out = Element<BlackFadeOut, UiImage>(0.2f);
  out.SetShown(true);
  auto* outImage = out.Get<UiImage>();
  // The element was built with alpha 0.2, so this shows that the cover sets its own opaque start.
  EXPECT_EQ(outImage->color, (engine::Color{0, 0, 0, 1}));
  EXPECT_NEAR(SecondsUntil([&] { return outImage->alpha() == 0; }), 2.0, 1.5 / 60);
  EXPECT_TRUE(out.shownInScene()) << "a fade stays on at its end";

  SceneObject& in = Element<BlackFadeIn, UiImage>(1);
  in.SetShown(true);
  auto* inImage = in.Get<UiImage>();
  EXPECT_EQ(inImage->color, (engine::Color{0, 0, 0, 0}));
  EXPECT_TRUE(engine.log().Contains("Fading in"));
  // At 0.75 alpha per second the full range takes 1 / 0.75, about 1.33 s or 80 frames.
  EXPECT_NEAR(SecondsUntil([&] { return inImage->alpha() == 1; }), 1 / 0.75, 1.5 / 60);
  EXPECT_TRUE(in.shownInScene());
}

TEST_F(UiFadesTest, AFadeInReachesItsDesignedAlphaAlsoAfterBeingSwitchedOffMidway) {
  SceneObject& panel = Element<UIFadeIn, UiImage>(0.8f);
  panel.Add<UiText>().SetAlpha(0.6f);
  auto* image = panel.Get<UiImage>();
  auto* text = panel.Get<UiText>();
  panel.SetShown(true);
  EXPECT_EQ(image->alpha(), 0);
  engine.StepSeconds(0.5);
  // 0.5 s at 0.9 alpha per second gives 0.45.
  EXPECT_NEAR(image->alpha(), 0.45f, 0.02f);
  panel.SetShown(false);  // mid-fade: the fade stops where it is
  engine.StepSeconds(0.5);
  EXPECT_NEAR(image->alpha(), 0.45f, 0.02f);
  panel.SetShown(true);
  EXPECT_EQ(image->alpha(), 0);
  // The target is still the designed 0.8 and not the 0.45 where the fade was cut off. From 0 that
  // takes 0.8 / 0.9, about 0.89 s.
  EXPECT_NEAR(SecondsUntil([&] { return image->alpha() == 0.8f; }), 0.8 / 0.9, 1.5 / 60);
  EXPECT_FLOAT_EQ(text->alpha(), 0.6f) << "with an image, the text is left alone";

  SceneObject& label = Element<UIFadeIn, UiText>(0.5f);
  label.SetShown(true);
  EXPECT_NEAR(SecondsUntil([&] { return label.Get<UiText>()->alpha() == 0.5f; }), 0.5 / 0.9,
              1.5 / 60);
}

TEST_F(UiFadesTest, AFlashHoldsThenFadesAndSwitchesItsOverlayOffOnceForOverlappingReactions) {
  SceneObject& overlay = engine.CreateObject("Overlay", &canvas);
  overlay.SetShown(false);
  SceneObject& flash = Element<FlashEffect, UiImage>(0, &overlay);
  // Only the element's own switch is on here; its parent is still hidden, so the flash waits for
  // the overlay.
  flash.SetShown(true);
  auto* image = flash.Get<UiImage>();

  overlay.SetShown(true);
  const double on = engine.clock().time();
  engine.StepFrame();
  EXPECT_EQ(image->alpha(), 1) << "opaque within one frame";
  engine.StepSeconds(0.6);
  overlay.SetShown(true);  // a second enemy reacts while it shows: nothing restarts
  EXPECT_EQ(image->alpha(), 1);
  SecondsUntil([&] { return !overlay.selfShown(); });
  // Counted from the first showing. Had the second SetShown at about 0.6 s restarted the flash,
  // the end would come near 1.8 s and not 1.2 s.
  EXPECT_NEAR(engine.clock().time() - on, 1.2, 2.0 / 60);
  EXPECT_EQ(image->alpha(), 0);

  overlay.SetShown(true);  // a reaction after the flash ended shows a second one
  engine.StepFrame();
  EXPECT_EQ(image->alpha(), 1);
}

TEST_F(UiFadesTest, AHudNoticeRisesFadesAndSwitchesItselfOffThenReplaysFromTheStart) {
  SceneObject& notice = Element<HUDMessageEffect, UiText>(0.3f);
  auto& sound = notice.Add<engine::SoundSource>();
  // With the automatic start off, a playing sound can only have been started by the effect.
  sound.playOnEnable = false;
  sound.clip = "beep";
  auto* text = notice.Get<UiText>();
  auto* rect = notice.Get<engine::UiRect>();
  notice.SetShown(true);
  const double on = engine.clock().time();
  EXPECT_EQ(text->alpha(), 1);
  EXPECT_EQ(rect->offset.y, 50);
  EXPECT_TRUE(notice.Get<engine::SoundSource>()->playing());

  engine.StepSeconds(0.3);
  const float risen = rect->offset.y;
  EXPECT_GT(risen, 50);
  notice.SetShown(true);  // switched on again while rising: no restart
  EXPECT_EQ(rect->offset.y, risen);

  SecondsUntil([&] { return text->alpha() == 0; });
  // Alpha falls from 1 at 1.3 per second and is gone after about 0.77 s. The object itself stays
  // on until about 1.44 s, so the notice is invisible for a while before it switches off.
  EXPECT_NEAR(engine.clock().time() - on, 1 / 1.3, 1.5 / 60);
  SecondsUntil([&] { return !notice.selfShown(); });
  EXPECT_NEAR(engine.clock().time() - on, 1.44, 0.05);
  EXPECT_GE(rect->offset.y, 140);

  notice.SetShown(true);
  // The last run left the offset at 140 or more and alpha at 0, so both must be reset when the
  // notice is shown again.
  EXPECT_EQ(rect->offset.y, 50);
  EXPECT_EQ(text->alpha(), 1);
}

}  // namespace
}  // namespace qm::game::testing
