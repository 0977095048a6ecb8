/*
 * Covers the life of a scene: loading from a file, replacing, reloading and tearing down, and
 * building objects from templates. Most tests load the scenes "First" and "Second" from the
 * fixture's assets, look objects up by name or path, and use Ref to see whether an object of the
 * old scene is gone. Recorder labels in the shared journal give the order of destruction, so tests
 * take the journal first to drop earlier entries. Rejected files must leave one log line and no
 * object behind. A load asked for between frames takes effect at once, but one asked for during a
 * frame waits for its end.
 */
#include <fstream>

#include "CoreFixture.h"

namespace qm::engine::testing {
namespace {

using SceneTest = CoreTest;

TEST_F(SceneTest, LoadedSceneKeepsHierarchyPosesFieldsAndReferences) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  EXPECT_EQ(engine.scenes().activeName(), "First");
  SceneObject* a = engine.FindByPath("A");
  SceneObject* child = engine.FindByPath("A/Child");
  SceneObject* b = engine.FindByName("B");
  ASSERT_TRUE(a && child && b);
  EXPECT_EQ(child->transform().position(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(b->transform().eulerAngles().y, 90.0f, 1e-3f);
  Recorder* childRecorder = child->Get<Recorder>();
  // References come in two kinds: other points to an object, peer to a component, and loading must
  // resolve both.
  EXPECT_EQ(childRecorder->other.get(), a);
  EXPECT_EQ(a->Get<Recorder>()->peer.get(), b->Get<Recorder>());
  EXPECT_EQ(b->Get<Recorder>()->numbers, (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(a->GetAll<Recorder>()[1]->enabled());
  // The same name is looked up twice: without the second argument a hidden object is passed over,
  // with it the object is found, which proves that it was loaded.
  EXPECT_EQ(engine.FindByName("Hidden"), nullptr) << "finding skips hidden objects";
  EXPECT_NE(engine.FindByName("Hidden", true), nullptr);
}

TEST_F(SceneTest, LoadingReplacesTheSceneAndKeptSingletonSurvivesWhileItsLaterCopyGoes) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  Keeper* first = Keeper::instance.get();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->label, "first");
  Ref<SceneObject> a = engine.FindByName("A");
  engine.StepFrame();
  // Throws away what loading and the first frame recorded, so the list below holds only the change
  // of scene.
  TakeJournal();

  ASSERT_TRUE(engine.scenes().Load(1));
  engine.StepFrame();
  EXPECT_EQ(engine.scenes().activeName(), "Second");
  EXPECT_FALSE(a) << "the old scene's objects are gone";
  EXPECT_EQ(Keeper::instance.get(), first) << "the first keeper stays the instance";
  const std::vector<Keeper*> keepers = engine.FindAll<Keeper>();
  ASSERT_EQ(keepers.size(), 1u);
  EXPECT_EQ(keepers[0]->label, "first");
  const Journal journal = TakeJournal();
  // The order is part of the check. The first keeper has no entry because it survived; "second" is
  // the later copy, which gave way to it.
  EXPECT_EQ(Only(journal, {"OnDestroyed"}),
            (Journal{"a1.OnDestroyed", "a2.OnDestroyed", "child.OnDestroyed", "b.OnDestroyed",
                     "second.OnDestroyed"}));
}

// Asks for another scene from inside its own OnFrame, when an immediate load would destroy the
// very component whose method is running.
class Loader : public Component {
  QM_COMPONENT(Loader, Component)
 public:
  bool sceneStillLoadedAfterRequest = false;

 protected:
  void OnFrame() override {
    engine().scenes().Load("Second");
    sceneStillLoadedAfterRequest = engine().scenes().activeName() == "First";
  }
};

TEST_F(SceneTest, ALoadRequestedDuringAFrameHappensAtItsEnd) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  // Held by Ref because the loader goes with its scene: a plain reference would dangle after the
  // step, while a Ref turns false.
  Ref<Loader> loader = &engine.FindByName("A")->Add<Loader>();
  engine.StepFrame();
  EXPECT_FALSE(loader) << "the loader's scene is gone";
  EXPECT_EQ(engine.scenes().activeName(), "Second");
}

TEST_F(SceneTest, UnknownOrBrokenSceneIsOneLogLineAndNothingElse) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  engine.log().Clear();
  EXPECT_FALSE(engine.scenes().Load("Nowhere"));
  // The log was cleared after the good load, so this line can only come from the failed one.
  EXPECT_EQ(engine.log().Lines().size(), 1u);
  EXPECT_FALSE(engine.scenes().Load("Broken"));
  EXPECT_TRUE(engine.log().Contains("unknown component type \"NoSuchThing\""));
  EXPECT_EQ(engine.scenes().activeName(), "First");
  EXPECT_NE(engine.FindByName("A"), nullptr);
  // Hidden objects are included in the search, so leftovers could not escape it by not being
  // shown.
  EXPECT_EQ(engine.FindByName("X", true), nullptr) << "no half-built scene";
}

TEST_F(SceneTest, BackgroundLoadWaitsAtNineTenthsWhileActivationIsHeld) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  auto load = engine.scenes().LoadInBackground("Second");
  // Set before any frame is stepped, so that the load cannot reach activation without seeing the
  // hold.
  load->holdActivation = true;
  engine.StepFrames(10);
  // Ten frames leave the progress at 0.9 and the old scene active; the last tenth stands for
  // activation, which one frame completes once the hold is lifted.
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(engine.scenes().activeName(), "First");
  load->holdActivation = false;
  engine.StepFrame();
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine.scenes().activeName(), "Second");
}

