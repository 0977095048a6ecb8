/*
 * Checks that scene files can describe the media components, and that a faulty file is refused as
 * a whole. The first test loads one large scene and reads its cameras, sounds, lights, meshes,
 * effects and terrain back through typed lookups. The second loads a series of files with one bad
 * field and compares the single log line with the expected text. A field renamed in a component
 * therefore has to be renamed in the JSON files as well.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/SoundListener.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/fx/LineStrip.h"
#include "engine/fx/ParticleSource.h"
#include "engine/fx/Trail.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "engine/render/SkinnedMeshView.h"
#include "engine/terrain/Terrain.h"

namespace qm::engine {
namespace {

std::filesystem::path Media(const std::string& name) {
  return std::filesystem::path(QM_TEST_DATA_DIR) / "media" / name;
}

TEST(MediaSceneFilesTest, SceneFileDeclaresEveryMediaComponent) {
  Engine engine;
  ASSERT_TRUE(engine.scenes().LoadFile(Media("media_scene.json")));

  Camera* camera = Camera::Main(engine);
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->object().Path(), "Player/MainCamera");
  EXPECT_EQ(camera->fieldOfView, 65);
  EXPECT_EQ(camera->clearWith, ClearWith::Color);
  // The scene takes layer 5 out of this camera's view but leaves layer 0 in, so the layer setting
  // is read as a selection and not as all or nothing.
  EXPECT_FALSE(camera->SeesLayer(5));
  EXPECT_TRUE(camera->SeesLayer(0));
  // Get on a component looks among the components of the same object, so the listener and the
  // footstep source sit beside the camera.
  EXPECT_NE(camera->Get<SoundListener>(), nullptr);
  const SoundSource* steps = camera->Get<SoundSource>();
  ASSERT_NE(steps, nullptr);
  EXPECT_EQ(steps->clip, "footstep_dirt");
  EXPECT_EQ(steps->rollOff, RollOff::Linear);
  EXPECT_FLOAT_EQ(steps->maxDistance, 10);
  EXPECT_TRUE(steps->bypassReverbZones);
  EXPECT_FALSE(steps->playOnEnable);

  const Camera* weapon = engine.FindByName("WeaponCamera")->Get<Camera>();
  EXPECT_EQ(weapon->clearWith, ClearWith::Depth);
  EXPECT_EQ(weapon->depth, 1);
  // The weapon camera exists next to the main one without claiming the main role, so this scene
  // has no conflict.
  EXPECT_FALSE(weapon->main);

  const Light* sun = engine.FindByName("Sun")->Get<Light>();
  EXPECT_EQ(sun->type, LightKind::Directional);
  EXPECT_FLOAT_EQ(sun->intensity, 0.85f);
  const Light* flashlight = engine.FindByName("Flashlight")->Get<Light>();
  // A component that the file disables is still created and can be looked up, with its other
  // fields filled in.
  EXPECT_FALSE(flashlight->enabled());
  EXPECT_EQ(flashlight->projectedTexture, "caustics_01");

  MeshView* crate = engine.FindByName("Crate")->Get<MeshView>();
  ASSERT_EQ(crate->materials.size(), 1u);
  EXPECT_EQ(crate->material().mainTexture, "crate_diffuse");
  EXPECT_EQ(crate->material().mainTextureOffset, glm::vec2(0.5f, 0));
  EXPECT_EQ(crate->material().GetFloat("_Glossiness"), 0.25f);
  EXPECT_EQ(crate->material().GetColor("_Tint").r, 0.5f);
  // Bounds are in world space, so they include the object's position: the side of the crate with
  // the lowest z is at 4.5.
  EXPECT_EQ(crate->WorldBounds().min, glm::vec3(-0.5f, 0, 4.5f));
  const MeshView* statue = engine.FindByName("Statue")->Get<MeshView>();
  EXPECT_EQ(statue->WorldBounds().max, glm::vec3(4.5f, 2, 8.5f));

  const auto* body = engine.FindByPath("Player/Body")->Get<SkinnedMeshView>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->primitive, Primitive::Capsule);
  // The root bone is compared by address: the reference in the file has to resolve to the very
  // object that carries the body.
  EXPECT_EQ(body->rootBone.get(), &body->object());
  EXPECT_EQ(body->materials.at(0).mainTexture, "agent_diffuse");
  // What the main camera sees, from 10 m behind the crate.
  EXPECT_EQ(camera->VisibleRenderers().size(), 3u);  // crate, statue, body

  const ParticleSource* sparks = engine.FindByName("Sparks")->Get<ParticleSource>();
  EXPECT_EQ(sparks->space, ParticleSpace::World);
  EXPECT_EQ(sparks->maxParticles, 64);
  EXPECT_FALSE(sparks->playing());

  const LineStrip* tracer = engine.FindByName("Tracer")->Get<LineStrip>();
  EXPECT_FALSE(tracer->enabled());
  EXPECT_EQ(tracer->positionCount(), 2);
  // Index 1 is the last of the two points. The positions are kept although the strip itself is
  // disabled.
  EXPECT_EQ(tracer->GetPosition(1), glm::vec3(0, 1, 50));
  const Trail* wake = engine.FindByName("Wake")->Get<Trail>();
  EXPECT_FALSE(wake->emitting);
  EXPECT_FLOAT_EQ(wake->time, 1.5f);

  const Terrain* ground = Terrain::Active(engine);
  ASSERT_NE(ground, nullptr);
  EXPECT_FLOAT_EQ(ground->HeightAt({0, 0, 0}), 10);  // the centre sample: 0.5 × 20 m
  // There is one weight for each layer, in layer order. Cell (1, 0) has nothing of layer 0 and all
  // of layer 1, which is the grass texture checked next.
  EXPECT_EQ(ground->LayerWeightsAt(1, 0), (std::vector<float>{0, 1}));
  EXPECT_EQ(ground->layerTextures[1], "grass");
  EXPECT_FALSE(engine.log().Contains("terrain"));
}

// One faulty scene file and a piece of text that its error line has to contain.
struct BadFieldCase {
  const char* file;
  const char* expected;  // the loader's line names the object, the component and the field
};

TEST(MediaSceneFilesTest, BadFieldsAreRejectedWithOneLineNamingFileObjectComponentAndField) {
  // The texts are matched as substrings, so most entries leave out the object's name. The
  // materials entry also leaves its quote open, so a longer path that goes on after materials[0]
  // matches too.
  const BadFieldCase cases[] = {
      {"bad_audio_field.json", "object 'Radio', component SoundSource: unknown field 'volum'"},
      {"bad_roll_off.json", "object 'Radio', component SoundSource: field 'rollOff'"},
      {"bad_camera_field.json", "object 'Rig/Eye', component Camera: field 'fieldOfView'"},
      {"bad_material.json", "component MeshView: field 'materials[0]"},
      {"bad_fog_mode.json", "component SceneAtmosphere: field 'fogFalloff'"},
      {"bad_particle_space.json", "component ParticleSource: field 'space'"},
      {"bad_line_positions.json", "component LineStrip: field 'positions[0]'"},
      {"bad_terrain_heights.json", "component Terrain: field 'heights[1]'"},
      {"bad_light_type.json", "component Light: field 'type'"},
  };
  for (const BadFieldCase& c : cases) {
    SCOPED_TRACE(c.file);
    // A new engine for each file keeps the log and the objects of one case out of the next. The
    // count of one line and the search for leftovers depend on that.
    Engine engine;
    EXPECT_FALSE(engine.scenes().LoadFile(Media(c.file)));
    // This is an assertion because the next line reads entry 0. A failure here ends the whole
    // test, so the remaining files are not tried.
    ASSERT_EQ(engine.log().Lines().size(), 1u);
    const std::string& line = engine.log().Lines()[0].message;
    EXPECT_NE(line.find(c.file), std::string::npos) << line;
    EXPECT_NE(line.find(c.expected), std::string::npos) << line;
    // Component is the common base type, so a null result covers leftovers of whatever type, not
    // just the one with the bad field.
    EXPECT_EQ(engine.FindFirst<Component>(true), nullptr);  // nothing of the file is left
  }
}

}  // namespace
}  // namespace qm::engine
