// The state dump: what it lists, in which order, and how.
#include "engine/core/StateDump.h"

#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/prefs/Preferences.h"
#include "engine/prefs/TempFolder.h"

namespace qm::engine {
namespace {

using json = nlohmann::json;

// Builds small scenes in an in-process Engine, turns them into state-dump text and reads that back
// as JSON to check order, flags, poses, fields and preferences. Gauge carries a number, a string
// and an object reference through VisitFields, so the dump has one of each to write. Dump parses
// the text and Paths keeps the listed order of the objects. The spelling of floats is checked on
// the raw text, because parsing would hide it.
class Gauge : public Component {
  QM_COMPONENT(Gauge, Component)

 public:
  float level = 0.25f;
  std::string label = "fuel";
  Ref<SceneObject> watched;
  void VisitFields(FieldVisitor& v) override {
    Component::VisitFields(v);
    v.Field("level", level);
    v.Field("label", label);
    v.Field("watched", watched);
  }
};

json Dump(Engine& engine) {
  // Parsing throws on malformed text here, which fails the test at once.
  return json::parse(StateDump::ToText(engine));
}

std::vector<std::string> Paths(const json& dump) {
  std::vector<std::string> paths;
  for (const json& object : dump["objects"])
    paths.push_back(object["path"]);
  return paths;
}

TEST(StateDumpTest, ListsActiveThenKeptObjectsDepthFirstInOrder) {
  Engine engine;
  SceneObject& a = engine.CreateObject("A");
  SceneObject& a1 = engine.CreateObject("A1", &a);
  engine.CreateObject("A1x", &a1);
  engine.CreateObject("A2", &a);
  // Kept is created before B but expected after it, which shows that kept objects follow the
  // active ones whatever their creation order.
  SceneObject& kept = engine.CreateObject("Kept");
  engine.KeepAcrossLoads(kept);
  engine.CreateObject("B");
  const json dump = Dump(engine);
  // Depth first puts A/A1/A1x ahead of A/A2; breadth first would list it after.
  EXPECT_EQ(Paths(dump), (std::vector<std::string>{"A", "A/A1", "A/A1/A1x", "A/A2", "B", "Kept"}));
  EXPECT_EQ(dump["objects"][5]["scene"], "KeptAcrossLoads");
  EXPECT_EQ(dump["format"], "quellmark-state");
  EXPECT_EQ(dump["version"], 1);
}

TEST(StateDumpTest, ObjectsCarryShownFlagsWorldPoseAndDeclaredFields) {
  Engine engine;
  SceneObject& parent = engine.CreateObject("Parent");
  parent.transform().SetLocalPosition({1, 0, 0});
  parent.transform().SetLocalRotation(EulerToQuat({0, 90, 0}));
  parent.tag = "Player";
  parent.SetLayer(8);
  SceneObject& child = engine.CreateObject("Child", &parent);
  // The child's 2 along the parent's turned +Z adds to the parent's own x of 1, which gives the
  // world x of 3 expected below.
  child.transform().SetLocalPosition({0, 0, 2});
  Gauge& gauge = child.Add<Gauge>();
  gauge.watched = &parent;
  // A disabled component must still be listed, with its fields.
  gauge.SetEnabled(false);
  parent.SetShown(false);
  engine.StepFrames(3);

  const json dump = Dump(engine);
  EXPECT_EQ(dump["frame"], 3);
  // Each stepped frame adds 1/60 s, so three frames make 0.05 s.
  EXPECT_DOUBLE_EQ(dump["realTime"].get<double>(), 3.0 / 60);
  const json& p = dump["objects"][0];
  EXPECT_EQ(p["tag"], "Player");
  EXPECT_EQ(p["layer"], 8);
  EXPECT_EQ(p["selfShown"], false);
  EXPECT_EQ(p["shownInScene"], false);
  // An object without components has an empty array, not a missing key or null.
  EXPECT_EQ(p["components"], json::array());
  const json& c = dump["objects"][1];
  EXPECT_EQ(c["path"], "Parent/Child");
  EXPECT_EQ(c["selfShown"], true);
  EXPECT_EQ(c["shownInScene"], false);  // its parent is hidden
  // World pose: +Z turned 90 degrees about Y points along +X.
  EXPECT_NEAR(c["position"][0].get<double>(), 3, 1e-5);
  // The tolerances take up float rounding in the rotation; the angle in degrees gets the wider
  // one.
  EXPECT_NEAR(c["position"][1].get<double>(), 0, 1e-5);
  EXPECT_NEAR(c["position"][2].get<double>(), 0, 1e-5);
  EXPECT_NEAR(c["rotation"][1].get<double>(), 90, 1e-3);
  ASSERT_EQ(c["components"].size(), 1u);
  EXPECT_EQ(c["components"][0]["type"], "Gauge");
  EXPECT_EQ(c["components"][0]["enabled"], false);
  // The whole object is compared, so an extra field from the base class would fail too. 0.25 is
  // exact in binary, and a reference is written as the path of its object.
  EXPECT_EQ(c["components"][0]["fields"],
            json({{"level", 0.25}, {"label", "fuel"}, {"watched", {{"ref", "Parent"}}}}));
}

TEST(StateDumpTest, PreferencesAppearByKeyWithTheirStoredType) {
  Engine engine;
  engine.prefs().SetInt("launches", 3);
  engine.prefs().SetFloat("volume", 0.1f);
  engine.prefs().SetString("name", "Ada");
  const json dump = Dump(engine);
  // Widened to a double, 0.1f is 0.10000000149011612 and would not equal the 0.1 expected here.
  EXPECT_EQ(dump["preferences"], json({{"launches", 3}, {"name", "Ada"}, {"volume", 0.1}}));
  // Floats are written as their shortest decimal, not as the nearest double.
  EXPECT_NE(StateDump::ToText(engine).find("\"volume\":0.1}"), std::string::npos);
}

TEST(StateDumpTest, WriteFailsWithOneLineNamingTheFile) {
  Engine engine;
  test::TempFolder folder;
  std::string error;
  EXPECT_TRUE(StateDump::Write(engine, folder / "dump.json", error)) << error;
  EXPECT_EQ(json::parse(std::ifstream(folder / "dump.json"))["scene"], "");
  // The folder "missing" does not exist and Write does not create it: the failure comes back as
  // false with the message in error.
  EXPECT_FALSE(StateDump::Write(engine, folder / "missing" / "dump.json", error));
  EXPECT_NE(error.find("missing/dump.json: cannot write the state dump"), std::string::npos)
      << error;
}

}  // namespace
}  // namespace qm::engine
