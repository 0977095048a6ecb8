// Cost of one engine frame with 10,000 objects whose component has an OnFrame, and with 10,000
// live routines that wait a frame and resume, against an empty frame measured in the same run.
// Then unloading 100,000 and 400,000 root objects against making them: teardown is
// linear, so both grow alike with the count and unloading costs about as much as making.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"

namespace qm::engine {
namespace {

class Ticker : public Component {
  QM_COMPONENT(Ticker, Component)
 public:
  int ticks = 0;

 protected:
  void OnFrame() override { ++ticks; }
};

class Waiter : public Component {
  QM_COMPONENT(Waiter, Component)
 public:
  int resumes = 0;
  Routine Loop() {
    for (;;) {
      co_await NextFrame();
      ++resumes;
    }
  }
};

void EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state)
    engine.StepFrame();
}
BENCHMARK(EmptyFrame);

void FrameWith10kOnFrame(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i)
    engine.CreateObject("Ticker").Add<Ticker>();
  engine.StepFrame();  // starts them
  for (auto _ : state)
    engine.StepFrame();
  state.counters["objects"] = 10000;
}
BENCHMARK(FrameWith10kOnFrame);

void FrameWith10kRoutines(benchmark::State& state) {
  Engine engine;
  for (int i = 0; i < 10000; ++i) {
    Waiter& waiter = engine.CreateObject("Waiter").Add<Waiter>();
    waiter.StartRoutine(waiter.Loop());
  }
  engine.StepFrame();
  for (auto _ : state)
    engine.StepFrame();
  state.counters["routines"] = 10000;
}
BENCHMARK(FrameWith10kRoutines);

void MakeRoots(Engine& engine, int count) {
  for (int i = 0; i < count; ++i)
    engine.CreateObject("Root").Add<Ticker>();
}

void MakingRoots(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    state.ResumeTiming();
    MakeRoots(*engine, count);
    state.PauseTiming();
    engine.reset();  // unloading is the next case
    state.ResumeTiming();
  }
  state.counters["roots"] = count;
}
BENCHMARK(MakingRoots)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(2);

// The engine's end unloads every scene, as a scene change unloads the one it replaces.
void UnloadingRoots(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    MakeRoots(*engine, count);
    engine->StepFrame();
    state.ResumeTiming();
    engine.reset();
  }
  state.counters["roots"] = count;
}
BENCHMARK(UnloadingRoots)->Arg(100000)->Arg(400000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
}  // namespace qm::engine
