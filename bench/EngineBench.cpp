#include "engine/core/Engine.h"

#include <benchmark/benchmark.h>

namespace {

class Ticker : public engine::Component {
  public:
    void Update() override { value += 1.0f; }
    float value = 0;
};

engine::Routine Loop() {
    for (;;)
        co_await engine::NextFrame{};
}

// One frame of the headless loop with 10,000 updating components and 1,000 running routines.
void BM_EngineFrame(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 10000; ++i) {
        auto& go = e.CreateGameObject("ticker");
        auto& t = go.AddComponent<Ticker>();
        if (i < 1000) t.StartRoutine(Loop());
    }
    e.Step();
    for (auto _ : state)
        e.Step();
}
BENCHMARK(BM_EngineFrame)->Unit(benchmark::kMicrosecond);

} // namespace

namespace {

engine::Routine WaitLong() {
    co_await engine::WaitSeconds{1000};
}

// Starting many long-lived routines on one component (a driver object does this).
void BM_StartRoutinesOnOneComponent(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine e;
        auto& t = e.CreateGameObject("driver").AddComponent<Ticker>();
        for (int i = 0; i < state.range(0); ++i)
            t.StartRoutine(WaitLong());
        benchmark::DoNotOptimize(t.value);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StartRoutinesOnOneComponent)->Arg(1000)->Arg(8000)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace
