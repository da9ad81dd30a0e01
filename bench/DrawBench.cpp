#include "app/DemoFight.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/battle/UnitTemplates.h"

#include <benchmark/benchmark.h>

// One frame of a 32 against 32 fight with its label strip, drawn by SDL's software renderer
// into a 720 x 1280 picture in memory: the drawing alone, the game standing still.
static void BM_DrawFight64(benchmark::State& state) {
    engine::SdlPlatformOptions o;
    o.width = 720;
    o.height = 1280;
    o.offscreen = true;
    o.audio = false;
    o.fixedFrameTime = true;
    o.artDir = DefaultContentDir() + "/art";
    auto platform = engine::SdlPlatform::Create(o);
    if (!platform) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine::SdlPlatform* draw = platform.get();
    engine::Engine e(std::move(platform), 1);
    BuildDemoFight(e, DefaultContentDir(), {12, 12, 8, false});
    e.RunFrames(30); // into the fight, every picture rasterised once
    for (auto _ : state)
        draw->EndFrame(e);
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
}
BENCHMARK(BM_DrawFight64)->Unit(benchmark::kMillisecond);
