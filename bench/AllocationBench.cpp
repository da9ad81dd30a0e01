#include "game/battle/BattleWorld.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <new>

// Every allocation of this program is counted, so a benchmark can report how many a frame costs.
// The compiler sees these replacements pair a new with a free and would warn about it.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<size_t> gAllocations{0};
}

void* operator new(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return ::operator new(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

// Frames of a 32 against 32 fight in its steady state (after two seconds of warm-up; nobody
// dies, so it stays at full strength). Reports the allocations a frame makes.
void BM_FightFrameAllocations(benchmark::State& state) {
    // The island grown as for the other 32 a side benchmarks, so crowding stays as in a small fight.
    BattleContent content = LoadBattleContent(DefaultContentDir());
    const float s = std::sqrt(32.0f / 14.0f);
    content.island.Radius = content.island.Radius * s;
    content.island.g1 = content.island.g1 * s;
    content.island.g2 = content.island.g2 * s;
    ArmySpec army{12, 12, 7, Enums::GodType::GodOfWar};
    FightLab lab(content, army, army, 1);
    lab.Prepare();
    engine::Engine& e = lab.engine();
    auto& um = *lab.world().unitManager;
    auto immortal = [&] {
        for (auto& r : um.ActiveUnits)
            r->MaxHealth = r->_currentHealth = 1e9f;
    };
    immortal();
    e.RunSeconds(2);
    size_t frames = 0;
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        e.Step();
        immortal();
        ++frames;
    }
    const size_t made = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(frames);
}
BENCHMARK(BM_FightFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