TEST_F(SceneTest, ReloadBuildsTheSceneAfresh) {
  ASSERT_TRUE(engine.scenes().Load("First"));
  Ref<SceneObject> before = engine.FindByName("A");
  ASSERT_TRUE(engine.scenes().Reload());
  // The new scene has an A as well, so only the Ref tells that the old object was destroyed rather
  // than kept.
  EXPECT_FALSE(before);
  EXPECT_NE(engine.FindByName("A"), nullptr);
  EXPECT_EQ(engine.clock().sceneTime(), 0.0);
}

// A scene with many roots, torn down by the next load and by the engine's end: each root goes
// once, in the order the roots were made, and nothing of the old scene is left.
TEST_F(SceneTest, UnloadingManyRootsDestroysEachOnceInTheOrderTheyWereMade) {
  // A constant expression, which lets the lambda below read it without capturing it.
  constexpr int ROOTS = 20000;
  Journal expected;
  for (int i = 0; i < ROOTS; ++i)
    expected.push_back(std::to_string(i) + ".OnDestroyed");
  // Takes the engine as a parameter because the same roots are built twice: in the fixture's
  // engine and in one that ends inside this test. Labels are the numbers 0 to 19999 in order of
  // creation, so the journal shows the order of destruction directly.
  const auto makeRoots = [](Engine& target) {
    for (int i = 0; i < ROOTS; ++i)
      target.CreateObject("Root").Add<Recorder>().label = std::to_string(i);
    target.StepFrame();
  };

  ASSERT_TRUE(engine.scenes().Load("First"));
  makeRoots(engine);
  Ref<SceneObject> last = engine.scenes().active().roots.back();
  TakeJournal();
  ASSERT_TRUE(engine.scenes().Load("Second"));
  engine.StepFrame();
  EXPECT_FALSE(last);
  EXPECT_EQ(engine.FindByName("Root", true), nullptr);
  Journal destroyed;
  // The scene "First" has recorders of its own, such as a1, whose entries must not count; only
  // labels that start with a digit belong to the roots made here. Entries from Only are longer
  // than the callback's name, so reading the first character is in range.
  for (const std::string& entry : Only(TakeJournal(), {"OnDestroyed"}))
    if (entry[0] >= '0' && entry[0] <= '9') destroyed.push_back(entry);
  EXPECT_EQ(destroyed, expected) << "on the next load";

  {
    // The inner block ends this engine's life at its closing brace, while the static journal stays
    // readable afterwards.
    Engine ending(CoreTestConfig());
    makeRoots(ending);
    TakeJournal();
  }
  // No digit filter is needed here: this engine loaded no scene, so its only recorders are the
  // numbered ones.
  EXPECT_EQ(Only(TakeJournal(), {"OnDestroyed"}), expected) << "at the engine's end";
}

