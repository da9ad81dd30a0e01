#include "engine/core/Engine.h"
#include "engine/tween/Tween.h"

#include <benchmark/benchmark.h>

namespace {

// One frame of the headless loop with 1,000 running tweens (each moving its own object,
// back and forth forever so none finishes during the run).
void BM_Tweens(benchmark::State& state) {
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        auto& go = e.CreateGameObject("mover");
        engine::Tween::Move(go.transform(), {static_cast<float>(i % 40), 5, 0}, 1.0f)
            .SetEase(engine::Ease::OutQuad)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    e.Step(); // tweens start moving from the frame after they were made
    for (auto _ : state)
        e.Step();
}
BENCHMARK(BM_Tweens)->Unit(benchmark::kMicrosecond);

} // namespace
