// Timed input scripts: reading and checking them, and when their actions fire.
#include "engine/core/ScriptRunner.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/ScriptActions.h"

namespace qm::engine {
namespace {

// Records when its named methods are called, and with what.
class Target : public Component {
  QM_COMPONENT(Target, Component)

 public:
  // The argument is kept as text so that calls with different parameter types fit in one list and
  // compare the same way.
  struct Call {
    std::string method;
    std::int64_t frame;
    double realTime;
    std::string arg;
  };
  std::vector<Call> calls;

  // These names are what a script's "method" is matched against, and the parameter type behind
  // each decides how "arg" is converted. A name not listed, such as Fly, cannot be called.
  static void DescribeMethods(MethodTable& m) {
    m.Method("Ping", &Target::Ping);
    m.Method("Count", &Target::Count);
    m.Method("Scale", &Target::Scale);
    m.Method("Name", &Target::Name);
    m.Method("Toggle", &Target::Toggle);
  }
  void Ping() { Record("Ping", ""); }
  void Count(int n) { Record("Count", std::to_string(n)); }
  void Scale(float f) { Record("Scale", std::to_string(f)); }
  void Name(std::string s) { Record("Name", s); }
  void Toggle(bool b) { Record("Toggle", b ? "true" : "false"); }

 private:
  // The clock is read during the call, so the entry holds the frame and real time in which the
  // action fired, not those of the later check.
  void Record(std::string method, std::string arg) {
    calls.push_back({std::move(method), clock().frame(), clock().realTime(), std::move(arg)});
  }
};

// Has no named methods: a call must go on to the next component that has one.
class Bystander : public Component {
  QM_COMPONENT(Bystander, Component)
};

class ScriptRunnerTest : public ::testing::Test {
 protected:
  // The order of these members matters: they are initialised from top to bottom, and each
  // reference below is made from the ones above it.
  Engine engine;
  SceneObject& root = engine.CreateObject("Root");
  SceneObject& object = engine.CreateObject("Target", &root);
  // The comma expression adds the Bystander first and keeps the reference to the Target added
  // second. Calls to this object therefore have to get past a component without named methods.
  Target& target = (object.Add<Bystander>(), object.Add<Target>());

  // A failed assertion here leaves only this helper, not the test that called it. The test then
  // goes on with no script playing, so its own checks on the calls fail too.
  void Play(const std::string& text) {
    std::string error;
    auto script = ScriptRunner::Parse(text, "test.jsonl", error);
    ASSERT_TRUE(script) << error;
    engine.Service<ScriptRunner>().Play(script);
  }
  // Builds one script line, ended by a newline so that several can be joined with +. `arg` is raw
  // JSON: a text must bring its own quotes, as in R"("north gate")", and an empty string leaves
  // the key out.
  static std::string Call(double at, const std::string& method, const std::string& arg = "") {
    std::string line = R"({"at": )" + std::to_string(at) +
                       R"(, "do": "call", "object": "Root/Target", "method": ")" + method + "\"";
    if (!arg.empty()) line += R"(, "arg": )" + arg;
    return line + "}\n";
  }
};

TEST_F(ScriptRunnerTest, ActionFiresOnTheFrameWhereRealTimeReachesItsTime) {
  struct Case {
    float timeScale;
    double at;
    std::int64_t frame;  // the first frame whose real time is at or past `at`
  };
  // The rows count 60 frames to a real second, with frame n at n/60. So 0.01 is already past at
  // frame 1 (0.0167), while 0.02 has to wait for frame 2 (0.0333).
  const std::vector<Case> cases = {
      {1, 1.0, 60},
      {1, 0, 1},
      {1, 0.01, 1},
      {1, 0.02, 2},
      {1, 0.5, 30},
      // Real time runs on while the game is paused or slowed: input still arrives.
      {0, 1.0, 60},
      {0.35f, 1.0, 60},
      {2, 0.5, 30},
  };
  for (const Case& c : cases) {
    // A new engine for each row, because frame count, real time and time scale must all start
    // afresh.
    Engine local;
    SceneObject& holder = local.CreateObject("Root");
    Target& recorder = local.CreateObject("Target", &holder).Add<Target>();
    local.clock().SetTimeScale(c.timeScale);
    std::string error;
    local.Service<ScriptRunner>().Play(ScriptRunner::Parse(Call(c.at, "Ping"), "t", error));
    SCOPED_TRACE("at " + std::to_string(c.at) + ", time scale " + std::to_string(c.timeScale));
    // Stops one frame short to show that nothing fires early. For frame 1 this steps no frames at
    // all.
    local.StepFrames(static_cast<int>(c.frame) - 1);
    EXPECT_TRUE(recorder.calls.empty());
    local.StepFrame();
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].frame, c.frame);
    EXPECT_GE(recorder.calls[0].realTime, c.at);
    local.StepFrames(30);
    EXPECT_EQ(recorder.calls.size(), 1u);  // each action fires once
  }
}

