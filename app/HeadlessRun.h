#pragma once
// One run of the game: make the engine, load the start scene (or the one asked for), play the
// input script, step frames, write the state dump and print the summary line. Headless the
// frames are 1/60 s of virtual time; a window (WindowRun.h) drives the same run through a
// FrameLoop. main.cpp reads the command line into RunOptions (docs/command-line.md); this file
// knows nothing of CLI11, which is slow to compile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace qm::engine {
class Engine;
}

namespace qm::app {

// Exit codes of the executable.
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_RUN_FAILED = 1;  // the run started but could not finish its work
inline constexpr int EXIT_BAD_INPUT = 2;   // a bad flag or value, or a file that is missing or bad

// Without --frames or --seconds a run lasts this long, or until the script's last action.
inline constexpr double DEFAULT_RUN_SECONDS = 5.0;

struct RunOptions {
  std::string sceneName;               // empty: the scene list's start scene
  std::filesystem::path sceneFile;     // or a scene file by path
  std::optional<int> level;            // or a level (1-based), through the start-up
  bool zombies = false;                // the level is a zombie arena ("--mode Zombies")
  std::optional<std::int64_t> frames;  // run length in frames
  std::optional<double> seconds;       // or in virtual seconds (rounded up to whole frames)
  std::uint64_t seed = 1;
  std::string dataDir;                  // empty: the player's data folder
  std::filesystem::path scriptFile;     // empty: no script
  std::filesystem::path dumpStateFile;  // empty: no dump
  bool bench = false;  // print where the frames' wall-clock time went (a "bench" line)
  // With bench: time whole frames only, one clock reading a frame, so that none of the
  // breakdown's own readings (two dozen a level's frame) weighs on the frame times.
  bool benchFramesOnly = false;
  // Window mode only.
  std::filesystem::path screenshotFile;  // empty: no screenshot
  int windowWidth = 1280;                // pixels
  int windowHeight = 720;
};

// What drives the frames of a run: the window, or nothing (headless, 1/60 s per frame).
class FrameLoop {
 public:
  virtual ~FrameLoop() = default;
  // After the engine is made, before the first scene loads. False stops the run with
  // exitCode (the loop has printed its one line).
  virtual bool Start(engine::Engine& engine, int& exitCode) = 0;
  // One frame; false when the player has closed the window.
  virtual bool Step(engine::Engine& engine) = 0;
  // After the last frame, before the state dump. False makes the run's exit code 1.
  virtual bool Finish(engine::Engine& engine) = 0;
  // Whether a run with no --frames or --seconds lasts until the player quits.
  virtual bool RunsUntilQuit() const = 0;
};

// Returns the process exit code. Every failure is one line on stderr.
int RunHeadless(const RunOptions& options);
// The same run driven by the loop.
int RunGame(const RunOptions& options, FrameLoop& loop);

}  // namespace qm::app