TEST_F(SceneTest, CreateCopyRemapsReferencesInsideTheCopyAndKeepsOutsideOnes) {
  // The template is itself an object with components, so copying it and copying a live object go
  // through the same CreateCopy.
  SceneObject* crate = engine.templates().Get("Crate");
  ASSERT_NE(crate, nullptr);
  SceneObject& outside = engine.CreateObject("Outside");
  SceneObject* copy = engine.CreateCopy(*crate, nullptr, {5, 0, 0}, {1, 0, 0, 0});
  ASSERT_NE(copy, nullptr);
  Recorder* root = copy->Get<Recorder>();
  Recorder* lid = copy->transform().FindChild("Lid")->object().Get<Recorder>();
  EXPECT_EQ(root->other.get(), &lid->object()) << "an object reference into the copy";
  EXPECT_EQ(root->peer.get(), lid) << "a component reference into the copy";
  EXPECT_EQ(copy->layer(), 3);

  // Points the copy's reference away from its own lid, so the next copy has one reference to keep
  // and one, peer, to remap.
  root->other = &outside;
  SceneObject* second = engine.CreateCopy(*copy, nullptr, {0, 0, 0}, {1, 0, 0, 0});
  EXPECT_EQ(second->Get<Recorder>()->other.get(), &outside) << "outside references are kept";
  // The second copy's peer must sit under the second copy; had the reference been taken over
  // unchanged, its parent would be the first copy.
  EXPECT_EQ(second->Get<Recorder>()->peer->object().transform().parent(), &second->transform());
}

// One rejected file: text is written to a file called after name, and message is a fragment its
// log line must contain. The name also becomes the test's name, so it must be unique and made of
// letters, digits and underscores.
struct BadScene {
  const char* name;
  const char* text;
  const char* message;
};

