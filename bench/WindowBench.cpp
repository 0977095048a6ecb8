// Measures one frame of the desktop window at 1280×720 on the machine's renderer (llvmpipe, the
// software rasteriser, under SDL's off-screen driver): the engine's frame, the draw of every
// camera, the HUD and the GUI pass, and glFinish so the figure includes the GPU's share. The
// scene is GamePlay (its first level) when it loads, else the demo; a lit box scene of 100
// crates is the baseline measured in the same run. A figure to watch, not a limit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneSwitcher.h"
#include "engine/gfx/GlApi.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshView.h"
#include "engine/window/DesktopWindow.h"

namespace {

using namespace qm::engine;

std::unique_ptr<DesktopWindow> OpenWindow(Engine& engine, benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto window = std::make_unique<DesktopWindow>(engine);
  WindowOptions options;
  options.hidden = true;
  options.vsync = false;
  options.audio = false;
  std::string error;
  if (!window->Open(options, error)) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  state.SetLabel(window->glVersion());
  return window;
}

void RunFrames(Engine& engine, DesktopWindow& window, benchmark::State& state) {
  for (auto _ : state) {
    window.PumpEvents();
    engine.StepFrame();
    window.Render();
    gl::Finish();
  }
}

void BM_WindowFrameFirstLevel(benchmark::State& state) {
  Engine engine;
  auto window = OpenWindow(engine, state);
  if (!window) return;
  if (!engine.scenes().Load("GamePlay")) engine.scenes().Load("Demo");
  engine.StepFrames(2);
  RunFrames(engine, *window, state);
}
BENCHMARK(BM_WindowFrameFirstLevel)->Unit(benchmark::kMillisecond);

void BM_WindowFrameHundredCrates(benchmark::State& state) {
  Engine engine;
  auto window = OpenWindow(engine, state);
  if (!window) return;
  SceneObject& camera = engine.CreateObject("Camera");
  camera.transform().SetPosition({0, 4, -14});
  camera.transform().SetEulerAngles({15, 0, 0});
  camera.Add<Camera>().main = true;
  engine.CreateObject("Sun").Add<Light>().type = LightKind::Directional;
  for (int i = 0; i < 100; ++i) {
    SceneObject& crate = engine.CreateObject("Crate");
    crate.transform().SetPosition({(i % 10) * 1.5f - 7, 0, (i / 10) * 1.5f});
    crate.Add<MeshView>().material().color = {0.6f, 0.45f, 0.25f, 1};
  }
  RunFrames(engine, *window, state);
}
BENCHMARK(BM_WindowFrameHundredCrates)->Unit(benchmark::kMillisecond);

}  // namespace
