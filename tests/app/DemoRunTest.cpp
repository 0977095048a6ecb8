// Whole runs of the executable on the demo scene, driven by a script and read back through the
// state dump, as a test of any later feature would be.
#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;
using json = nlohmann::json;

// Each test starts with a folder of its own, but the runs within one test share it: what one run
// stores in a data folder is there for the next run given the same folder.
class DemoRunTest : public ::testing::Test {
 protected:
  TempFolder folder;

  // Runs the demo headless with a dump; returns the parsed dump (null when the run failed).
  json Run(std::vector<std::string> args, const std::string& dataDir = "data") {
    const std::string dump = (folder / "dump.json").string();
    // A dump left by an earlier run in the same test would otherwise be read as this run's result
    // if the new run wrote none.
    std::filesystem::remove(dump);
    std::vector<std::string> all = {
        "--headless",   "--scene", "Demo", "--data-dir", (folder / dataDir).string(),
        "--dump-state", dump};
    all.insert(all.end(), args.begin(), args.end());
    last = RunQuellmark(all, folder.path());
    // Not an ASSERT, because those can only be used in functions returning void. The failure is
    // recorded and the test goes on with whatever was dumped.
    EXPECT_EQ(last.exitCode, 0) << last.err;
    // With exceptions off, an empty or broken dump parses to a discarded value, which is returned
    // as a plain null.
    const json parsed = json::parse(ReadFile(dump), nullptr, false);
    return parsed.is_discarded() ? json() : parsed;
  }

  std::string Script(const std::string& text) {
    WriteFile(folder / "input.jsonl", text);
    return (folder / "input.jsonl").string();
  }

  static const json& Object(const json& dump, const std::string& path) {
    for (const json& object : dump["objects"])
      if (object["path"] == path) return object;
    // A static null gives the reference something to point to after a miss; ADD_FAILURE marks the
    // test failed without ending it. On a hit the reference points into the dump, which must
    // outlive it.
    static const json none;
    ADD_FAILURE() << "no object " << path;
    return none;
  }

  static const json& Fields(const json& dump, const std::string& path, const std::string& type) {
    for (const json& component : Object(dump, path)["components"])
      if (component["type"] == type) return component["fields"];
    static const json none;
    ADD_FAILURE() << "no " << type << " on " << path;
    return none;
  }

  ProcessResult last;
};

TEST_F(DemoRunTest, ScriptedCallShowsInTheStateDump) {
  // Reversed at 1.0 s, the frame where real time reaches 1.0 (frame 60) already turns back:
  // 59 frames forwards and 61 backwards at 90 degrees per second.
  const json dump = Run({"--seconds", "2", "--script",
                         Script("// turn the spinner round after a second\n"
                                R"({"at": 1.0, "do": "call", "object": "Demo/Spinner", )"
                                R"("method": "Reverse"})"
                                "\n")});
  ASSERT_FALSE(dump.is_null());
  const json& spinner = Fields(dump, "Demo/Spinner", "Spinner");
  EXPECT_EQ(spinner["degreesPerSecond"], -90);
  // At 60 frames a second, 90 degrees per second is 1.5 a frame, so 59 frames on and 61 back leave
  // -3 degrees.
  EXPECT_NEAR(spinner["turnedDegrees"].get<double>(), (59 - 61) * 1.5, 1e-3);
  EXPECT_NE(last.out.find("frames=120 "), std::string::npos) << last.out;
  EXPECT_NE(last.out.find(" script=1/1"), std::string::npos) << last.out;
}

TEST_F(DemoRunTest, ScriptCallWithAnArgumentAndARoutineByName) {
  // 45 frames are 0.75 s, past the lamp's first switch at 0.5 s, so a blinker that was not stopped
  // at 0.25 s would show a toggle.
  const json dump =
      Run({"--frames", "45", "--script",
           Script(R"({"at": 0, "do": "call", "object": "Demo/Spinner", "method": "SetSpeed", )"
                  R"("arg": 30})"
                  "\n"
                  R"({"at": 0.25, "do": "call", "object": "Demo/Blinker", )"
                  R"("method": "StopBlinking"})"
                  "\n")});
  ASSERT_FALSE(dump.is_null());
  EXPECT_EQ(Fields(dump, "Demo/Spinner", "Spinner")["degreesPerSecond"], 30);
  // Stopped before its first half second was over: the lamp never went out.
  EXPECT_EQ(Fields(dump, "Demo/Blinker", "Blinker")["toggles"], 0);
  EXPECT_EQ(Object(dump, "Demo/Blinker/Lamp")["selfShown"], true);
}

TEST_F(DemoRunTest, BlinkerRoutineHidesTheLampAfterHalfASecond) {
  // 20 frames end at 0.33 s, before the first switch at 0.5 s; the 45 of the later run end at 0.75
  // s, after it. Both runs start the scene from its beginning.
  const json early = Run({"--frames", "20"});
  EXPECT_EQ(Fields(early, "Demo/Blinker", "Blinker")["toggles"], 0);
  EXPECT_EQ(Object(early, "Demo/Blinker/Lamp")["shownInScene"], true);
  const json later = Run({"--frames", "45"});
  EXPECT_EQ(Fields(later, "Demo/Blinker", "Blinker")["toggles"], 1);
  EXPECT_EQ(Object(later, "Demo/Blinker/Lamp")["selfShown"], false);
  EXPECT_EQ(Object(later, "Demo/Blinker/Lamp")["shownInScene"], false);
}

