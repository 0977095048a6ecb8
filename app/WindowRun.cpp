/*
 * Plugs a desktop window into the run that RunGame drives: RunWindowed hands it a WindowLoop,
 * whose Start creates the window that Step and Finish then use, so neither may run before Start
 * has succeeded. Whether frames are fixed or follow real time is settled once, in the constructor,
 * and decides both vsync and how Step advances the engine.
 */
#include "app/WindowRun.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/window/DesktopWindow.h"

namespace qm::app {
namespace {

// A frame longer than this (a breakpoint, a dragged window) counts as this much, so the game
// does not leap.
constexpr double MAX_FRAME_SECONDS = 0.25;

class WindowLoop : public FrameLoop {
 public:
  explicit WindowLoop(const RunOptions& options)
      : options_(options),
        fixedFrames_(options.frames || options.seconds || !options.screenshotFile.empty()) {}

  bool Start(engine::Engine& engine, int& exitCode) override {
    window_ = std::make_unique<engine::DesktopWindow>(engine);
    engine::WindowOptions windowOptions;
    windowOptions.width = options_.windowWidth;
    windowOptions.height = options_.windowHeight;
    // A scripted screenshot run needs no window on screen.
    windowOptions.hidden = !options_.screenshotFile.empty();
    windowOptions.vsync = !fixedFrames_;
    std::string error;
    if (!window_->Open(windowOptions, error)) {
      std::fprintf(stderr, "quellmark: %s\n", error.c_str());
      exitCode = EXIT_RUN_FAILED;
      return false;
    }
    // RunGame loads the first scene after Start, so the first Step measures that load too; the cap
    // in Step keeps it to 0.25 s of game time.
    last_ = SDL_GetPerformanceCounter();
    return true;
  }

  bool Step(engine::Engine& engine) override {
    if (!window_->PumpEvents()) return false;
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = static_cast<double>(now - last_) / SDL_GetPerformanceFrequency();
    last_ = now;
    if (fixedFrames_) {
      engine.StepFrame();
    } else {
      // After a 2 s stall the game advances 0.25 s; a 0.016 s frame passes unchanged.
      engine.Frame(std::min(real, MAX_FRAME_SECONDS));
    }
    const engine::PhaseTimer drawing(engine.frameTimings(), engine::FramePhase::Drawing);
    if (options_.screenshotFile.empty()) {
      window_->Present();
    } else {
      window_->Render();  // read back before the swap leaves the back buffer undefined
    }
    const engine::Platform* platform = engine.FindService<engine::Platform>();
    // Without a Platform service no quit is pending. The test follows the drawing, so the frame
    // that asks to quit is still drawn.
    return !(platform && platform->quitRequested());
  }

  bool Finish(engine::Engine&) override {
    if (options_.screenshotFile.empty()) return true;
    std::string error;
    if (!window_->WriteScreenshot(options_.screenshotFile, error)) {
      std::fprintf(stderr, "quellmark: %s\n", error.c_str());
      return false;
    }
    return true;
  }

  bool RunsUntilQuit() const override { return options_.screenshotFile.empty(); }

 private:
  // Held by reference: the options must outlive the loop, as they do in RunWindowed.
  const RunOptions& options_;
  bool fixedFrames_;
  std::unique_ptr<engine::DesktopWindow> window_;
  Uint64 last_ = 0;
};

}  // namespace

int RunWindowed(const RunOptions& options) {
  WindowLoop loop(options);
  return RunGame(options, loop);
}

}  // namespace qm::app
