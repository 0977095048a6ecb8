/*
 * Checks how a camera maps points between world, viewport and screen, which renderers it sees, and
 * how a screen capture completes. A camera test places a posed camera in the fixture's engine,
 * then compares its mappings with worked values or with their own inverses. Viewport x and y run
 * from 0 to 1 across the view, screen x and y are pixels, and z in both is the depth along the
 * camera's forward in world units. Expected numbers rest on a 1920 by 1080 screen and a 60 degree
 * vertical view unless a test sets others.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshView.h"
#include "engine/render/RenderState.h"
#include "engine/render/Screen.h"

namespace qm::engine {
namespace {

// Distance from a point to the line of a ray.
float DistanceToRay(const CameraRay& ray, glm::vec3 p) {
  const glm::vec3 d = p - ray.origin;
  // Takes away the part of d that runs along the ray, leaving the perpendicular offset. This holds
  // only for a direction of length 1.
  return glm::length(d - ray.direction * glm::dot(d, ray.direction));
}

class CameraTest : public ::testing::Test {
 protected:
  // The engine owns the object, so the returned reference is good only until that object or the
  // engine is destroyed.
  Camera& MakeCamera(glm::vec3 position, glm::vec3 eulerDegrees) {
    SceneObject& object = engine.CreateObject("Camera");
    object.transform().SetPose(position, EulerToQuat(eulerDegrees));
    return object.Add<Camera>();
  }
  // GoogleTest builds a new fixture for each test, so screen sizes and objects set in one test
  // don't reach the next.
  Engine engine;
};

TEST_F(CameraTest, PointAheadLandsInTheCentreAndRightAndUpKeepTheirSides) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  // The centre of 1920 by 1080 is (960, 540); z stays the plain depth, 10, not a value scaled to
  // the clip planes.
  EXPECT_EQ(camera.WorldToScreen({0, 0, 10}), glm::vec3(960, 540, 10));
  const glm::vec3 right = camera.WorldToViewport({1, 0, 10});
  const glm::vec3 up = camera.WorldToViewport({0, 1, 10});
  EXPECT_GT(right.x, 0.5f);
  EXPECT_FLOAT_EQ(right.y, 0.5f);
  EXPECT_GT(up.y, 0.5f);
  EXPECT_FLOAT_EQ(up.x, 0.5f);
  // 90 degrees of vertical view: the top edge at depth 10 is 10 up; the right edge is 10 × aspect.
  camera.fieldOfView = 90;
  EXPECT_NEAR(camera.WorldToViewport({0, 10, 10}).y, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.WorldToViewport({10 * 16.0f / 9, 0, 10}).x, 1.0f, 1e-6f);
  EXPECT_NEAR(camera.WorldToViewport({-10 * 16.0f / 9, -10, 10}).x, 0.0f, 1e-6f);
}

TEST_F(CameraTest, YawedCameraLooksAlongItsForward) {
  // +90 degrees of yaw turns forward to +X and right to −Z (left-handed, Y up).
  Camera& camera = MakeCamera({0, 0, 0}, {0, 90, 0});
  const glm::vec3 ahead = camera.WorldToViewport({10, 0, 0});
  EXPECT_NEAR(ahead.x, 0.5f, 1e-6f);
  EXPECT_NEAR(ahead.y, 0.5f, 1e-6f);
  EXPECT_NEAR(ahead.z, 10, 1e-5f);
  // Right is −Z here, so a point at z = −1 must land in the right half.
  EXPECT_GT(camera.WorldToViewport({10, 0, -1}).x, 0.5f);
}

// The point is given in the camera's frame so that its z is the depth to expect, whatever the
// pose.
struct PoseCase {
  glm::vec3 position;
  glm::vec3 euler;
  glm::vec3 localPoint;  // in the camera's frame, z > 0: in front
};

TEST_F(CameraTest, WorldToScreenAndScreenToRayRoundTripForPointsInFront) {
  const PoseCase cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 5}},
      {{1, 2, 3}, {10, 45, 0}, {2, -1, 20}},
      {{-30, 5, 12}, {-35, 200, 15}, {-4, 3, 7.5f}},
      {{0, 1.8f, 0}, {80, 0, 0}, {0.5f, 0.5f, 0.4f}},  // near the near plane, looking down
      {{100, 0, -100}, {0, 270, 0}, {30, 10, 400}},
  };
  for (const PoseCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
    Camera& camera = MakeCamera(c.position, c.euler);
    const glm::vec3 world = camera.transform().PointToWorld(c.localPoint);
    const glm::vec3 screen = camera.WorldToScreen(world);
    EXPECT_NEAR(screen.z, c.localPoint.z, 1e-3f);
    const CameraRay ray = camera.ScreenToRay({screen.x, screen.y});
    EXPECT_NEAR(glm::length(ray.direction), 1, 1e-5f);
    EXPECT_GT(glm::dot(world - ray.origin, ray.direction), 0);  // the point lies ahead on it
    // Float rounding grows with the distance (the last case is 400 m away).
    EXPECT_LT(DistanceToRay(ray, world), 1e-4f + 1e-5f * glm::length(world - ray.origin));
    // The ray starts on the near plane, not at the camera: its origin must be as far from the
    // camera as the near-plane point with the same viewport x and y.
    EXPECT_NEAR(
        glm::length(ray.origin - camera.transform().position()),
        glm::length(camera.ViewportToWorld({camera.WorldToViewport(world).x,
                                            camera.WorldToViewport(world).y, camera.nearPlane}) -
                    camera.transform().position()),
        1e-4f);
    // ScreenToWorld reads z as a depth, so the result of WorldToScreen goes back in unchanged.
    const glm::vec3 back = camera.ScreenToWorld(screen);
    EXPECT_LT(glm::length(back - world), 1e-3f);
    engine.Destroy(&camera.object());
    engine.StepFrame();
  }
}

TEST_F(CameraTest, PointBehindTheCameraHasNegativeDepth) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  EXPECT_FLOAT_EQ(camera.WorldToScreen({0, 0, -5}).z, -5);
  EXPECT_FLOAT_EQ(camera.WorldToScreen({1, 2, -0.5f}).z, -0.5f);
  EXPECT_FALSE(camera.InView(glm::vec3(0, 0, -5)));
  // On the camera's own plane nothing divides by zero.
  const glm::vec3 onPlane = camera.WorldToViewport({1, 0, 0});
  EXPECT_TRUE(std::isfinite(onPlane.x));
  EXPECT_EQ(onPlane.z, 0);
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheViewportMapping) {
  Camera& camera = MakeCamera({2, 1, -3}, {15, 30, 5});
  camera.nearPlane = 0.5f;
  camera.farPlane = 200;
  const glm::mat4 clipFromWorld = camera.ProjectionMatrix() * camera.ViewMatrix();
  // The first and last points lie on the near and far planes set above, so the mapping is checked
  // at both ends of the range.
  for (glm::vec3 local : {glm::vec3(0, 0, 0.5f), glm::vec3(3, -2, 50), glm::vec3(-1, 1, 200)}) {
    const glm::vec3 world = camera.transform().PointToWorld(local);
    const glm::vec4 clip = clipFromWorld * glm::vec4(world, 1);
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    const glm::vec3 viewport = camera.WorldToViewport(world);
    // Clip space after the divide runs from −1 to 1 and the viewport from 0 to 1, so an ndc of 0
    // becomes 0.5.
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, viewport.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, viewport.y, 1e-4f);
    // A perspective matrix puts the view depth in w, which is what the divide above relies on.
    EXPECT_NEAR(clip.w, local.z, 1e-3f);
  }
  // Depth runs from −1 at the near plane to +1 at the far plane.
  const glm::vec4 nearClip =
      clipFromWorld * glm::vec4(camera.transform().PointToWorld({0, 0, 0.5f}), 1);
  const glm::vec4 farClip =
      clipFromWorld * glm::vec4(camera.transform().PointToWorld({0, 0, 200}), 1);
  EXPECT_NEAR(nearClip.z / nearClip.w, -1, 1e-4f);
  EXPECT_NEAR(farClip.z / farClip.w, 1, 1e-4f);
}

TEST_F(CameraTest, AspectFollowsTheScreenAndTheCameraRectangle) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  Screen& screen = engine.Service<Screen>();
  EXPECT_FLOAT_EQ(camera.aspect(), 16.0f / 9);
  screen.SetSize(1000, 1000);
  EXPECT_FLOAT_EQ(camera.aspect(), 1);
  camera.viewportRect = {0.5f, 0, 0.5f, 1};  // the right half of the screen
  // The rectangle covers 500 by 1000 pixels of the square screen, hence 0.5.
  EXPECT_FLOAT_EQ(camera.aspect(), 0.5f);
  // Screen x counts from the left of the whole screen, not of the rectangle: 500 + 0.5 × 500 =
  // 750.
  EXPECT_NEAR(camera.WorldToScreen({0, 0, 10}).x, 750, 1e-3f);
  screen.SetSize(0, 0);  // a minimised window: never 0
  EXPECT_EQ(screen.width(), 1);
  EXPECT_EQ(screen.height(), 1);
  EXPECT_TRUE(std::isfinite(camera.WorldToScreen({1, 1, 10}).x));
  screen.SetSize(720, 1280);
  EXPECT_EQ(screen.orientation(), DisplayOrientation::Portrait);
}

TEST_F(CameraTest, OrthographicRaysAllRunAlongForward) {
  Camera& camera = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
  camera.orthographic = true;
  camera.orthographicSize = 20;
  const CameraRay corner = camera.ViewportToRay({0, 0});
  EXPECT_NEAR(corner.direction.y, -1, 1e-5f);
  // Opposite corners give the same direction; under perspective they would spread apart.
  EXPECT_NEAR(glm::length(camera.ViewportToRay({1, 1}).direction - corner.direction), 0, 1e-5f);
  // The size is half the view's height. Looking down, the view's up is +Z, so z = 20 gives 0.5 +
  // 20 / 40 = 1, and the camera's height of 10 is the depth.
  const glm::vec3 viewport = camera.WorldToViewport({0, 0, 20});  // top edge of the view
  EXPECT_NEAR(viewport.y, 1, 1e-5f);
  EXPECT_NEAR(viewport.z, 10, 1e-5f);
}

TEST_F(CameraTest, CameraSeesRenderersInItsViewAndOnItsLayers) {
  Camera& camera = MakeCamera({0, 0, 0}, {0, 0, 0});
  // Clears bit 5 alone: the box on layer 5 drops out although it stands exactly where the visible
  // one does.
  camera.drawnLayers = ~(1 << 5);
  auto box = [&](const char* name, glm::vec3 position, int layer) -> MeshView& {
    SceneObject& object = engine.CreateObject(name);
    object.transform().SetPosition(position);
    object.SetLayer(layer);
    return object.Add<MeshView>();
  };
  MeshView& ahead = box("Ahead", {0, 0, 10}, 0);
  box("Behind", {0, 0, -10}, 0);
  box("Culled", {0, 0, 10}, 5);
  box("FarOff", {0, 0, 2000}, 0);
  MeshView& edge = box("Edge", {19.5f, 0, 10}, 0);            // wholly beside the view
  MeshView& straddling = box("Straddling", {0, 0, 0.2f}, 0);  // through the near plane
  box("Hidden", {0, 0, 10}, 0).SetEnabled(false);
  const std::vector<MeshView*> seen = camera.VisibleRenderers();
  // Comparing vectors also fixes the order, here the order in which the boxes were created.
  EXPECT_EQ(seen, (std::vector<MeshView*>{&ahead, &straddling}));
  // The view is 10.26 m wide each side at depth 10: this box pokes 0.1 m into it.
  edge.transform().SetPosition({10.264f + 0.4f, 0, 10});
  EXPECT_TRUE(camera.InView(edge.WorldBounds()));
}

TEST_F(CameraTest, ScreenCaptureIsReadyAfterTheFrameRendersWithTheScreenSize) {
  engine.Service<Screen>().SetSize(1280, 720);
  RenderState& render = engine.Service<RenderState>();
  // The request only hands out a result that isn't ready yet; the next StepFrame fills it in.
  auto capture = render.CaptureScreen();
  EXPECT_FALSE(capture->ready);
  engine.StepFrame();
  EXPECT_TRUE(capture->ready);
  EXPECT_EQ(capture->texture.width, 1280);
  EXPECT_EQ(capture->texture.height, 720);
  // The capture carries the number the clock still shows after the step, so the two can be
  // compared directly.
  EXPECT_EQ(capture->frame, engine.clock().frame());
}

}  // namespace
}  // namespace qm::engine