class BadSceneTest : public CoreTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(BadSceneTest, IsRejectedWholeWithALineNamingFileObjectAndField) {
  const BadScene& bad = GetParam();
  const std::filesystem::path file =
      std::filesystem::path(QM_TEST_DATA_DIR) / "core" / "bad" / (std::string(bad.name) + ".json");
  std::filesystem::create_directories(file.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text is on disk before
  // LoadFile opens it.
  std::ofstream(file) << bad.text;
  engine.log().Clear();
  EXPECT_FALSE(engine.scenes().LoadFile(file));
  // An assertion rather than an expectation, because the next line reads the first entry.
  ASSERT_EQ(engine.log().Lines().size(), 1u);
  const std::string& line = engine.log().Lines()[0].message;
  // The line must name the file as well as the error.
  EXPECT_NE(line.find(file.string()), std::string::npos) << line;
  EXPECT_NE(line.find(bad.message), std::string::npos) << line;
  EXPECT_EQ(engine.FindByName("Root", true), nullptr);
  std::filesystem::remove(file);
}

// Joins string literals side by side, so the argument must be a literal, plain or raw, and not a
// variable. Commas inside the quotes do not split it into several arguments.
#define SCENE(objects) \
  "{\"format\": \"quellmark-scene\", \"version\": 1, \"objects\": [" objects "]}"

// Fragments carry the path to the error where there is one: the unknown type is reported at
// 'Root/Kid', and in [1, 2.5] the second element fails, so the field is 'numbers[1]', counted from
// zero. The wrapping cases use 4294967297, which is 2^32 + 1: cut to 32 bits it would be 1, a
// valid version, layer and counter, so only a check on the full number rejects it.
INSTANTIATE_TEST_SUITE_P(
    Errors, BadSceneTest,
    ::testing::Values(
        BadScene{"not_json", "{ nope", "not valid JSON"},
        BadScene{
            "unknown_type",
            SCENE(
                R"({"name": "Root", "children": [{"name": "Kid", "components": [{"type": "Ghost"}]}]})"),
            "object 'Root/Kid': unknown component type \"Ghost\""},
        BadScene{
            "unknown_field",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"speed": 1}}]})"),
            "object 'Root', component Recorder: unknown field 'speed'"},
        BadScene{
            "wrong_type",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"counter": "x"}}]})"),
            "component Recorder: field 'counter': expected a whole number"},
        BadScene{
            "wrong_element",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"numbers": [1, 2.5]}}]})"),
            "field 'numbers[1]': expected a whole number"},
        BadScene{
            "dangling_reference",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"other": {"ref": "nobody"}}}]})"),
            "object 'Root', component Recorder, field 'other': the reference \"nobody\" "
            "names nothing in this file"},
        BadScene{
            "wrong_reference_type",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"peer": {"ref": "q"}}}]},
                        {"name": "Q", "id": "q", "components": [{"type": "Quiet"}]})"),
            "field 'peer': \"q\" has no Recorder"},
        BadScene{"missing_template", SCENE(R"({"name": "Root", "template": "NoSuchTemplate"})"),
                 "NoSuchTemplate.json: cannot open"},
        BadScene{"bad_layer", SCENE(R"({"name": "Root", "layer": 40})"),
                 "object 'Root': \"layer\" must be a whole number from 0 to 31"},
        BadScene{"unknown_key", SCENE(R"({"name": "Root", "colour": 1})"),
                 "object 'Root': unknown key \"colour\""},
        BadScene{"name_not_text", SCENE(R"({"name": 5})"), "\"name\" must be a text"},
        BadScene{"format_not_text", R"({"format": 5, "version": 1, "objects": []})",
                 "\"format\" must be \"quellmark-scene\""},
        BadScene{"version_not_number",
                 R"({"format": "quellmark-scene", "version": "1", "objects": []})",
                 "\"version\" must be a whole number"},
        BadScene{"newer_version", R"({"format": "quellmark-scene", "version": 99, "objects": []})",
                 "version 99 is newer"},
        // Numbers are range-checked before they are narrowed: the JSON library's own
        // conversion wraps 4294967297 to 1 and turns 1e300 into an undefined float.
        BadScene{"version_wraps_to_one",
                 R"({"format": "quellmark-scene", "version": 4294967297, "objects": []})",
                 "version 4294967297 is newer"},
        BadScene{"version_zero", R"({"format": "quellmark-scene", "version": 0, "objects": []})",
                 "\"version\" must be 1 or more, not 0"},
        BadScene{"version_negative",
                 R"({"format": "quellmark-scene", "version": -1, "objects": []})",
                 "\"version\" must be 1 or more, not -1"},
        BadScene{"layer_wraps_to_one", SCENE(R"({"name": "Root", "layer": 4294967297})"),
                 "object 'Root': \"layer\" must be a whole number from 0 to 31"},
        BadScene{
            "int_field_wraps",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"counter": 4294967297}}]})"),
            "component Recorder: field 'counter': must be from -2147483648 to 2147483647, not "
            "4294967297"},
        BadScene{
            "float_field_beyond_float",
            SCENE(
                R"({"name": "Root", "components": [{"type": "Recorder", "fields": {"amount": 1e300}}]})"),
            "component Recorder: field 'amount': expected a number a float holds"},
        // A template is a file under the templates folder, never a path out of it.
        BadScene{"template_climbs_out", SCENE(R"({"name": "Root", "template": "../scenes/First"})"),
                 "\"../scenes/First\" is not a template name"},
        BadScene{"template_absolute", SCENE(R"({"name": "Root", "template": "/etc/passwd"})"),
                 "\"/etc/passwd\" is not a template name"},
        BadScene{"template_empty", SCENE(R"({"name": "Root", "template": ""})"),
                 "\"\" is not a template name"},
        BadScene{"position_beyond_float", SCENE(R"({"name": "Root", "position": [1e300, 0, 0]})"),
                 "object 'Root': \"position\" must be [x, y, z]"}),
    [](const ::testing::TestParamInfo<BadScene>& info) { return std::string(info.param.name); });

// An object in a scene file can start from a template and then change parts of it. The position
// given here replaces the template's, and the fields listed replace only those of the same name.
TEST_F(SceneTest, TemplateInstanceInASceneFileTakesOverridesAndItsOwnPose) {
  const std::filesystem::path file =
      std::filesystem::path(QM_TEST_DATA_DIR) / "core" / "bad" / "instance.json";
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << SCENE(
      R"({"name": "Stack", "template": "Crate", "position": [0, 4, 0],
          "components": [{"type": "Recorder", "fields": {"label": "override"}}]})");
  ASSERT_TRUE(engine.scenes().LoadFile(file));
  SceneObject* stack = engine.FindByName("Stack");
  ASSERT_NE(stack, nullptr);
  // The Recorder entry was merged into the one from the template; adding it as a new component
  // would give 2.
  EXPECT_EQ(stack->GetAll<Recorder>().size(), 1u);
  EXPECT_EQ(stack->Get<Recorder>()->label, "override");
  EXPECT_EQ(stack->transform().position(), glm::vec3(0, 4, 0));
  // The file does not mention peer, so it keeps the template's reference, remapped to this
  // instance's own lid.
  EXPECT_EQ(stack->Get<Recorder>()->peer.get(),
            stack->transform().FindChild("Lid")->object().Get<Recorder>());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace qm::engine::testing
