#include "app/HeadlessRun.h"

#include <fmt/core.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "app/Product.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/RunSummary.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/StateDump.h"
#include "engine/prefs/DataDirectory.h"
#include "engine/prefs/DataFolderLock.h"
#include "engine/prefs/SqlitePreferences.h"
#include "session/GameStart.h"

namespace qm::app {

using engine::Clock;
using engine::Engine;
using engine::ScriptRunner;

namespace {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "quellmark: %s\n", engine::Log::OneBoundedLine(message).c_str());
}

// Whole frames covering the seconds, as Engine::StepSeconds counts them.
std::int64_t FramesFor(double seconds, int framesPerSecond) {
  const std::int64_t frameTicks = Clock::TICKS_PER_SECOND / framesPerSecond;
  const std::int64_t ticks = Clock::ToTicks(seconds);
  return (ticks + frameTicks - 1) / frameTicks;
}

// Set by SIGINT / SIGTERM: the run finishes its frame, saves and prints its summary.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void OnStopSignal(int signal) {
  stopSignal = signal;
}

// Headless runs end cleanly on Ctrl-C or a terminate request; a window hears them as a quit.
class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    struct sigaction action {};
    action.sa_handler = OnStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &oldInt_);
    sigaction(SIGTERM, &action, &oldTerm_);
  }
  ~StopSignals() {
    sigaction(SIGINT, &oldInt_, nullptr);
    sigaction(SIGTERM, &oldTerm_, nullptr);
  }

 private:
  struct sigaction oldInt_ {};
  struct sigaction oldTerm_ {};
};

// Whether `file` is one of the files the game keeps in the data folder (the store, its
// companions, the lock): a dump written there would destroy the player's progress.
bool IsDataFolderFile(const std::filesystem::path& file, const std::filesystem::path& dataDir) {
  if (dataDir.empty()) return false;
  std::error_code ignored;
  const std::filesystem::path folder = std::filesystem::weakly_canonical(dataDir, ignored);
  const std::filesystem::path target = std::filesystem::weakly_canonical(file, ignored);
  const std::string store(engine::PREFERENCES_FILE_NAME);
  const std::string name = target.filename().string();
  if (target.parent_path() == folder &&
      (name.rfind(store, 0) == 0 || name == engine::DataFolderLock::FILE_NAME))
    return true;
  // Another name for the store itself (a hard link).
  return std::filesystem::equivalent(file, dataDir / store, ignored);
}

// The checks that need no engine, so a bad command line never touches the data folder.
bool CheckPaths(const RunOptions& options) {
  std::error_code ignored;
  if (!options.dataDir.empty() && std::filesystem::exists(options.dataDir, ignored) &&
      !std::filesystem::is_directory(options.dataDir, ignored)) {
    PrintError(fmt::format("--data-dir: {} is not a folder", options.dataDir));
    return false;
  }
  if (!options.dumpStateFile.empty()) {
    const std::filesystem::path folder = options.dumpStateFile.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ignored)) {
      PrintError(fmt::format("--dump-state: the folder {} does not exist", folder.string()));
      return false;
    }
    if (std::filesystem::is_directory(options.dumpStateFile, ignored)) {
      PrintError(fmt::format("--dump-state: {} is a folder", options.dumpStateFile.string()));
      return false;
    }
    if (IsDataFolderFile(options.dumpStateFile,
                         engine::ResolveDataDirectory(options.dataDir, PRODUCT_NAME))) {
      PrintError(fmt::format(
          "--dump-state: {} is one of the game's own files in the data folder; write the dump "
          "elsewhere",
          options.dumpStateFile.string()));
      return false;
    }
  }
  return true;
}

// The scene asked for, else the scene list's start scene; empty when there is neither.
std::string FirstSceneName(Engine& engine, const RunOptions& options) {
  return options.sceneName.empty() ? engine.scenes().startScene() : options.sceneName;
}

