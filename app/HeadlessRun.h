#pragma once
// One run of the game without a window: make the engine, load the start scene (or the one
// asked for), play the input script, step frames of 1/60 s of virtual time, write the state
// dump and print the summary line. main.cpp reads the command line into RunOptions
// (docs/command-line.md); this file knows nothing of CLI11, which is slow to compile.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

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
  std::optional<std::int64_t> frames;  // run length in frames
  std::optional<double> seconds;       // or in virtual seconds (rounded up to whole frames)
  std::uint64_t seed = 1;
  std::string dataDir;                  // empty: the player's data folder
  std::filesystem::path scriptFile;     // empty: no script
  std::filesystem::path dumpStateFile;  // empty: no dump
};

// Returns the process exit code. Every failure is one line on stderr.
int RunHeadless(const RunOptions& options);

}  // namespace qm::app
