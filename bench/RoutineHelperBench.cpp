#include "engine/core/Engine.h"
#include "game/foundation/RoutineHelper.h"
#include "game/foundation/Timer.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of the headless loop with 1,000 lerps running on the persistent driver.
void BM_RoutineHelperLerpFrame(benchmark::State& state) {
    engine::Engine e;
    float sink = 0;
    for (int i = 0; i < 1000; ++i)
        RoutineHelper::Lerp(1e9f, [&sink](float t) { sink += t; });
    e.Step();
    for (auto _ : state)
        e.Step();
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_RoutineHelperLerpFrame)->Unit(benchmark::kMicrosecond);

// Scheduling one delayed call and running the frame that makes it.
void BM_DelayedCallRoundTrip(benchmark::State& state) {
    engine::Engine e;
    int calls = 0;
    for (auto _ : state) {
        RoutineHelper::DelayedCall(0, [&calls] { ++calls; });
        e.Step();
    }
    benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DelayedCallRoundTrip)->Unit(benchmark::kMicrosecond);

// Updating 10,000 repeating timers once.
void BM_TimerUpdate(benchmark::State& state) {
    engine::Engine e;
    e.Step();
    int fired = 0;
    std::vector<Timer> timers;
    for (int i = 0; i < 10000; ++i)
        timers.emplace_back(0.5f, Timer::TimerSetting::Repeat, [&fired] { ++fired; });
    for (auto _ : state)
        for (auto& t : timers)
            t.Update();
    benchmark::DoNotOptimize(fired);
}
BENCHMARK(BM_TimerUpdate)->Unit(benchmark::kMicrosecond);

} // namespace