// The first scene of the run: a level the game does not have, or a scene that is not listed or
// does not build, is a bad command line or a bad file: one line, and nothing starts. The scene
// is built and thrown away by an engine of its own with no data folder, so the player's data is
// not touched.
bool CheckStart(const RunOptions& options) {
  Engine probe{engine::EngineConfig{}};
  if (options.level) {
    const std::string problem =
        game::StartProblem(probe, options.zombies ? "Zombies" : "Campaign", *options.level);
    if (problem.empty()) return true;
    PrintError(fmt::format("--level {}: {}", *options.level, problem));
    return false;
  }
  std::string problem;
  if (!options.sceneFile.empty()) {
    problem = probe.scenes().LoadFileProblem(options.sceneFile);
  } else {
    const std::string name = FirstSceneName(probe, options);
    if (name.empty()) {
      PrintError(fmt::format("no start scene: {} is missing or names no scene",
                             (probe.config().assetsDir / "scenes" / "scenes.json").string()));
      return false;
    }
    problem = probe.scenes().LoadProblem(name);
  }
  if (problem.empty()) return true;
  // The line the load itself would log.
  engine::Log::Error("scenes", "{}", problem);
  return false;
}

bool LoadFirstScene(Engine& engine, const RunOptions& options) {
  // A campaign level starts as the game starts it: the persistent objects first, then the
  // mode and level as the main menu sets them, then the gameplay scene.
  if (options.level && options.zombies) return game::StartZombieLevel(engine, *options.level);
  if (options.level) return game::StartCampaignLevel(engine, *options.level);
  // The scene manager logs one line naming the scene or the file and what is wrong.
  if (!options.sceneFile.empty()) return engine.scenes().LoadFile(options.sceneFile);
  return engine.scenes().Load(FirstSceneName(engine, options));
}

// The end of a run: changes a locked or full store could not take get a few more tries (the game
// is over, so waiting here freezes nothing). False, with one line, when some are still unsaved.
bool SaveEverything(Engine& engine) {
  engine::Preferences& prefs = engine.prefs();
  constexpr int TRIES = 20;
  for (int i = 0; i < TRIES && prefs.HasUnsavedChanges(); ++i) {
    if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    prefs.Save();
  }
  if (!prefs.HasUnsavedChanges()) return true;
  auto* store = dynamic_cast<engine::SqlitePreferences*>(&prefs);
  PrintError(
      fmt::format("progress of this run could not be saved to {}: the earlier warning says "
                  "why; it is lost when the game ends",
                  store ? store->file().string() : std::string("the preference store")));
  return false;
}

void ReportUnfiredActions(const ScriptRunner& runner, Engine& engine) {
  if (runner.finished()) return;
  engine::Log::Warning("script",
                       "{} of {} actions did not fire: the run ended at {:.3f} s, before line {} "
                       "(at {} s)",
                       runner.actionCount() - runner.firedCount(), runner.actionCount(),
                       engine.clock().realTime(), runner.nextLine(), runner.nextActionTime());
}

// Virtual frames of 1/60 s, as fast as they compute.
class HeadlessLoop : public FrameLoop {
 public:
  bool Start(Engine&, int&) override { return true; }
  bool Step(Engine& engine) override {
    engine.StepFrame();
    return true;
  }
  bool Finish(Engine&) override { return true; }
  bool RunsUntilQuit() const override { return false; }
};

}  // namespace

int RunHeadless(const RunOptions& options) {
  HeadlessLoop loop;
  return RunGame(options, loop);
}

