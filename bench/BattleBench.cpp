#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>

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
// at full strength however long it is stepped.
struct SteppingIsland {
    explicit SteppingIsland(int n) : size(n), lab(ContentFor(n), ArmyOf(n), ArmyOf(n), 1) {
        lab.Prepare();
        auto& um = *lab.world().unitManager;
        for (auto& r : um.ActiveUnits)
            r->MaxHealth = r->_currentHealth = 1e9f;
        lab.engine().RunSeconds(2);
        roster = um.ActiveUnits;
    }
    int size;
    FightLab lab;
    std::vector<engine::Ref<UnitBase>> roster;
};

// Building a big island takes seconds, so one is kept for the runs of one size (the step and
// its literal twin are registered side by side) and handed on from run to run.
SteppingIsland& IslandOf(int n) {
    static std::unique_ptr<SteppingIsland> kept;
    if (!kept || kept->size != n) {
        kept.reset();
        kept = std::make_unique<SteppingIsland>(n);
    }
    kept->lab.engine().MakeCurrent();
    return *kept;
}

// One fixed step of every combatant, timed. The rest of that fixed step (the delayed calls
// that wait for it) and, whenever the frame clock would fall behind, a whole frame follow
// outside the timing, so shots fly, delayed strikes land and both clocks keep pace. No frame
// ever owes a fixed step, so the combatants move in the timed steps only. The neighbour grid's
// upkeep happens inside the step, so it is timed; `literal` times the plain roster scans the
// grid is checked against.
void IslandFixedStep(benchmark::State& state, bool literal) {
    SteppingIsland& scene = IslandOf(static_cast<int>(state.range(0)));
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
// Each size's step beside its literal twin, so both share one built island.
BENCHMARK(BM_IslandFixedStep)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStep)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStep)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)->Arg(128)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStep)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)->Arg(512)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStep)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)->Arg(1024)->Unit(benchmark::kMicrosecond);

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
