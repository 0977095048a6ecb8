// The decorative components, each on a small object of its own, stepped at 60 frames a second:
// spinners, orbits, the waypoint camera, the slide-in, the attention pulse and the gradient.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiCanvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "menus/AttentionPulse.h"
#include "menus/AxisSpinner.h"
#include "menus/ConstantRotation.h"
#include "menus/OrbitAroundTarget.h"
#include "menus/ScreenBlurCapture.h"
#include "menus/SplashLauncher.h"
#include "menus/UIElementSlideIn.h"
#include "menus/UIVerticalGradient.h"
#include "menus/WaypointFlyCamera.h"
#include "menus/ZSpinner.h"

namespace qm::game::testing {
namespace {

// The turn that takes a to b, in degrees. The angle is not folded at 180, so b and -b, which are
// the same orientation, give x and 360 - x.
float AngleBetween(glm::quat a, glm::quat b) {
  return glm::degrees(glm::angle(glm::inverse(a) * b));
}

// A fresh engine with one canvas for each test. The engine is declared before the canvas because
// the canvas's initialiser already creates an object in it.
class DecorationsTest : public ::testing::Test {
 protected:
  DecorationsTest() { canvas.Add<engine::UiCanvas>(); }
  // The waypoint list is static and outlives the engine, so entries left here would still be there
  // for the next test.
  ~DecorationsTest() override { FlyCameraWaypoints::waypoints.clear(); }

