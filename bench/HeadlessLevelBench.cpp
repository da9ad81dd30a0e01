#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// One whole level played headless by the built-in player, from the start-up loader to the
// claimed result. Reports the game seconds played per wall second as "speedup".
void BM_HeadlessLevel(benchmark::State& state) {
    // As the command line runs it: the per-tap info lines would otherwise dominate.
    const engine::LogLevel shown = engine::Log::MaxLevel();
    engine::Log::SetMaxLevel(engine::LogLevel::Error);
    double gameSeconds = 0;
    uint64_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        engine::MemoryStore store;
        SaveStore::Scope scope(store);
        auto e = std::make_unique<engine::Engine>(nullptr, seed++);
        RegisterGameScenes(*e);
        AutoPlayer player(*e);
        state.ResumeTiming();
        e->LoadSceneNow(kLoaderSceneIndex);
        if (!player.Play(1)) {
            state.SkipWithError("the built-in player got stuck");
            break;
        }
        gameSeconds += player.levels().front().gameSeconds;
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
    engine::Log::SetMaxLevel(shown);
    state.counters["gameSeconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["speedup"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_HeadlessLevel)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
