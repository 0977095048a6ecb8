// The quellmark executable: reads the command line (docs/command-line.md) and starts a run.
// CLI11 is included here only: it costs seconds of compile time per file that includes it.
#include <CLI/CLI.hpp>

#include <fmt/core.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <string>

#include "app/HeadlessRun.h"
#include "app/WindowRun.h"
#include "app/checks/Validator.h"
#include "engine/base/Log.h"

namespace {

// Far beyond any useful run, and far inside the clock's range (ticks of 1/60,000,000 s).
constexpr double MAX_SECONDS = 1'000'000;
constexpr std::int64_t MAX_FRAMES = 60'000'000;

// CLI11's messages are one line already; make sure of it, since scripts read stderr by line.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ')
    text.pop_back();
  return text;
}

// CLI11's own range checks print the whole range of a double; these say what they mean. They
// see the text before it is converted.
std::string NumberProblem(const std::string& value, double max) {
  double number = 0;
  const char* end = value.data() + value.size();
  const auto [stop, error] = std::from_chars(value.data(), end, number);
  if (error != std::errc() || stop != end || !std::isfinite(number))
    return "expects a number, not '" + value + "'";
  if (number < 0) return "must be 0 or more, not " + value;
  if (number > max) return fmt::format("must be at most {}, not {}", max, value);
  return {};
}

CLI::Validator NotNegative(double max, const std::string& description) {
  return CLI::Validator([max](std::string& value) { return NumberProblem(value, max); },
                        description, "not negative");
}

// An empty value would be taken as "not given": --data-dir "" would write to the home folder.
const CLI::Validator NOT_EMPTY(
    [](std::string& value) {
      return value.empty() ? std::string("must not be empty") : std::string();
    },
    "NOT EMPTY", "not empty");

constexpr int MAX_WINDOW_SIDE = 16384;  // pixels

// "1280x720" into width and height; an empty string when it reads, else what is wrong.
std::string ParseWindowSize(const std::string& value, int* width, int* height) {
  const std::size_t x = value.find('x');
  int w = 0, h = 0;
  const char* end = value.data() + value.size();
  const bool ok = x != std::string::npos &&
                  std::from_chars(value.data(), value.data() + x, w).ptr == value.data() + x &&
                  std::from_chars(value.data() + x + 1, end, h).ptr == end;
  if (!ok) return "expects WIDTHxHEIGHT in pixels, e.g. 1280x720, not '" + value + "'";
  if (w < 1 || h < 1 || w > MAX_WINDOW_SIDE || h > MAX_WINDOW_SIDE)
    return fmt::format("sides must be 1 to {} pixels, not {}", MAX_WINDOW_SIDE, value);
  if (width) *width = w;
  if (height) *height = h;
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  using qm::app::EXIT_BAD_INPUT;
  qm::app::RunOptions options;
  bool headless = false;
  bool verbose = false;
  bool validate = false;
  std::string sceneFile, scriptFile, dumpStateFile, screenshotFile, windowSize;
  std::int64_t frames = 0;
  int level = 0;
  double seconds = 0;

  CLI::App app{"Quellmark, a first-person shooter.", "quellmark"};
  auto* headlessFlag =
      app.add_flag("--headless", headless, "Run without a window, on a virtual clock");
  auto* sceneOption = app.add_option("--scene", options.sceneName,
                                     "Start in the scene of this name from the scene list")
                          ->check(NOT_EMPTY);
  auto* sceneFileOption = app.add_option("--scene-file", sceneFile, "Start in this scene file")
                              ->check(CLI::ExistingFile);
  sceneOption->excludes(sceneFileOption);
  auto* levelOption =
      // Any whole number: the run itself tells which levels the game has.
      app.add_option("--level", level,
                     "Play this campaign level, starting as the main menu starts it");
  levelOption->excludes(sceneOption)->excludes(sceneFileOption);
  std::string mode;
  app.add_option("--mode", mode, "With --level: the game mode, Campaign (default) or Zombies")
      ->check(CLI::IsMember({"Campaign", "Zombies"}))
      ->needs(levelOption);
  auto* framesOption =
      app.add_option("--frames", frames, "Run this many frames of 1/60 s, then quit")
          ->check(NotNegative(static_cast<double>(MAX_FRAMES), "FRAMES >= 0"));
  auto* secondsOption =
      app.add_option("--seconds", seconds, "Run this many seconds of virtual time, then quit")
          ->check(NotNegative(MAX_SECONDS, "SECONDS >= 0"));
  framesOption->excludes(secondsOption);
  app.add_option("--seed", options.seed, "Seed of the random source")
      ->check(
          NotNegative(static_cast<double>(std::numeric_limits<std::uint64_t>::max()), "SEED >= 0"));
  app.add_option("--data-dir", options.dataDir,
                 "Folder of the player's data (preferences) instead of the usual one")
      ->check(NOT_EMPTY);
  app.add_option("--script", scriptFile, "Play this timed input script")->check(CLI::ExistingFile);
  app.add_option("--dump-state", dumpStateFile, "Write the game's state to this file at the end")
      ->check(NOT_EMPTY);
  app.add_flag("--verbose", verbose, "Print debug lines of the log");
  app.add_flag("--bench", options.bench,
               "Print the frames' median, 99th percentile and longest wall-clock times and "
               "where they go");
  app.add_flag("--bench-frames", options.benchFramesOnly,
               "As --bench, timing whole frames only (one clock reading a frame)")
      ->excludes("--bench");
  app.add_flag("--validate", validate,
               "Check every scene, template and data file of the game, run nothing");
  app.add_option("--window", windowSize, "Size of the window in pixels, WIDTHxHEIGHT")
      ->check(CLI::Validator(
          [](std::string& value) { return ParseWindowSize(value, nullptr, nullptr); },
          "WIDTHxHEIGHT", "window size"))
      ->excludes(headlessFlag);
  app.add_option("--screenshot", screenshotFile,
                 "Write the last frame as a PNG (with --frames N: after N frames)")
      ->excludes(headlessFlag);

  try {
    app.parse(argc, argv);
  } catch (const CLI::Success&) {
    std::fputs(app.help().c_str(), stdout);
    return qm::app::EXIT_OK;
  } catch (const CLI::Error& error) {
    std::fprintf(stderr, "quellmark: %s (see quellmark --help)\n", OneLine(error.what()).c_str());
    return EXIT_BAD_INPUT;
  }

  if (levelOption->count() > 0) options.level = level;
  if (framesOption->count() > 0) options.frames = frames;
  if (secondsOption->count() > 0) options.seconds = seconds;
  options.sceneFile = sceneFile;
  options.zombies = mode == "Zombies";
  options.scriptFile = scriptFile;
  options.dumpStateFile = dumpStateFile;
  options.screenshotFile = screenshotFile;
  options.bench = options.bench || options.benchFramesOnly;
  if (!windowSize.empty()) ParseWindowSize(windowSize, &options.windowWidth, &options.windowHeight);
  qm::engine::Log::SetConsoleLevel(verbose ? qm::engine::LogLevel::Debug
                                           : qm::engine::LogLevel::Info);
  try {
    if (validate) return qm::app::RunValidation();
    return headless ? qm::app::RunHeadless(options) : qm::app::RunWindowed(options);
  } catch (const std::exception& error) {
    // The engine logs its failures instead of throwing; this is the last guard, so a fault
    // still ends in one line rather than an abort.
    std::fprintf(stderr, "quellmark: stopped by an unexpected error: %s\n",
                 OneLine(error.what()).c_str());
    return qm::app::EXIT_RUN_FAILED;
  }
}
