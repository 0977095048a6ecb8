// Cost of one engine frame with 10,000 objects whose component has an OnFrame, and with 10,000
// live routines that wait a frame and resume, against an empty frame measured in the same run.
#include <benchmark/benchmark.h>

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

}  // namespace
}  // namespace qm::engine
