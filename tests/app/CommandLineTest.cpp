// The executable's command line: what a bad one says and how the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuellmarkProcess.h"
#include "engine/prefs/TempFolder.h"

namespace qm::app::testing {
namespace {

using engine::test::TempFolder;

struct BadInvocation {
  std::vector<std::string> args;
  std::string expected;  // the one stderr line contains this
};

// GoogleTest builds a new fixture object for each test, so each one works with its own TempFolder
// and data folder path.
class CommandLineTest : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string dataDir() const { return (folder / "data").string(); }
};

TEST_F(CommandLineTest, BadInvocationsExitTwoWithOneClearLine) {
  // A well-formed scene with no objects. It serves as the existing file in the clash between
  // --scene and --scene-file, and as a --data-dir path that names a file instead of a folder.
  WriteFile(folder / "scene.json", R"({"format": "quellmark-scene", "version": 1, "objects": []})");
  const std::string scene = (folder / "scene.json").string();
  // Some values are numbers in form but out of range: -3 and -1 are negative, and 1e400 lies
  // beyond the largest double, about 1.8e308. Cases expecting "excludes" pair two options that are
  // each valid alone.
  const std::vector<BadInvocation> cases = {
      {{"--bogus"}, "--bogus"},
      {{"--frames", "many"}, "--frames"},
      {{"--frames", "-3"}, "--frames"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seconds", "1e400"}, "--seconds"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "lots"}, "--seed"},
      {{"--frames", "5", "--seconds", "1"}, "excludes"},
      {{"--scene", "Demo", "--scene-file", scene}, "excludes"},
      {{"--scene-file", (folder / "missing.json").string()}, "missing.json"},
      {{"--script", (folder / "missing.jsonl").string()}, "missing.jsonl"},
      {{"--scene", "Nowhere"}, "Nowhere"},
      {{"--dump-state", (folder / "no-such-folder" / "dump.json").string()}, "does not exist"},
      {{"--data-dir", scene}, "is not a folder"},
      {{"stray"}, "stray"},
  };
  for (const BadInvocation& bad : cases) {
    // The rest of a good command line, where the case does not give its own.
    std::vector<std::string> args = {"--headless"};
    const auto gives = [&](const char* option) {
      return std::find(bad.args.begin(), bad.args.end(), option) != bad.args.end();
    };
    // Defaults go in only where the case has no such option. Adding --frames 1 to the case with
    // --seconds soon would break the rule that the two exclude each other, and hide the bad number
    // being tested. A case of just --bogus runs as --headless, --frames 1, --data-dir with its
    // path, then --bogus.
    if (!gives("--frames") && !gives("--seconds")) args.insert(args.end(), {"--frames", "1"});
    if (!gives("--data-dir")) args.insert(args.end(), {"--data-dir", dataDir()});
    args.insert(args.end(), bad.args.begin(), bad.args.end());
    const ProcessResult result = RunQuellmark(args, folder.path());
    // Each case needs at least one argument, because args[0] is read without a check; a lone one
    // such as stray gets an empty second part.
    SCOPED_TRACE(bad.args[0] + " " + (bad.args.size() > 1 ? bad.args[1] : ""));
    EXPECT_EQ(result.exitCode, 2);
    const std::vector<std::string> lines = result.ErrLines();
    // An assertion rather than an expectation, because lines[0] is read next and would not exist
    // if stderr were empty.
    ASSERT_EQ(lines.size(), 1u) << result.err;
    EXPECT_NE(lines[0].find(bad.expected), std::string::npos) << lines[0];
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(CommandLineTest, BrokenSceneFileExitsTwoNamingTheFileAndTheField) {
  // The text is valid JSON with the usual header, so the error has to come from inside it: the
  // message must name the field wobble, nested in a component of the object Top, as well as the
  // file.
  WriteFile(folder / "broken.json", R"({"format": "quellmark-scene", "version": 1, "objects": [
    {"name": "Top", "components": [{"type": "Spinner", "fields": {"wobble": 1}}]}]})");
  const ProcessResult result = RunQuellmark(
      {"--headless", "--data-dir", dataDir(), "--scene-file", (folder / "broken.json").string()},
      folder.path());
  EXPECT_EQ(result.exitCode, 2);
  ASSERT_EQ(result.ErrLines().size(), 1u) << result.err;
  EXPECT_NE(result.err.find("broken.json"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("wobble"), std::string::npos) << result.err;
}

TEST_F(CommandLineTest, HelpListsTheOptionsAndExitsZero) {
  const ProcessResult result = RunQuellmark({"--help"}, folder.path());
  EXPECT_EQ(result.exitCode, 0);
  for (const char* option : {"--headless", "--scene", "--scene-file", "--frames", "--seconds",
                             "--seed", "--data-dir", "--script", "--dump-state", "--verbose"})
    EXPECT_NE(result.out.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, WithoutHeadlessOrADisplayItSaysInOneLineHowToRunHeadless) {
  // The X11 driver with no DISPLAY: a machine without a desktop (no X server is contacted).
  const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
  // The values are copied into strings because the pointers getenv returns may not outlive the
  // changes below. A variable that was not set is kept as an empty string and left unset again
  // afterwards.
  const std::string driver = std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "";
  unsetenv("DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  const ProcessResult result =
      RunQuellmark({"--frames", "3", "--data-dir", dataDir()}, folder.path());
  // The environment is put back before any check, so later tests in this process find it as it was
  // whatever the outcome here.
  if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
  if (driver.empty())
    unsetenv("SDL_VIDEODRIVER");
  else
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
  // Exit code 1, not the 2 of a bad command line: the options are well formed, and it is the
  // display that is missing.
  EXPECT_EQ(result.exitCode, 1) << result.err;
  EXPECT_NE(result.err.find("quellmark --headless"), std::string::npos) << result.err;
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  EXPECT_EQ(result.out, "");
}

TEST_F(CommandLineTest, SummaryNamesSceneFramesSecondsAndObjects) {
  // The expected figures follow from 60 frames a second: 10 frames last 10/60 = 0.167 s. Asking
  // for 0.01 s is 0.6 of a frame, which runs as one whole frame and is reported as 1/60 = 0.017 s,
  // so the summary gives the time played rather than the time asked for.
  struct Case {
    std::vector<std::string> length;
    std::string expected;
  };
  // The demo scene holds five objects; a run lasts five seconds unless told otherwise.
  const std::vector<Case> cases = {
      {{"--frames", "10"}, "summary scene=Demo frames=10 seconds=0.167 objects=5"},
      {{"--seconds", "1"}, "summary scene=Demo frames=60 seconds=1.000 objects=5"},
      {{"--seconds", "0.01"}, "summary scene=Demo frames=1 seconds=0.017 objects=5"},
      {{"--frames", "0"}, "summary scene=Demo frames=0 seconds=0.000 objects=5"},
      {{}, "summary scene=Demo frames=300 seconds=5.000 objects=5"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--headless", "--scene", "Demo", "--data-dir", dataDir()};
    args.insert(args.end(), c.length.begin(), c.length.end());
    const ProcessResult result = RunQuellmark(args, folder.path());
    // The check after this one searches with rfind from position 0, which can match only at the
    // very start, so it tests for a prefix.
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Game modules may add their own fields after these.
    EXPECT_EQ(result.out.rfind(c.expected, 0), 0u) << result.out;
    // Guarantees a character after the prefix for the next check to read. That character must end
    // the field, or objects=5 would also accept objects=50.
    ASSERT_GT(result.out.size(), c.expected.size());
    EXPECT_TRUE(result.out[c.expected.size()] == ' ' || result.out[c.expected.size()] == '\n');
    // The first newline being the last character means the output is exactly one finished line.
    EXPECT_EQ(result.out.find('\n'), result.out.size() - 1);  // one line
  }
}

}  // namespace
}  // namespace qm::app::testing
