// The executable's window mode: --window and --screenshot under the off-screen driver, and the
// one line that says how to run headless when there is no display.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace {

// Runs the built program as a child process and judges it from outside, by exit code, printed text
// and the size of the PNG it leaves. RunQuellmark starts it through the shell and gathers its
// output into a Result; PngSize reads the picture's header. Most tests use the off-screen video
// driver and so need no display, while the last one takes the display away on purpose.
struct Result {
  // Stays at -1 when the program could not be started or did not exit normally, so it matches none
  // of the codes the tests expect.
  int exitCode = -1;
  std::string output;  // stdout and stderr
};

Result RunQuellmark(const std::string& environment, const std::string& arguments) {
  // The shell reads the leading NAME=value words as environment settings for this one run. It also
  // splits the arguments at spaces, so paths passed in must contain none. popen captures stdout
  // alone, hence 2>&1.
  const std::string command = environment + " " + QM_QUELLMARK_EXE + " " + arguments + " 2>&1";
  Result result;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return result;
  std::array<char, 512> buffer{};
  // fgets returns at most 511 characters at a time; appending the pieces puts longer lines back
  // together.
  while (fgets(buffer.data(), buffer.size(), pipe))
    result.output += buffer.data();
  // pclose waits for the program to end. The output is read to its end first, since a child
  // blocked on a full pipe would never exit.
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::filesystem::path TempDir() {
  std::random_device random;
  // The random number keeps test processes running at the same time out of each other's folders.
  auto dir = std::filesystem::temp_directory_path() / ("qm-window-app-" + std::to_string(random()));
  std::filesystem::create_directories(dir);
  return dir;
}

std::array<unsigned, 2> PngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // 24 bytes reach just past the size: an 8-byte signature, the header chunk's length and type at
  // 4 bytes each, then width at 16 and height at 20.
  std::array<unsigned char, 24> h{};
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  // A missing or short file fails the read and gives 0 x 0, which equals no expected size.
  if (!in || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
  const auto word = [&](int at) {
    // PNG stores numbers with the highest byte first: 400 is 0, 0, 1, 144, and 1 * 256 + 144 =
    // 400. The casts come before the shifts so that a high first byte does not overflow a signed
    // int.
    return (unsigned(h[at]) << 24) | (unsigned(h[at + 1]) << 16) | (unsigned(h[at + 2]) << 8) |
           unsigned(h[at + 3]);
  };
  return {word(16), word(20)};
}

const std::string OFFSCREEN = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy";

TEST(WindowApp, WindowOptionSetsTheSizeOfTheScreenshot) {
  const auto dir = TempDir();
  const auto shot = dir / "shot.png";
  const Result run =
      RunQuellmark(OFFSCREEN, "--window 400x300 --frames 3 --screenshot " + shot.string() +
                                  " --data-dir " + (dir / "data").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(shot), (std::array<unsigned, 2>{400, 300}));
  EXPECT_NE(run.output.find("summary scene="), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("frames=3"), std::string::npos) << run.output;
  std::filesystem::remove_all(dir);
}

TEST(WindowApp, DefaultWindowIs1280By720) {
  const auto dir = TempDir();
  const auto shot = dir / "shot.png";
  const Result run = RunQuellmark(OFFSCREEN, "--frames 1 --screenshot " + shot.string() +
                                                 " --data-dir " + (dir / "data").string());
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(PngSize(shot), (std::array<unsigned, 2>{1280, 720}));
  std::filesystem::remove_all(dir);
}

// The run played, but the picture it was asked for is not there: that is no success.
TEST(WindowApp, AScreenshotThatCannotBeWrittenIsOneLineAndExitCodeOne) {
  const auto dir = TempDir();
  // With a plain file where the path needs a folder, writing fails for any user, which removing
  // write permission would not ensure.
  std::ofstream(dir / "file") << "not a folder";
  const auto shot = dir / "file" / "shot.png";
  const Result run = RunQuellmark(OFFSCREEN, "--frames 1 --screenshot " + shot.string() +
                                                 " --data-dir " + (dir / "data").string());
  EXPECT_EQ(run.exitCode, 1) << run.output;
  std::size_t errors = 0;
  // Counts the lines carrying the program's error prefix; searching on from at + 1 avoids finding
  // the same one again.
  for (std::size_t at = run.output.find("quellmark: "); at != std::string::npos;
       at = run.output.find("quellmark: ", at + 1))
    ++errors;
  EXPECT_EQ(errors, 1u) << run.output;
  EXPECT_NE(run.output.find(shot.string()), std::string::npos) << run.output;
  // The summary is still printed, so the lost picture did not cut the run short.
  EXPECT_NE(run.output.find("summary scene="), std::string::npos) << run.output;
  std::filesystem::remove_all(dir);
}

TEST(WindowApp, BadWindowSizeIsOneLineAndExitCodeTwo) {
  const Result run = RunQuellmark(OFFSCREEN, "--window 400by300 --frames 1");
  // Exit code 2 means the command line was refused, as opposed to 1 for a run that failed.
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_NE(run.output.find("WIDTHxHEIGHT"), std::string::npos) << run.output;
}

TEST(WindowApp, WindowOptionsExcludeHeadless) {
  const Result run = RunQuellmark(OFFSCREEN, "--headless --screenshot x.png --frames 1");
  EXPECT_EQ(run.exitCode, 2);
}

TEST(WindowApp, WithoutADisplayItSaysInOneLineHowToRunHeadless) {
  // The X11 driver with no DISPLAY: what a machine without a desktop looks like. No X server
  // is needed or contacted.
  // Its own data folder: a game running meanwhile on the default one would say so instead.
  const Result run = RunQuellmark("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11",
                                  "--frames 1 --data-dir " + (TempDir() / "data").string());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("quellmark --headless"), std::string::npos) << run.output;
  // Exactly one newline in stdout and stderr together: a further message from a library would fail
  // this too.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
}

}  // namespace