TEST_F(DemoRunTest, LaunchCounterSurvivesRunsWithTheSameDataFolder) {
  const json first = Run({"--frames", "2"});
  EXPECT_EQ(first["preferences"]["demoLaunches"], 1);
  const json second = Run({"--frames", "2"});
  EXPECT_EQ(second["preferences"]["demoLaunches"], 2);
  EXPECT_EQ(Fields(second, "Demo/LaunchCounter", "LaunchCounter")["launches"], 2);
  const json elsewhere = Run({"--frames", "2"}, "other-data");
  EXPECT_EQ(elsewhere["preferences"]["demoLaunches"], 1);
  // A count at the largest int stays there instead of wrapping to a negative one.
  constexpr int MOST = std::numeric_limits<int>::max();
  // Written straight into the database the first two runs used, so the next launch starts from the
  // largest int.
  engine::SqlitePreferences::Open(folder / "data" / engine::PREFERENCES_FILE_NAME)
      ->SetInt("demoLaunches", MOST);
  EXPECT_EQ(Run({"--frames", "2"})["preferences"]["demoLaunches"], MOST);
}

TEST_F(DemoRunTest, DumpNamesTheSceneAndTheClockAndListsObjectsInFileOrder) {
  const json dump = Run({"--frames", "30"});
  EXPECT_EQ(dump["scene"], "Demo");
  EXPECT_EQ(dump["frame"], 30);
  EXPECT_DOUBLE_EQ(dump["realTime"].get<double>(), 0.5);
  EXPECT_DOUBLE_EQ(dump["time"].get<double>(), 0.5);
  std::vector<std::string> paths;
  for (const json& object : dump["objects"])
    paths.push_back(object["path"]);
  EXPECT_EQ(paths, (std::vector<std::string>{"Demo", "Demo/Spinner", "Demo/Blinker",
                                             "Demo/Blinker/Lamp", "Demo/LaunchCounter"}));
  EXPECT_EQ(Object(dump, "Demo/Blinker/Lamp")["position"], json::array({2, 2, 0}));
}

TEST_F(DemoRunTest, SameCommandGivesTheSameDump) {
  const std::string script = Script(
      R"({"at": 0.3, "do": "call", "object": "Demo/Spinner", "method": "SetSpeed", "arg": -45.5})");
  // The two runs need separate data folders: in a shared one demoLaunches would be 1 in the first
  // dump and 2 in the second, and the dumps would differ.
  const json first = Run({"--seconds", "3", "--seed", "7", "--script", script}, "a");
  const json second = Run({"--seconds", "3", "--seed", "7", "--script", script}, "b");
  EXPECT_EQ(first, second);
}

TEST_F(DemoRunTest, DefaultRunLastsFiveSecondsOrUntilTheLastScriptedAction) {
  Run({});
  // 5 s at 60 frames a second are 300 frames; the script's action at 7.5 s stretches the second
  // run to 450, and the action still fires.
  EXPECT_NE(last.out.find("frames=300 "), std::string::npos) << last.out;
  Run({"--script",
       Script(R"({"at": 7.5, "do": "call", "object": "Demo/Spinner", "method": "Reverse"})")});
  EXPECT_NE(last.out.find("frames=450 "), std::string::npos) << last.out;
  EXPECT_NE(last.out.find("script=1/1"), std::string::npos) << last.out;
}

TEST_F(DemoRunTest, ActionsBeyondTheEndOfTheRunAreReported) {
  // 10 frames end at 0.17 s, so the action at 0 fires and the one at 3 s does not. Run still
  // expects exit code 0: leftover actions are reported on the error output but do not fail the
  // run.
  Run({"--frames", "10", "--script",
       Script(R"({"at": 0, "do": "call", "object": "Demo/Spinner", "method": "Reverse"})"
              "\n"
              R"({"at": 3, "do": "call", "object": "Demo/Spinner", "method": "Reverse"})")});
  EXPECT_NE(last.out.find("script=1/2"), std::string::npos) << last.out;
  EXPECT_NE(last.err.find("1 of 2 actions did not fire"), std::string::npos) << last.err;
  EXPECT_NE(last.err.find("line 2"), std::string::npos) << last.err;
}

TEST_F(DemoRunTest, BadScriptLineExitsTwoNamingTheLineBeforeAnythingRuns) {
  const std::string script =
      Script(R"({"at": 0.5, "do": "call", "object": "Demo/Spinner", "method": "Reverse"})"
             "\n"
             "// the next line has no time\n"
             R"({"do": "call", "object": "Demo/Spinner", "method": "Reverse"})"
             "\n");
  // Started directly, since Run expects exit code 0.
  const ProcessResult result =
      RunQuellmark({"--headless", "--scene", "Demo", "--data-dir", (folder / "data").string(),
                    "--script", script, "--dump-state", (folder / "dump.json").string()},
                   folder.path());
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
  EXPECT_NE(result.err.find("input.jsonl:3: \"at\" is missing"), std::string::npos) << result.err;
  // The valid first line has no effect either: with no dump and no data folder, the script must
  // have been checked before the run began.
  EXPECT_FALSE(std::filesystem::exists(folder / "dump.json"));
  EXPECT_FALSE(std::filesystem::exists(folder / "data"));  // the data folder was not touched
}

}  // namespace
}  // namespace qm::app::testing
