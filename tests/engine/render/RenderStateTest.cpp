/*
 * Checks which camera counts as main, how a scene's atmosphere reaches the renderer, the fog
 * curves and named material properties. The camera and atmosphere tests run a real Engine, either
 * loading a JSON scene from the media folder or building objects in code, and read the outcome
 * back through Camera::Main, the RenderState service and the engine's log. The fog curve and
 * material tests need no engine and work on plain values.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/render/Camera.h"
#include "engine/render/EnvironmentSettings.h"
#include "engine/render/Material.h"
#include "engine/render/RenderState.h"
#include "engine/render/SceneAtmosphere.h"

namespace qm::engine {
namespace {

std::filesystem::path Media(const char* name) {
  return std::filesystem::path(QM_TEST_DATA_DIR) / "media" / name;
}

TEST(MainCameraTest, TwoMainCamerasInOneSceneAreOneErrorAndTheFirstStaysMain) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadFile(Media("two_main_cameras.json")));
  // One conflict gives one log entry, not one for each camera involved.
  EXPECT_EQ(engine.log().Count("cameras 'PlayerCamera' and 'CutsceneCamera' are both marked main"),
            1);
  EXPECT_TRUE(engine.log().Contains("two_main_cameras.json"));
  Camera* main = Camera::Main(engine);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->object().name, "PlayerCamera");
  // Loading clears the flag on the later camera. That is why disabling PlayerCamera below gives
  // null instead of handing over to CutsceneCamera.
  EXPECT_FALSE(engine.FindByName("CutsceneCamera")->Get<Camera>()->main);

  // A disabled main camera leaves no main camera: an unmarked camera never takes over.
  main->SetEnabled(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  main->SetEnabled(true);
  EXPECT_EQ(Camera::Main(engine), main);
  // Draw order: by depth, then creation order.
  const std::vector<Camera*> order = engine.Service<RenderState>().ActiveCameras();
  ASSERT_EQ(order.size(), 3u);
  // Overview is drawn before the main camera, so being main gives no priority in this order.
  EXPECT_EQ(order[0]->object().name, "Overview");
  EXPECT_EQ(order[1]->object().name, "PlayerCamera");
}

TEST(MainCameraTest, MainCameraGoesWithItsObject) {
  Engine engine;
  EXPECT_EQ(Camera::Main(engine), nullptr);
  SceneObject& object = engine.CreateObject("Eye");
  Camera& camera = object.Add<Camera>();
  EXPECT_EQ(Camera::Main(engine), nullptr);
  camera.main = true;
  EXPECT_EQ(Camera::Main(engine), &camera);
  object.SetShown(false);
  EXPECT_EQ(Camera::Main(engine), nullptr);
  // The object is shown again before it is destroyed, so the null result at the end comes from the
  // destruction and not from hiding.
  object.SetShown(true);
  engine.Destroy(&object);
  engine.StepFrame();
  EXPECT_EQ(Camera::Main(engine), nullptr);
}

TEST(SceneAtmosphereTest, SceneDeclaresFogAndGameCodeChangesAndRestoresIt) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadFile(Media("media_scene.json")));
  RenderState& render = engine.Service<RenderState>();
  EXPECT_TRUE(render.environment.fog);
  EXPECT_EQ(render.environment.fogFalloff, FogFalloff::Linear);
  EXPECT_FLOAT_EQ(render.environment.fogEnd, 15);
  // The scene's green byte 0x66 is 102, and 102 / 255 = 0.4 as a colour channel.
  EXPECT_FLOAT_EQ(render.environment.ambientLight.g, 0x66 / 255.0f);

  // This has to be a copy: the lines below edit the service's environment in place, and a
  // reference would change along with it.
  const EnvironmentSettings saved = render.environment;
  render.environment.fogFalloff = FogFalloff::Exponential;
  render.environment.fogDensity = 0.5f;
  render.environment.fogColor = Color::Black;
  EXPECT_NE(render.environment, saved);
  EXPECT_EQ(render.sceneEnvironment(), saved);  // the scene's values stay as declared
  render.environment = saved;
  EXPECT_EQ(render.environment, saved);

  // A scene without render settings starts from the defaults.
  ASSERT_TRUE(engine.scenes().LoadFile(Media("plain_scene.json")));
  // The same RenderState serves both scenes, so the second load has to replace the fog left by the
  // first one.
  EXPECT_EQ(render.environment, EnvironmentSettings{});
  EXPECT_FALSE(render.environment.fog);
}

TEST(SceneAtmosphereTest, SecondSceneAtmosphereInASceneIsAnErrorAndTheFirstIsKept) {
  Engine engine;
  SceneAtmosphere& first = engine.CreateObject("A").Add<SceneAtmosphere>();
  (void)first;
  SceneObject& b = engine.CreateObject("B");
  // B stays hidden while its component is added and filled in, so its fog value is already set
  // when showing it brings the two declarations into conflict.
  b.SetShown(false);
  SceneAtmosphere& second = b.Add<SceneAtmosphere>();
  second.values.fog = true;
  b.SetShown(true);
  EXPECT_TRUE(engine.log().Contains("'A' and 'B' both declare render settings"));
  // A keeps the default of no fog. If B had won, this would read true.
  EXPECT_FALSE(engine.Service<RenderState>().environment.fog);
}

struct FogCase {
  FogFalloff mode;
  float distance;
  float expected;
};

// Linear visibility runs from 1 at fogStart to 0 at fogEnd: at 20 it is (30 - 20) / (30 - 10) =
// 0.5, and outside that range it is clamped. Exponential gives exp(-0.1 × 10) = exp(-1), and the
// squared mode exp(-(0.1 × 20)²) = exp(-4).
TEST(SceneAtmosphereTest, FogVisibilityFollowsItsMode) {
  EnvironmentSettings fog;
  fog.fog = true;
  fog.fogStart = 10;
  fog.fogEnd = 30;
  fog.fogDensity = 0.1f;
  const FogCase cases[] = {
      {FogFalloff::Linear, 5, 1},
      {FogFalloff::Linear, 20, 0.5f},
      {FogFalloff::Linear, 40, 0},
      {FogFalloff::Exponential, 10, std::exp(-1.0f)},
      {FogFalloff::ExponentialSquared, 20, std::exp(-4.0f)},
  };
  for (const FogCase& c : cases) {
    fog.fogFalloff = c.mode;
    EXPECT_NEAR(fog.Visibility(c.distance), c.expected, 1e-6f) << c.distance;
  }
  // The switch overrides the mode: the last case left a squared falloff set, which would make 1000
  // m practically opaque.
  fog.fog = false;
  EXPECT_EQ(fog.Visibility(1000), 1);
}

TEST(MaterialTest, NamedPropertiesReadBackWhatWasSetAndFallBackWhenMissing) {
  Material material;
  EXPECT_FALSE(material.HasFloat("_Glossiness"));
  EXPECT_EQ(material.GetFloat("_Glossiness", 0.5f), 0.5f);
  material.SetFloat("_Glossiness", 0.25f);
  material.SetFloat("_Glossiness", 0.75f);
  // Setting a name twice overwrites its entry and does not append a second one.
  EXPECT_EQ(material.floats.size(), 1u);
  EXPECT_EQ(material.GetFloat("_Glossiness"), 0.75f);
  material.SetColor("_Tint", Color::Red);
  EXPECT_EQ(material.GetColor("_Tint"), Color::Red);
  EXPECT_EQ(material.GetColor("_Emission", Color::Black), Color::Black);
}

}  // namespace
}  // namespace qm::engine
