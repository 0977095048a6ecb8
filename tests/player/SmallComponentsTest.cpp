// The small player-side components: the frame-rate readouts, the turntable, the texture
// scroller, the scripted slide, the third-person weapon models, the minimap marker group and the
// map markers that show only while the radar is owned.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/MeshView.h"
#include "engine/ui/ImmediateGui.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "player/CameraJumpHandler.h"
#include "player/FrameRateDisplay.h"
#include "player/FrameRateText.h"
#include "player/MapMarker.h"
#include "player/MarkerGroup.h"
#include "player/ThirdPersonWeapons.h"
#include "player/UvScroller.h"
#include "player/WeaponRotation.h"

namespace qm::game::testing {
namespace {

TEST(FrameRateTextTest, ShowsTheAverageRateEveryHalfSecond) {
  engine::EngineConfig config;
  config.framesPerSecond = 30;
  Engine engine(config);
  SceneObject& hud = engine.CreateObject("Fps");
  auto& text = hud.Add<engine::UiText>();
  hud.Add<FrameRateText>();
  EXPECT_TRUE(engine.log().Contains("FPS called"));
  engine.StepSeconds(0.5);
  EXPECT_EQ(text.text, "FPS = 30.00");
  // The text is blanked to make the next write visible: after 0.4 s the half-second period is not
  // over and it stays empty, after 0.6 s the rate is back.
  text.SetText("");
  engine.StepSeconds(0.4);
  EXPECT_EQ(text.text, "");
  engine.StepSeconds(0.2);
  EXPECT_EQ(text.text, "FPS = 30.00");
}

TEST(FrameRateTextTest, WithoutATextItSaysSoAndSwitchesOff) {
  Engine engine;
  // No UiText is added, and the checks follow without a frame step: the message and the switch-off
  // happen while the component is being added.
  auto& counter = engine.CreateObject("Fps").Add<FrameRateText>();
  EXPECT_TRUE(engine.log().Contains("FramesPerSecond needs a GUIText component!"));
  EXPECT_FALSE(counter.enabled());
}

TEST(FrameRateDisplayTest, LabelsTheSmoothedFrameTimeAcrossTheTop) {
  Engine engine;
  auto& display = engine.CreateObject("Fps").Add<FrameRateDisplay>();
  // The frame time is smoothed, so it is given five seconds to settle at 1/60 s = 0.0167 s, which
  // the label shows as 16.7 ms.
  engine.StepSeconds(5);
  EXPECT_NEAR(display.deltaTime, 1.0f / 60, 1e-5f);
  EXPECT_EQ(display.Text(), "16.7 ms (60 fps)");
  EXPECT_TRUE(
      engine.Service<engine::ImmediateGui>().Drew(engine::GuiCallKind::Label, "16.7 ms (60 fps)"));
}

TEST(SmallPropsTest, TurntableTurnsSixtyDegreesPerSecondAndTheScrollerFollowsTime) {
  Engine engine;
  SceneObject& gun = engine.CreateObject("Gun");
  gun.Add<WeaponRotation>();
  SceneObject& water = engine.CreateObject("Water");
  water.Add<engine::MeshView>();
  water.Add<UvScroller>();
  engine.StepSeconds(1);
  EXPECT_NEAR(gun.transform().eulerAngles().y, 60, 1e-3f);
  glm::vec2 offset = water.Get<engine::MeshView>()->material().mainTextureOffset;
  EXPECT_NEAR(offset.x, 0.5f, 1e-4f);
  EXPECT_NEAR(offset.y, 0.5f, 1e-4f);
}

TEST(SmallPropsTest, SlideLowersItsObjectUntilStoppedAndTheJumpHandsItOver) {
  Engine engine;
  SceneObject& rig = engine.CreateObject("Rig");
  // The mount hangs under the rig because Jump moves the view to the mount's parent, which is
  // checked at the end.
  SceneObject& mount = engine.CreateObject("Mount", &rig);
  SceneObject& view = engine.CreateObject("View");
  view.transform().SetPosition({0, 10, 0});
  auto& slide = mount.Add<CameraJumpHandler>();
  slide.Player = &view;
  slide.SlideDown();
  engine.StepSeconds(1);
  // The slide lowers the view by 1.5 per second: 10 - 1.5 = 8.5. Another second after
  // StopSlideDown must leave it there.
  EXPECT_NEAR(view.transform().position().y, 8.5f, 1e-3f);
  slide.StopSlideDown();
  engine.StepSeconds(1);
  EXPECT_NEAR(view.transform().position().y, 8.5f, 1e-3f);
  slide.Jump();
  EXPECT_EQ(view.transform().parent(), &rig.transform());
  EXPECT_TRUE(engine.log().Contains("has no animator for the jump"));
}

TEST(ThirdPersonWeaponsTest, HeldWeaponShowsItsModelsAndTheOthersHide) {
  Engine engine;
  SceneObject& body = engine.CreateObject("Body");
  auto& holder = body.Add<ThirdPersonWeapons>();
  std::vector<SceneObject*> hands, backs;
  for (int i = 0; i < 3; ++i) {
    ThirdPersonWeaponModel model;
    hands.push_back(&engine.CreateObject("Hand" + std::to_string(i), &body));
    backs.push_back(&engine.CreateObject("Back" + std::to_string(i), &body));
    model.weaponObject = hands.back();
    model.weaponObjectBack = backs.back();
    holder.thirdPersonWeaponModels.push_back(model);
  }
  // Weapon 1 goes into the hands, so the other hand models hide, and the back model of weapon 0
  // hides too, since this is no offhand throw.
  holder.ShowHeldWeapon(1, 2, false, nullptr);
  EXPECT_EQ(
      std::vector<bool>({hands[0]->selfShown(), hands[1]->selfShown(), hands[2]->selfShown()}),
      std::vector<bool>({false, true, false}));
  EXPECT_FALSE(backs[0]->selfShown());
  // With this animation type weapon 2 counts as held but stays out of the hands, and its back
  // model is shown instead.
  holder.ShowHeldWeapon(2, ThirdPersonWeapons::HIDDEN_IN_HANDS_ANIM_TYPE, true, nullptr);
  EXPECT_FALSE(hands[2]->selfShown());
  EXPECT_TRUE(backs[2]->selfShown());
  EXPECT_TRUE(backs[1]->selfShown());  // an offhand throw keeps the others' back models
  // Three models exist, so 7 and -1 are out of range on either side; ModelFor answers null for
  // them instead of reading past the list.
  EXPECT_EQ(holder.ModelFor(7), nullptr);
  EXPECT_EQ(holder.ModelFor(-1), nullptr);
  EXPECT_EQ(holder.ModelFor(0)->weaponObject, hands[0]);
}

TEST(MarkerGroupTest, RectIsLookedUpOnceAndKept) {
  Engine engine;
  SceneObject& group = engine.CreateObject("Markers");
  auto& rect = group.Add<engine::UiRect>();
  auto& markers = group.Add<MarkerGroup>();
  // Adding the group does not look the rect up; the first MarkerGroupRect call does, and later
  // calls return the same one.
  EXPECT_EQ(markers.cachedRect(), nullptr);
  EXPECT_EQ(markers.MarkerGroupRect(), &rect);
  EXPECT_EQ(markers.cachedRect(), &rect);
  EXPECT_EQ(markers.MarkerGroupRect(), &rect);
}

TEST(MapMarkerTest, MarkersShowOnlyWhileTheRadarIsOwned) {
  // Each pass gets its own engine, so the stored radar entry of one cannot reach the other. The
  // entry is written before the marker is added, because its enabled state is already settled
  // right after Add.
  for (bool owned : {false, true}) {
    Engine engine;
    if (owned) engine.prefs().SetString("radar", "equipped");
    auto& marker = engine.CreateObject("Enemy").Add<MapMarker>();
    EXPECT_EQ(marker.enabled(), owned);
    marker.SetEnabled(true);  // the level switches it on when the radar is picked up
    EXPECT_TRUE(marker.enabled());
  }
}

}  // namespace
}  // namespace qm::game::testing