int RunGame(const RunOptions& options, FrameLoop& loop) {
  std::shared_ptr<const ScriptRunner::Script> script;
  if (!options.scriptFile.empty()) {
    std::string error;
    script = ScriptRunner::Read(options.scriptFile, error);
    if (!script) {
      PrintError(error);
      return EXIT_BAD_INPUT;
    }
  }
  if (!CheckPaths(options) || !CheckStart(options)) return EXIT_BAD_INPUT;

  engine::EngineConfig config;
  config.productName = PRODUCT_NAME;
  config.dataDir = engine::ResolveDataDirectory(options.dataDir, config.productName);
  config.seed = options.seed;
  engine::DataFolderLock lock;
  if (!config.dataDir.empty()) {
    std::string error;
    if (engine::EnsureDirectory(config.dataDir) && !lock.Acquire(config.dataDir, error)) {
      PrintError(error);
      return EXIT_BAD_INPUT;
    }
  }
  Engine engine(config);
  // A store of a newer version is left untouched (its one line is logged): playing on the
  // defaults would hide the player's progress.
  if (auto* store = dynamic_cast<engine::SqlitePreferences*>(&engine.prefs());
      store && store->refused())
    return EXIT_BAD_INPUT;
  StopSignals signals;
  int startFailure = EXIT_RUN_FAILED;
  if (!loop.Start(engine, startFailure)) return startFailure;
  if (!LoadFirstScene(engine, options)) return EXIT_BAD_INPUT;

  ScriptRunner* runner = nullptr;
  if (script) {
    runner = &engine.Service<ScriptRunner>();
    runner->Play(script);
  }

  const int fps = engine.config().framesPerSecond;
  std::int64_t frames = 0;
  const bool untilQuit = !options.frames && !options.seconds && loop.RunsUntilQuit();
  if (options.frames) {
    frames = *options.frames;
  } else if (options.seconds) {
    frames = FramesFor(*options.seconds, fps);
  } else {
    frames = FramesFor(DEFAULT_RUN_SECONDS, fps);
    if (script) frames = std::max(frames, FramesFor(ScriptRunner::LastActionTime(*script), fps));
  }
  engine::FrameTimings timings;
  if (options.bench && !options.benchFramesOnly) engine.SetFrameTimings(&timings);
  // One clock reading a frame: a frame's end is the next one's start.
  auto frameStart = engine::FrameTimings::Clock::now();
  for (std::int64_t i = 0; untilQuit || i < frames; ++i) {
    const bool goOn = loop.Step(engine);
    if (options.bench) {
      const auto frameEnd = engine::FrameTimings::Clock::now();
      timings.EndFrame(frameEnd - frameStart);
      frameStart = frameEnd;
    }
    if (!goOn || stopSignal != 0) break;
  }
  engine.SetFrameTimings(nullptr);
  if (runner) ReportUnfiredActions(*runner, engine);
  const bool finished = loop.Finish(engine);

  // Components hear that the game quits before the dump, so what they save on quit shows in
  // its preferences.
  engine.NotifyAppQuit();

  int exitCode = finished ? EXIT_OK : EXIT_RUN_FAILED;
  if (!SaveEverything(engine)) exitCode = EXIT_RUN_FAILED;
  if (!options.dumpStateFile.empty()) {
    std::string error;
    if (!engine::StateDump::Write(engine, options.dumpStateFile, error)) {
      PrintError(error);
      exitCode = EXIT_RUN_FAILED;
    }
  }

  int objectCount = 0;
  engine.ForEachObject([&](engine::SceneObject&) { ++objectCount; }, /*includeInactive=*/true);
  engine::RunSummary summary;
  summary.Add("scene", engine.scenes().activeName());
  summary.Add("frames", engine.clock().frame());
  summary.Add("seconds", engine.clock().realTime());
  summary.Add("objects", objectCount);
  if (runner)
    summary.Add("script", fmt::format("{}/{}", runner->firedCount(), runner->actionCount()));
  summary.Collect(engine);
  if (options.bench)
    std::printf("bench %s\n",
                (options.benchFramesOnly ? timings.FramesLine() : timings.Line()).c_str());
  std::printf("%s\n", summary.Line().c_str());
  std::fflush(stdout);
  // 128 + the signal, as a shell reports a process the signal ended.
  if (stopSignal != 0) return 128 + stopSignal;
  return exitCode;
}

}  // namespace qm::app
