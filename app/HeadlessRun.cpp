#include "app/HeadlessRun.h"

#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>

#include "app/Product.h"
#include "engine/base/Log.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/RunSummary.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScriptRunner.h"
#include "engine/core/StateDump.h"
#include "engine/prefs/DataDirectory.h"
#include "session/GameStart.h"

namespace qm::app {

using engine::Clock;
using engine::Engine;
using engine::ScriptRunner;

namespace {

void PrintError(const std::string& message) {
  std::fprintf(stderr, "quellmark: %s\n", message.c_str());
}

// Whole frames covering the seconds, as Engine::StepSeconds counts them.
std::int64_t FramesFor(double seconds, int framesPerSecond) {
  const std::int64_t frameTicks = Clock::TICKS_PER_SECOND / framesPerSecond;
  const std::int64_t ticks = Clock::ToTicks(seconds);
  return (ticks + frameTicks - 1) / frameTicks;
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
  }
  return true;
}

// A level the game does not have is a bad command line: one line, and nothing starts. The
// scene is read by an engine of its own with no data folder, so the player's data is not
// touched.
bool CheckStart(const RunOptions& options) {
  if (options.level <= 0) return true;
  Engine probe{engine::EngineConfig{}};
  const std::string problem =
      game::StartProblem(probe, options.zombies ? "Zombies" : "Campaign", options.level);
  if (problem.empty()) return true;
  PrintError(fmt::format("--level {}: {}", options.level, problem));
  return false;
}

bool LoadFirstScene(Engine& engine, const RunOptions& options) {
  // A campaign level starts as the game starts it: the persistent objects first, then the
  // mode and level as the main menu sets them, then the gameplay scene.
  if (options.level > 0 && options.zombies) return game::StartZombieLevel(engine, options.level);
  if (options.level > 0) return game::StartCampaignLevel(engine, options.level);
  // The scene manager logs one line naming the scene or the file and what is wrong.
  if (!options.sceneFile.empty()) return engine.scenes().LoadFile(options.sceneFile);
  const std::string name =
      options.sceneName.empty() ? engine.scenes().startScene() : options.sceneName;
  if (name.empty()) {
    PrintError(fmt::format("no start scene: {} is missing or names no scene",
                           (engine.config().assetsDir / "scenes" / "scenes.json").string()));
    return false;
  }
  return engine.scenes().Load(name);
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
  Engine engine(config);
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
  if (options.bench) engine.SetFrameTimings(&timings);
  for (std::int64_t i = 0; untilQuit || i < frames; ++i) {
    const auto start = engine::FrameTimings::Clock::now();
    const bool goOn = loop.Step(engine);
    if (options.bench) timings.EndFrame(engine::FrameTimings::Clock::now() - start);
    if (!goOn) break;
  }
  engine.SetFrameTimings(nullptr);
  if (runner) ReportUnfiredActions(*runner, engine);
  const bool finished = loop.Finish(engine);

  // Components hear that the game quits before the dump, so what they save on quit shows in
  // its preferences.
  engine.NotifyAppQuit();

  int exitCode = finished ? EXIT_OK : EXIT_RUN_FAILED;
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
  if (options.bench) std::printf("bench %s\n", timings.Line().c_str());
  std::printf("%s\n", summary.Line().c_str());
  std::fflush(stdout);
  return exitCode;
}

}  // namespace qm::app
