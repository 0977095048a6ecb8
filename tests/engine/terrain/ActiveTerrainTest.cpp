// The active terrain is the first one a walk of the loaded scenes meets. It is asked every
// physics step, so it skips the walk where it can: whatever the set-up, it must name the
// terrain the walk names.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/terrain/Terrain.h"

namespace qm::engine {
namespace {

// One arrangement of terrains. The second engine lets a case place a terrain that the first engine
// must not see.
struct SetUp {
  std::string name;
  std::function<void(Engine&, Engine& other)> build;
  std::string expected;  // the name of the active terrain's object, "" for none
};

// GoogleTest finds this function through the namespace of SetUp and prints the case's name in
// messages instead of the raw bytes of the struct.
void PrintTo(const SetUp& setUp, std::ostream* out) {
  *out << setUp.name;
}

class ActiveTerrainTest : public ::testing::TestWithParam<SetUp> {};

// The result is compared with the walk and also with a fixed name. The walk alone would not show a
// mistake that both lookups share.
TEST_P(ActiveTerrainTest, IsTheTerrainTheSceneWalkFindsFirst) {
  Engine engine;
  Engine other;
  GetParam().build(engine, other);
  Terrain* active = Terrain::Active(engine);
  EXPECT_EQ(active, engine.FindFirst<Terrain>());
  EXPECT_EQ(active ? active->object().name : std::string(), GetParam().expected);
}

// Adds a default terrain on a new object and returns the object, so a case can go on to hide it,
// keep it or take its component.
SceneObject& Ground(Engine& engine, const std::string& name, SceneObject* parent = nullptr) {
  SceneObject& object = engine.CreateObject(name, parent);
  object.Add<Terrain>();
  return object;
}

// The names become part of the test names, so they must be unique and use only letters, digits and
// underscores. No case steps a frame: hiding or destroying a terrain has to count at once.
INSTANTIATE_TEST_SUITE_P(
    SetUps, ActiveTerrainTest,
    ::testing::Values(
        SetUp{"NoTerrain", [](Engine& e, Engine&) { e.CreateObject("Plain"); }, ""},
        SetUp{"OneShown", [](Engine& e, Engine&) { Ground(e, "Ground"); }, "Ground"},
        SetUp{"OneHidden", [](Engine& e, Engine&) { Ground(e, "Ground").SetShown(false); }, ""},
        SetUp{"OneUnderAHiddenParent",
              [](Engine& e, Engine&) {
                SceneObject& parent = e.CreateObject("Parent");
                Ground(e, "Ground", &parent);
                // The parent is hidden after the terrain was added under it, so the change has to
                // reach the terrain from above.
                parent.SetShown(false);
              },
              ""},
        SetUp{"OneDestroyedThisFrame",
              [](Engine& e, Engine&) { e.Destroy(Ground(e, "Ground").Get<Terrain>()); }, ""},
        SetUp{"OnlyInAnotherEngine", [](Engine&, Engine& o) { Ground(o, "Elsewhere"); }, ""},
        SetUp{"OneHereOneInAnotherEngine",
              [](Engine& e, Engine& o) {
                // The foreign terrain is created first, so an answer shared between engines would
                // name the wrong one.
                Ground(o, "Elsewhere");
                Ground(e, "Ground");
              },
              "Ground"},
        SetUp{"KeptAcrossLoads", [](Engine& e, Engine&) { e.KeepAcrossLoads(Ground(e, "Kept")); },
              "Kept"},
        SetUp{"TwoInSceneOrder",
              [](Engine& e, Engine&) {
                // Second gets its terrain before Nested does, yet Nested is expected: the walk
                // goes down into First's children before it moves on to the next root. Creation
                // order alone would give the wrong answer.
                SceneObject& first = e.CreateObject("First");
                Ground(e, "Second");
                Ground(e, "Nested", &first);
              },
              "Nested"},
        SetUp{"TwoTheFirstHidden",
              [](Engine& e, Engine&) {
                Ground(e, "Hidden").SetShown(false);
                Ground(e, "Shown");
              },
              "Shown"}),
    [](const ::testing::TestParamInfo<SetUp>& info) { return info.param.name; });

}  // namespace
}  // namespace qm::engine
