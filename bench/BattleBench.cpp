#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>

namespace {

// N combatants a side: a god and the rest split 2:2:1 between tanks, archers and healers.
ArmySpec ArmyOf(int n) {
    int soldiers = n - 1;
    int tanks = (soldiers * 2 + 2) / 5, archers = (soldiers * 2 + 2) / 5;
    return {tanks, archers, soldiers - tanks - archers, Enums::GodType::GodOfWar};
}

// The fight island grown with the armies, so crowding stays as in a 5/5/3 fight.
BattleContent ContentFor(int n) {
    BattleContent c = LoadBattleContent(DefaultContentDir());
    float s = std::max(1.0f, std::sqrt(static_cast<float>(n) / 14.0f));
    c.island.Radius = c.island.Radius * s;
    c.island.g1 = c.island.g1 * s;
    c.island.g2 = c.island.g2 * s;
    return c;
}

// The mean number of other combatants within a soldier's neighbour reach, over the island.
double MeanNeighbours(const std::vector<engine::Ref<UnitBase>>& units, float reach) {
    if (units.empty()) return 0;
    size_t pairs = 0;
    for (auto& a : units)
        for (auto& b : units)
            if (a.get() != b.get() && engine::Vector2::Distance(a->position2(), b->position2()) <= reach)
                ++pairs;
    return static_cast<double>(pairs) / static_cast<double>(units.size());
}

// An island in battle, N a side, two seconds into the fight. Nobody dies, so the battle stays
// at full strength however long it is stepped. It is built with the grid, whatever is measured
// on it: the literal scans give the same scene bit for bit, only much later.
struct SteppingIsland {
    explicit SteppingIsland(int n) : lab(ContentFor(n), ArmyOf(n), ArmyOf(n), 1) {
        lab.Prepare();
        auto& um = *lab.world().unitManager;
        for (auto& r : um.ActiveUnits)
            r->MaxHealth = r->_currentHealth = 1e9f;
        lab.engine().RunSeconds(2);
        roster = um.ActiveUnits;
    }
    FightLab lab;
    std::vector<engine::Ref<UnitBase>> roster;
};

// One fixed step of every combatant, timed. The rest of that fixed step (the delayed calls
// that wait for it) and, whenever the frame clock would fall behind, a whole frame follow
// outside the timing, so shots fly, delayed strikes land and both clocks keep pace. No frame
// ever owes a fixed step, so the combatants move in the timed steps only. The neighbour grid's
// upkeep happens inside the step, so it is timed; `literal` times the plain roster scans the
// grid is checked against.
void IslandFixedStep(benchmark::State& state, bool literal) {
    // Built afresh for every run: a kept one would hold the game's managers for itself and
    // leave the next benchmark's fight without them.
    SteppingIsland scene(static_cast<int>(state.range(0)));
    engine::Engine& e = scene.lab.engine();
    engine::Time& time = e.time();
    auto& um = *scene.lab.world().unitManager;
    Island& island = *scene.lab.world().island;
    island.literalScans = literal;
    for (auto _ : state) {
        time.BeginFixedStep();
        for (auto& r : scene.roster)
            if (UnitBase* u = r.get(); u && u->enabled()) u->FixedUpdate();
        state.PauseTiming();
        e.routines().RunFixedStep();
        double fixedNow = time.preciseTime();
        time.EndFixedStep();
        // A frame that would owe a fixed step waits for the next timed one.
        if (time.preciseTime() + time.preciseDeltaTime() < fixedNow + time.fixedDeltaTime() - 1e-7) {
            island.literalScans = false;
            e.Step();
            island.literalScans = literal;
        }
        for (auto& r : um.ActiveUnits)
            r->_currentHealth = 1e9f;
        state.ResumeTiming();
    }
    island.literalScans = false;
    state.counters["combatants"] = static_cast<double>(scene.roster.size());
    state.counters["neighbours"] = MeanNeighbours(scene.roster, 1.5f);
}

void BM_IslandFixedStep(benchmark::State& state) {
    IslandFixedStep(state, false);
}
void BM_IslandFixedStepLiteral(benchmark::State& state) {
    IslandFixedStep(state, true);
}
// Both twins of one size take the same fixed steps from the same start, so they go through
// the same states bit for bit and differ only in how they find neighbours: a fixed count of
// steps per run, enough for a steady figure on a small island, at least two seconds of battle
// on a big one.
constexpr int64_t StepsFor(int n) {
    return std::max<int64_t>(100, 80000 / n);
}
#define ISLAND_STEP_AT(n)                                                                                    \
    BENCHMARK(BM_IslandFixedStep)->Arg(n)->Iterations(StepsFor(n))->Unit(benchmark::kMicrosecond);           \
    BENCHMARK(BM_IslandFixedStepLiteral)->Arg(n)->Iterations(StepsFor(n))->Unit(benchmark::kMicrosecond)
ISLAND_STEP_AT(8);
ISLAND_STEP_AT(32);
ISLAND_STEP_AT(128);
ISLAND_STEP_AT(512);
ISLAND_STEP_AT(1024);
#undef ISLAND_STEP_AT

// A whole fight of 32 against 32, from building the island to the last one standing.
void BM_Fight32v32(benchmark::State& state) {
    BattleContent content = ContentFor(32);
    uint64_t seed = 1;
    double gameSeconds = 0;
    for (auto _ : state) {
        FightLab lab(content, ArmyOf(32), ArmyOf(32), seed++);
        FightResult r = lab.Run(600);
        gameSeconds += r.gameSeconds;
        benchmark::DoNotOptimize(r);
    }
    state.counters["gameSeconds"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Fight32v32)->Unit(benchmark::kMillisecond);

} // namespace