TEST_F(ScriptRunnerTest, ActionsDueInOneFrameFireInFileOrder) {
  Play(Call(0.5, "Count", "1") + Call(0.5, "Count", "2") + Call(0.5, "Count", "3") +
       Call(0.6, "Count", "4"));
  // Thirty frames reach 0.5 s but not 0.6 s, so the fourth action is still waiting. It is due at
  // frame 36, which the six further frames below reach.
  engine.StepFrames(30);
  ASSERT_EQ(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[0].arg, "1");
  EXPECT_EQ(target.calls[1].arg, "2");
  EXPECT_EQ(target.calls[2].arg, "3");
  EXPECT_EQ(engine.Service<ScriptRunner>().firedCount(), 3);
  EXPECT_FALSE(engine.Service<ScriptRunner>().finished());
  EXPECT_EQ(engine.Service<ScriptRunner>().nextLine(), 4);
  engine.StepFrames(6);
  EXPECT_EQ(target.calls.size(), 4u);
  EXPECT_TRUE(engine.Service<ScriptRunner>().finished());
}

TEST_F(ScriptRunnerTest, CallPassesEachKindOfArgumentToTheFirstComponentWithTheMethod) {
  // A null argument counts as none, which is why Ping, a method without parameters, can be called
  // with it.
  Play(Call(0, "Count", "7") + Call(0, "Scale", "0.5") + Call(0, "Name", R"("north gate")") +
       Call(0, "Toggle", "true") + Call(0, "Ping", "null"));
  engine.StepFrame();
  ASSERT_EQ(target.calls.size(), 5u);
  EXPECT_EQ(target.calls[0].arg, "7");
  // The expected text goes through the same conversion as Scale uses, so the number of decimals
  // cannot make a difference.
  EXPECT_EQ(target.calls[1].arg, std::to_string(0.5f));
  EXPECT_EQ(target.calls[2].arg, "north gate");
  EXPECT_EQ(target.calls[3].arg, "true");
  EXPECT_EQ(target.calls[4].method, "Ping");
}

TEST_F(ScriptRunnerTest, AFractionForAWholeNumberIsTruncatedAndSaturatesAtIntsEnds) {
  // 3e9 is written as a floating-point number, so it gets through the parse and is clamped at the
  // call. A whole number too large for an int, such as 5000000000, is already refused when the
  // script is read.
  Play(Call(0, "Count", "2.9") + Call(0, "Count", "3e9") + Call(0, "Count", "-3e9"));
  engine.StepFrame();
  ASSERT_EQ(target.calls.size(), 3u);
  EXPECT_EQ(target.calls[0].arg, "2");
  EXPECT_EQ(target.calls[1].arg, "2147483647");
  EXPECT_EQ(target.calls[2].arg, "-2147483648");
}

TEST_F(ScriptRunnerTest, CallThatCannotBeMadeIsOneLogLineAndTheScriptGoesOn) {
  // The first line is written out because Call() can only address Root/Target. The lines after it
  // fail on the method name and on the argument type, and the last one is sound.
  Play(R"({"at": 0, "do": "call", "object": "Root/Nobody", "method": "Ping"})"
       "\n" +
       Call(0, "Fly") + Call(0, "Count", R"("many")") + Call(0, "Ping"));
  engine.StepFrame();
  EXPECT_EQ(engine.log().Count("test.jsonl:1: call Ping: no object at 'Root/Nobody'", "script"), 1);
  EXPECT_EQ(engine.log().Count("call Fly: no component of 'Root/Target'", "script"), 1);
  EXPECT_EQ(engine.log().Count("Target on 'Root/Target' cannot take \"many\"", "script"), 1);
  // Only the closing Ping arrives: a refused call leaves no entry, and it does not hold up the
  // lines after it.
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_EQ(target.calls[0].method, "Ping");
}

