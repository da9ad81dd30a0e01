#include "engine/core/Engine.h"
#include "engine/core/Signal.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"

#include <algorithm>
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

// Frames of a 32 against 32 fight after `warmUp` seconds (nobody dies, so it stays at full
// strength). Reports the allocations a frame makes.
void FightFrameAllocations(benchmark::State& state, float warmUp) {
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
    e.RunSeconds(warmUp);
    size_t frames = 0;
    const auto memoryBefore = e.routines().memory().stats();
    size_t spareHighWater = 0;
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        e.Step();
        immortal();
        ++frames;
        spareHighWater = std::max(spareHighWater, e.routines().memory().stats().spareBytes);
    }
    const size_t made = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(frames);
    // How the recycled memory fared: blocks it had to get from the system, blocks it sent back
    // with its spare full, and the most it held spare.
    const auto memoryAfter = e.routines().memory().stats();
    state.counters["recyclerGrew"] = static_cast<double>(memoryAfter.fromSystem - memoryBefore.fromSystem);
    state.counters["recyclerDropped"] = static_cast<double>(memoryAfter.dropped - memoryBefore.dropped);
    state.counters["spareHighWaterKB"] = static_cast<double>(spareHighWater) / 1024.0;
}
// Two seconds in.
void BM_FightFrameAllocations(benchmark::State& state) {
    FightFrameAllocations(state, 2);
}
BENCHMARK(BM_FightFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Twenty seconds in: every component's list of routines has been swept at least once, and the
// recycled memory has nearly grown to what the fight keeps in use at once.
void BM_FightFrameAllocationsSettled(benchmark::State& state) {
    FightFrameAllocations(state, 20);
}
BENCHMARK(BM_FightFrameAllocationsSettled)->Iterations(300)->Unit(benchmark::kMicrosecond);

// Two minutes in: the system is asked for memory only when the fight holds more at once than
// it ever has.
void BM_FightFrameAllocationsTwoMinutesIn(benchmark::State& state) {
    FightFrameAllocations(state, 120);
}
BENCHMARK(BM_FightFrameAllocationsTwoMinutesIn)->Iterations(300)->Unit(benchmark::kMicrosecond);

class Ticker : public engine::Component {
  public:
    void FixedUpdate() override { value += 1.0f; }
    void Update() override { value += 1.0f; }
    void LateUpdate() override { value += 1.0f; }
    float value = 0;
};

engine::Routine EveryFrame() {
    for (;;)
        co_await engine::NextFrame{};
}
engine::Routine EveryFixedStep() {
    for (;;)
        co_await engine::NextFixedStep{};
}
engine::Routine EveryEndOfFrame() {
    for (;;)
        co_await engine::EndOfFrame{};
}
engine::Routine OnSignal(engine::Signal& signal) {
    for (;;)
        co_await signal;
}

// Frames of the bare engine loop: updating components and routines waiting in every queue,
// a signal that never fires and an object whose destruction is a long way off. Reports the
// allocations a frame makes, which should be none.
void BM_EngineFrameAllocations(benchmark::State& state) {
    engine::Signal never;
    engine::Engine e;
    for (int i = 0; i < 1000; ++i) {
        auto& t = e.CreateGameObject("ticker").AddComponent<Ticker>();
        switch (i % 8) {
        case 0:
            t.StartRoutine(EveryFrame());
            break;
        case 1:
            t.StartRoutine(EveryFixedStep());
            break;
        case 2:
            t.StartRoutine(EveryEndOfFrame());
            break;
        case 3:
            t.StartRoutine(OnSignal(never));
            break;
        default:
            break;
        }
    }
    e.Destroy(e.CreateGameObject("later"), 1e6f);
    for (int i = 0; i < 10; ++i)
        e.Step();
    size_t frames = 0;
    const size_t before = gAllocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        e.Step();
        ++frames;
    }
    const size_t made = gAllocations.load(std::memory_order_relaxed) - before;
    state.counters["allocsPerFrame"] = static_cast<double>(made) / static_cast<double>(frames);
}
BENCHMARK(BM_EngineFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

} // namespace
