// The input actions timed scripts name, validated and run against the HUD scene.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/ScriptActions.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace qm::engine::testing {
namespace {

using nlohmann::json;

// validate returns the complaint, and an empty string means that the line is good.
std::string Validate(const char* action, const json& params) {
  const ScriptAction* found = FindScriptAction(action);
  return found ? found->validate(params) : std::string("no such action");
}

// The action has to exist, as the lookup is not checked here. The last argument says where the
// line stands and heads what the action logs.
void RunAction(Engine& engine, const char* action, const json& params) {
  FindScriptAction(action)->run(engine, params, "input.jsonl:1");
}

TEST(InputScriptActionsTest, LinesAreCheckedBeforeTheRun) {
  struct Case {
    const char* action;
    json params;
    bool good;
  };
  // In these braces a list of pairs that begin with a string becomes a JSON object, and a list of
  // numbers an array. 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits; 1e39 is beyond the
  // largest float, about 3.4e38.
  const Case cases[] = {
      {"tap", {{"object", "HUD/Fire"}}, true},
      {"tap", {{"object", ""}}, false},
      {"tap", {{"object", "HUD/Fire"}, {"finger", 1}}, false},
      {"press", {{"object", 3}}, false},
      {"release", {{"object", "HUD/Fire"}}, true},
      {"fingerDown", {{"finger", 1}, {"position", {10, 20}}}, true},
      {"fingerDown", {{"finger", 1.5}, {"position", {10, 20}}}, false},
      // Numbers are range-checked before they are narrowed, never wrapped or made infinite.
      {"fingerDown", {{"finger", 4294967297}, {"position", {10, 20}}}, false},
      {"fingerUp", {{"finger", -1}}, false},
      {"fingerDown", {{"finger", 1}, {"position", {1e300, 20}}}, false},
      {"joystick", {{"name", "Stick"}, {"value", {0.5, -1e39}}}, false},
      {"fingerMove", {{"finger", 1}}, false},
      {"fingerUp", {{"finger", 1}}, true},
      {"joystick", {{"name", "Stick"}, {"value", {0.5, 0}}}, true},
      {"joystick", {{"name", "Stick"}, {"value", 1}}, false},
      {"pressKey", {{"key", "Space"}}, true},
      {"holdKey", {{"key", "Spcae"}}, false},
      {"releaseKey", {{"key", "W"}}, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Validate(c.action, c.params).empty(), c.good) << c.action << " " << c.params.dump();
  }
}

TEST(InputScriptActionsTest, ScriptedInputDrivesTheHud) {
  Engine engine;
  engine.Service<Screen>().SetSize(1920, 1080);
  ASSERT_TRUE(engine.scenes().LoadFile(QM_TEST_DATA_DIR "/ui/controls.json"));
  Input& input = engine.Service<Input>();
  // What these three actions put in is read back after the StepFrame below, which brings it to the
  // buttons, axes and keys.
  RunAction(engine, "press", {{"object", "HUD/Fire"}});
  RunAction(engine, "joystick", {{"name", "Stick"}, {"value", {0, 1}}});
  RunAction(engine, "holdKey", {{"key", "W"}});
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonPressed("Fire"));
  EXPECT_FLOAT_EQ(input.Axis("Vertical"), 1);
  EXPECT_TRUE(input.KeyPressed(Key::W));
  RunAction(engine, "release", {{"object", "HUD/Fire"}});
  // The finger rests for a frame first, so the move below counts from x = 1000.
  RunAction(engine, "fingerDown", {{"finger", 5}, {"position", {1000, 500}}});
  engine.StepFrame();
  EXPECT_TRUE(input.ButtonReleased("Fire"));
  // Ten pixels to the right at the look pad's scale of 0.5 make 5 on the axis.
  RunAction(engine, "fingerMove", {{"finger", 5}, {"position", {1010, 500}}});
  engine.StepFrame();
  EXPECT_FLOAT_EQ(input.Axis("Look X"), 5);
  // Validation gets no scene to look in, so a path that names nothing is found out only at the
  // run, and logged with the line's label.
  RunAction(engine, "tap", {{"object", "HUD/Nothing"}});
  EXPECT_TRUE(engine.log().Contains("input.jsonl:1: tap: no UI element at 'HUD/Nothing'"));
}

}  // namespace
}  // namespace qm::engine::testing