  Engine engine;
  SceneObject& canvas = engine.CreateObject("Canvas");
};

// Each case builds its object and returns a check, which runs after the case's seconds have been
// stepped. The cases share one engine, so objects of earlier cases go on moving during later ones;
// a new case must not depend on an empty scene.
TEST_F(DecorationsTest, EachDecorationMovesAsItsSettingsSay) {
  struct Case {
    const char* name;
    // The returned check holds references to scene objects. They outlive the call because the
    // engine holds the objects; a local value captured the same way would dangle.
    std::function<std::function<void()>(Engine&, SceneObject&)> make;  // returns the check
    double seconds;
  };
  const Case cases[] = {
      {"an axis spinner turns its degrees each frame, whatever the frame time",
       [](Engine& e, SceneObject&) -> std::function<void()> {
         SceneObject& o = e.CreateObject("Spinner");
         auto& s = o.Add<AxisSpinner>();
         s.axis = RotateAxis::x;
         // Degrees per frame, not per second: 2 * 60 frames = 120 after the one second.
         s.speed = 2;
         return [&o] {
           EXPECT_NEAR(AngleBetween(glm::quat(1, 0, 0, 0), o.transform().localRotation()), 120,
                       0.5);
           // The angle alone would not tell the axis or the direction; the dot product is near 1
           // only if the turn is about +x, and near -1 for the opposite turn.
           EXPECT_NEAR(glm::dot(glm::axis(o.transform().localRotation()), glm::vec3(1, 0, 0)), 1,
                       1e-3);
         };
       },
       1},
      {"a z spinner turns about its local z each frame",
       [](Engine& e, SceneObject&) -> std::function<void()> {
         SceneObject& o = e.CreateObject("ZSpinner");
         o.Add<ZSpinner>().speed = 1;
         return [&o] {
           EXPECT_NEAR(glm::dot(glm::axis(o.transform().localRotation()), glm::vec3(0, 0, 1)), 1,
                       1e-3);
           EXPECT_NEAR(AngleBetween(glm::quat(1, 0, 0, 0), o.transform().localRotation()), 60, 0.5);
         };
       },
       1},
      {"a constant rotation turns its degrees per second",
       [](Engine& e, SceneObject&) -> std::function<void()> {
         SceneObject& o = e.CreateObject("Rotor");
         // Degrees per second here: 45 * 2 s = 90.
         o.Add<ConstantRotation>().RotationAmount = {0, 45, 0};
         return [&o] { EXPECT_NEAR(o.transform().localEulerAngles().y, 90, 1); };
       },
       2},
      {"an orbit circles where its target stood at start, about the world up",
       [](Engine& e, SceneObject&) -> std::function<void()> {
         SceneObject& centre = e.CreateObject("Centre");
         centre.transform().SetPosition({1, 0, 0});
         SceneObject& o = e.CreateObject("Moon");
         // Seen from the centre at (1, 0, 0) this is 2 to the side and 2 up, so the circle has
         // radius 2 and stays at height 2. After 90 degrees x has come to 1, the centre's own;
         // which side in z it went to is left open.
         o.transform().SetPosition({3, 2, 0});
         auto& orbit = o.Add<OrbitAroundTarget>();
         orbit.Target = &centre;
         orbit.Speed = 90;
         return [&o, &centre] {
           const glm::vec3 p = o.transform().position();
           EXPECT_NEAR(p.y, 2, 1e-3);
           EXPECT_NEAR(glm::length(glm::vec2(p.x - 1, p.z)), 2, 1e-3);
           EXPECT_NEAR(p.x, 1, 0.1) << "a quarter turn in 1 s";
           EXPECT_EQ(centre.transform().position(), glm::vec3(1, 0, 0));
         };
       },
       1},
      {"a slide-in starts at its start position and moves after its wait",
       [](Engine& e, SceneObject& c) -> std::function<void()> {
         SceneObject& o = e.CreateObject("Slide", &c);
         // Hidden while its fields are set: showing it puts the rectangle at startPos at once, and
         // the check below reads that before any frame is stepped.
         o.SetShown(false);
         auto& rect = o.Add<engine::UiRect>();
         auto& slide = o.Add<UIElementSlideIn>();
         slide.startPos = {-500, 0, 0};
         slide.moveToPos = {0, 40, 0};
         slide.speed = 0.3f;
         slide.startWait = 0.5f;
         o.SetShown(true);
         EXPECT_EQ(rect.offset, glm::vec2(-500, 0));
         // Ends just short of the 0.5 s wait. With the case's own 0.5 s, 0.95 s have passed by the
         // final check, which wants the exact target and not a position near it.
         e.StepSeconds(0.45);
         EXPECT_EQ(rect.offset, glm::vec2(-500, 0)) << "still waiting";
         return [&rect] { EXPECT_EQ(rect.offset, glm::vec2(0, 40)); };
       },
       0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::function<void()> check = c.make(engine, canvas);
    engine.StepSeconds(c.seconds);
    check();
  }
}

TEST_F(DecorationsTest, AFlyCameraWithOneWaypointCirclesItKeepingItAsTheTarget) {
  SceneObject& loop = engine.CreateObject("Waypoints");
  loop.transform().SetPosition({0, 0, 30});
  loop.Add<FlyCameraWaypoints>();
  SceneObject& cam = engine.CreateObject("FlyCamera");
  cam.Add<WaypointFlyCamera>();
  // Start values beyond any expected distance, so the first sample replaces both.
  float nearest = 1e9f, farthest = 0;
  for (int frame = 0; frame < 60 * 30; ++frame) {
    engine.StepFrame();
    const float d = glm::length(cam.transform().position() - glm::vec3(0, 0, 30));
    // The first five seconds are the approach; counting them would let the starting distance
    // decide the farthest value.
    if (frame > 60 * 5) {
      nearest = std::min(nearest, d);
      farthest = std::max(farthest, d);
    }
  }
  EXPECT_EQ(cam.Get<WaypointFlyCamera>()->currentWaypoint, 0);
  EXPECT_GT(nearest, 1) << "it never stops on the waypoint";
  EXPECT_LT(farthest, 40) << "nor flies away from it";
}

TEST_F(DecorationsTest, WaypointsGoWithTheirObjects) {
  SceneObject& loop = engine.CreateObject("Waypoints");
  engine.CreateObject("Second", &loop);
  loop.Add<FlyCameraWaypoints>();
  // Adding the component lists its object and the child at once, before any frame, which makes two
  // entries.
  ASSERT_EQ(FlyCameraWaypoints::waypoints.size(), 2u);
  SceneObject& cam = engine.CreateObject("FlyCamera");
  cam.Add<WaypointFlyCamera>();
  engine.Destroy(&loop);
  engine.StepFrame();  // the object goes at the end of the frame
  // Taken after the frame that removes the waypoints, so any later movement would be the camera
  // flying on without them.
  const glm::vec3 stopped = cam.transform().position();
  engine.StepSeconds(1);
  EXPECT_TRUE(FlyCameraWaypoints::waypoints.empty());
  EXPECT_EQ(cam.transform().position(), stopped) << "no loop: the camera stays";
}

TEST_F(DecorationsTest, AnAttentionPulseShrinksEveryEightTenthsAndRestartsItsCycleWhenShownAgain) {
  SceneObject& o = engine.CreateObject("Badge", &canvas);
  o.Add<engine::UiRect>();
  o.Add<AttentionPulse>();
  // Reads the live scale on each call; a value stored once would miss the pulses.
  auto scale = [&] { return o.transform().localScale().x; };
  engine.StepSeconds(0.75);
  EXPECT_EQ(scale(), 1);
  engine.StepSeconds(0.1);
  EXPECT_LT(scale(), 1) << "the first pulse after 0.8 s";
  engine.StepSeconds(0.3);
  EXPECT_EQ(scale(), 1);
  // The steps add up to 0.75 + 0.1 + 0.3 + 0.45 = 1.6 s, exactly when the second pulse is due.
  engine.StepSeconds(0.45);
  EXPECT_LT(scale(), 1) << "the second at 1.6 s";
  engine.StepSeconds(0.3);
  o.SetShown(false);
  engine.StepSeconds(0.2);
  o.SetShown(true);
  engine.StepSeconds(0.75);
  EXPECT_EQ(scale(), 1) << "a fresh 0.8 s cycle";
  // Shown again at 2.1 s, the badge should pulse at 2.9 s, and this step ends at 2.95 s. A cycle
  // that had kept its old beat would be due at 2.4 and 3.2 s, so a pulse here proves the restart.
  engine.StepSeconds(0.1);
  EXPECT_LT(scale(), 1);
  o.SetShown(false);
  // Hiding can catch the badge in mid-pulse and leave it shrunken. Setting the scale to 1 by hand
  // means that a pulse still running would show as a change.
  o.transform().SetLocalScale(glm::vec3(1));
  engine.StepSeconds(2);
  EXPECT_EQ(scale(), 1) << "stopped while off";
}

TEST_F(DecorationsTest, AVerticalGradientReplacesTheColoursFromBottomToTop) {
  SceneObject& o = engine.CreateObject("Bar", &canvas);
  auto& rect = o.Add<engine::UiRect>();
  rect.size = {100, 50};
  auto& image = o.Add<engine::UiImage>();
  // Half grey, so that multiplying would show: blue times this colour would be 0.5 and not the
  // full 1 expected below.
  image.color = {0.5f, 0.5f, 0.5f, 1};
  auto& gradient = o.Add<UIVerticalGradient>();
  gradient.topColor = {1, 0, 0, 1};
  gradient.bottomColor = {0, 0, 1, 1};
  engine::UiMesh mesh = image.BuildMesh();
  ASSERT_EQ(mesh.vertices.size(), 4u);
  EXPECT_EQ(mesh.vertices[0].color, (engine::Color{0, 0, 1, 1})) << "bottom-left, not multiplied";
  EXPECT_EQ(mesh.vertices[1].color, (engine::Color{1, 0, 0, 1})) << "top-left";
  // Without height there is no bottom-to-top range to place a vertex in, and the bottom colour has
  // to serve for all of them.
  rect.size = {100, 0};
  mesh = image.BuildMesh();
  for (const engine::UiVertex& v : mesh.vertices)
    EXPECT_EQ(v.color, (engine::Color{0, 0, 1, 1})) << "no height: all bottom colour";
  gradient.SetEnabled(false);
  mesh = image.BuildMesh();
  EXPECT_EQ(mesh.vertices[0].color, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(DecorationsTest, AScreenBlurShowsItsQuadWithTheNextFrameAndHidesItOnRequest) {
  SceneObject& quad = engine.CreateObject("BlurQuad");
  auto& view = quad.Add<engine::MeshView>();
  quad.SetShown(false);
  SceneObject& o = engine.CreateObject("Blur");
  // Hidden until the quad and its view are assigned, because showing the object is what puts the
  // shared texture's name on the quad's material.
  o.SetShown(false);
  auto& blur = o.Add<ScreenBlurCapture>();
  blur.quadObj = &quad;
  blur.quadMat = &view;
  o.SetShown(true);
  EXPECT_EQ(view.material().mainTexture, blur.textureName());
  EXPECT_EQ(engine.Service<engine::RenderState>().SharedTexture(blur.textureName()),
            blur.outputTexture.get());
  // Only asks for the picture. The first frame ends by taking it, and the second shows the quad,
  // so the quad never appears with an older picture.
  blur.blurScreen();
  engine.StepFrame();
  EXPECT_FALSE(quad.selfShown()) << "the picture is taken at the end of the frame";
  engine.StepFrame();
  EXPECT_TRUE(quad.selfShown());
  EXPECT_FALSE(blur.updateTexture);
  EXPECT_EQ(blur.outputTexture->width, engine.Service<engine::Screen>().width());
  blur.disableBlur();
  EXPECT_FALSE(quad.selfShown());
  // Copied before the object is destroyed, since the component that returns the name goes with it.
  // The name must then lead to no texture, or a material could still reach the one that is gone.
  const std::string name = blur.textureName();
  engine.Destroy(&o);
  engine.StepFrame();
  EXPECT_EQ(engine.Service<engine::RenderState>().SharedTexture(name), nullptr);
}

TEST_F(DecorationsTest, ASplashLaunchesItsQualitysEffectTiltedUnderItAtItsTimeScale) {
  // Builds an effect template: a hidden root with the body and a child whose mesh view is
  // disabled. The launcher's rb and mh are expected to point at these two parts of the launched
  // effect, with the view switched on.
  auto effect = [&](const char* name) -> SceneObject& {
    SceneObject& o = engine.CreateObject(name);
    o.SetShown(false);
    o.Add<engine::RigidBody>();
    SceneObject& mesh = engine.CreateObject("Mesh", &o);
    mesh.Add<engine::MeshView>().SetEnabled(false);
    return o;
  };
  SceneObject& launcherObject = engine.CreateObject("Splash");
  launcherObject.transform().SetPosition({0, 5, 0});
  auto& launcher = launcherObject.Add<SplashLauncher>();
  launcher.lowEffect = &effect("Low");
  launcher.highEffect = &effect("High");
  launcher.Dir = {1, 0, 0};
  launcher.thrust = 10;
  struct Case {
    void (SplashLauncher::*launch)(int);
    int quality;
    float timeScale;
    const char* effect;
  };
  // Quality 1 picks the high effect and 0 the low one. The normal launch runs second, so it also
  // has to bring the time scale back from 0.5 to 1.
  for (const Case c : {Case{&SplashLauncher::LaunchSlow, 1, 0.5f, "High"},
                       Case{&SplashLauncher::LaunchNormal, 0, 1, "Low"}}) {
    SCOPED_TRACE(c.effect);
    (launcher.*c.launch)(c.quality);
    EXPECT_EQ(engine.clock().timeScale(), c.timeScale);
    ASSERT_TRUE(launcher.rb);
    SceneObject& launched = launcher.rb->object();
    EXPECT_EQ(launched.name, c.effect);
    EXPECT_EQ(launched.transform().parent(), &launcherObject.transform());
    // No frame is stepped in this test, so neither thrust nor gravity has moved the body from the
    // launcher's position.
    EXPECT_EQ(launched.transform().position(), glm::vec3(0, 5, 0));
    EXPECT_LT(
        AngleBetween(launched.transform().localRotation(), engine::EulerToQuat({320, -90, 0})),
        0.1f);
    ASSERT_TRUE(launcher.mh);
    EXPECT_TRUE(launcher.mh->enabled());
  }
  // What was launched is therefore a separate object with the template's name, and the template
  // can be launched again.
  EXPECT_FALSE(launcher.lowEffect->selfShown()) << "the templates stay as they are";
}

}  // namespace
}  // namespace qm::game::testing
