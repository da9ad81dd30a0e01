#include "engine/core/Engine.h"
#include "engine/input/Screen.h"
#include "engine/store/MemoryStore.h"
#include "game/data/SaveStore.h"
#include "game/scenes/ScreenBuilders.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Building the game scene's whole screen canvas (menus, HUD, popups), as every level start does.
void BM_BuildScreenCanvas(benchmark::State& state) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    for (auto _ : state) {
        state.PauseTiming();
        auto e = std::make_unique<engine::Engine>();
        state.ResumeTiming();
        benchmark::DoNotOptimize(screen_builders::BuildScreenCanvas(*e).controller);
        state.PauseTiming();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildScreenCanvas)->Unit(benchmark::kMicrosecond);

// One headless frame with the main menu and bottom bar open (strip snapping, layout, taps).
void BM_MainMenuFrame(benchmark::State& state) {
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::Engine e;
    e.GetSystem<engine::Screen>().SetSize(540, 960);
    screen_builders::BuildScreenCanvas(e);
    CanvasController::Open(CanvasController::Overlays::BottomBar);
    CanvasController::Open(CanvasController::Panels::Main);
    e.RunSeconds(1);
    for (auto _ : state)
        e.Step();
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

} // namespace