TEST(ScriptParseTest, BadLineIsOneErrorNamingTheFileAndTheLine) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::string good = R"({"at": 1, "do": "call", "object": "A", "method": "M"})"
                           "\n";
  const std::vector<Case> cases = {
      {good + "{oops\n", "test.jsonl:2: not valid JSON"},
      {"// a comment\n\n"
       R"({"do": "call", "object": "A", "method": "M"})",
       "test.jsonl:3: \"at\" is missing"},
      {R"({"at": -1, "do": "call", "object": "A", "method": "M"})", ":1: \"at\" must be a number"},
      {R"({"at": "soon", "do": "call", "object": "A", "method": "M"})", ":1: \"at\" must be"},
      {R"({"at": 1e12, "do": "call", "object": "A", "method": "M"})", ":1: \"at\" must be"},
      {R"({"at": 1})", ":1: \"do\" must name an action ("},
      {R"({"at": 1, "do": "dance"})", ":1: unknown action \"dance\" (known: "},
      {R"({"at": 1, "do": "call", "method": "M"})", ":1: call: \"object\" is missing"},
      {R"({"at": 1, "do": "call", "object": 5, "method": "M"})", "call: \"object\" must be a text"},
      {R"({"at": 1, "do": "call", "object": "A"})", "call: \"method\" is missing"},
      {R"({"at": 1, "do": "call", "object": "A", "method": ""})", "\"method\" must not be empty"},
      {R"({"at": 1, "do": "call", "object": "A", "method": "M", "arg": [1]})",
       "call: \"arg\" must be a number, true or false, or a text"},
      {R"({"at": 1, "do": "call", "object": "A", "method": "M", "arg": 5000000000})",
       "\"arg\" must be a whole number that fits"},
      {R"({"at": 1, "do": "call", "object": "A", "method": "M", "arg": 1e300})",
       "\"arg\" must be a number a float holds"},
      {R"({"at": 1, "do": "call", "object": "A", "method": "M", "speed": 3})",
       "call: unknown key \"speed\""},
      {R"({"at": 2, "do": "call", "object": "A", "method": "M"})"
       "\n" +
           good,
       "test.jsonl:2: \"at\" 1 is earlier than the line before (2)"},
      {"[1, 2]", ":1: the line must be a JSON object"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(ScriptRunner::Parse(c.text, "test.jsonl", error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    // The message must stay a single line, since it is meant to be shown as one.
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  }
}

// The text also has spaces before a brace, a carriage return after one, and a last line without a
// line end. Two of its five lines are actions.
TEST(ScriptParseTest, CommentsBlankLinesAndWindowsLineEndsAreSkipped) {
  const std::string text =
      "// warm-up\r\n\r\n"
      R"(  {"at": 0.5, "do": "call", "object": "A", "method": "M"})"
      "\r\n"
      "   // a comment after spaces\n"
      R"({"at": 2.25, "do": "call", "object": "A/B", "method": "N", "arg": 1})";
  std::string error;
  auto script = ScriptRunner::Parse(text, "test.jsonl", error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(ScriptRunner::ActionCount(*script), 2);
  EXPECT_DOUBLE_EQ(ScriptRunner::LastActionTime(*script), 2.25);
}

TEST(ScriptParseTest, MissingFileIsOneErrorNamingIt) {
  std::string error;
  EXPECT_FALSE(ScriptRunner::Read("/nonexistent/input.jsonl", error));
  // No line number here, unlike the parse errors: the failure is about the file as a whole.
  EXPECT_EQ(error, "/nonexistent/input.jsonl: cannot open the file");
}

// Another module's action: registered by name, checked before the run, run in its frame.
int markRuns = 0;
// An empty string means the parameters are accepted; otherwise the first problem found is
// returned. "at" and "do" need not be listed among the keys, as the script below carries both and
// is accepted.
std::string ValidateMark(const nlohmann::json& params) {
  if (auto error = CheckScriptKeys(params, {"times"}); !error.empty()) return error;
  return RequireScriptNumber(params, "times");
}
// Reads "times" without checking it, relying on ValidateMark having refused a missing or
// non-numeric value while the script was parsed. It adds rather than assigns, so a second run
// would show as 6 instead of 3.
void RunMark(Engine&, const nlohmann::json& params, std::string_view) {
  markRuns += params["times"].get<int>();
}
QM_REGISTER_SCRIPT_ACTION(testMark, ValidateMark, RunMark)

TEST(ScriptActionsTest, ModulesAddActionsByNameAndANameIsTakenOnce) {
  EXPECT_NE(FindScriptAction("testMark"), nullptr);
  std::string error;
  EXPECT_FALSE(ScriptRunner::Parse(R"({"at": 0, "do": "testMark", "times": "x"})", "t", error));
  EXPECT_NE(error.find("t:1: testMark: \"times\" must be a number"), std::string::npos) << error;

  Engine engine;
  // The counter is a global, so it is reset for the test to hold when repeated in one process.
  markRuns = 0;
  engine.Service<ScriptRunner>().Play(
      ScriptRunner::Parse(R"({"at": 0.1, "do": "testMark", "times": 3})", "t", error));
  // Six frames at 60 a second reach 0.1 s, so the action fires in the last of them.
  engine.StepFrames(6);
  EXPECT_EQ(markRuns, 3);

  EXPECT_FALSE(RegisterScriptAction("testMark", {ValidateMark, RunMark}));
  EXPECT_TRUE(engine.log().Contains("registered twice"));
  // This name is free, so the refusal comes from the missing run function.
  EXPECT_FALSE(RegisterScriptAction("noRun", {ValidateMark, nullptr}));
}

}  // namespace
}  // namespace qm::engine
