#include "game/battle/BattleWorld.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"

#include <benchmark/benchmark.h>
#include <cmath>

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

// One fixed step of every combatant on an island in battle, N a side. Nobody dies, so the
// battle stays at full strength however long the measurement runs; every second step a whole
// frame (outside the timing) lets shots fly and delayed strikes land, so game time keeps pace.
// The neighbour grid's upkeep happens inside the step, so it is timed; `literal` times the
// plain roster scans the grid is checked against.
void IslandFixedStep(benchmark::State& state, bool literal) {
    int n = static_cast<int>(state.range(0));
    BattleContent content = ContentFor(n);
    FightLab lab(content, ArmyOf(n), ArmyOf(n), 1);
    lab.world().island->literalScans = literal;
    lab.Prepare();
    engine::Engine& e = lab.engine();
    auto& um = *lab.world().unitManager;
    for (auto& r : um.ActiveUnits)
        r->MaxHealth = r->_currentHealth = 1e9f;
    e.RunSeconds(2);
    std::vector<engine::Ref<UnitBase>> snapshot = um.ActiveUnits;
    int i = 0;
    for (auto _ : state) {
        e.time().BeginFixedStep();
        for (auto& r : snapshot)
            if (UnitBase* u = r.get(); u && u->enabled()) u->FixedUpdate();
        e.time().EndFixedStep();
        if (++i % 2 == 0) {
            state.PauseTiming();
            e.Step();
            for (auto& r : um.ActiveUnits)
                r->_currentHealth = 1e9f;
            state.ResumeTiming();
        }
    }
    state.counters["combatants"] = static_cast<double>(snapshot.size());
    state.counters["neighbours"] = MeanNeighbours(snapshot, 1.5f);
}

void BM_IslandFixedStep(benchmark::State& state) {
    IslandFixedStep(state, false);
}
void BM_IslandFixedStepLiteral(benchmark::State& state) {
    IslandFixedStep(state, true);
}
BENCHMARK(BM_IslandFixedStep)->Arg(8)->Arg(32)->Arg(128)->Arg(512)->Arg(1024)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_IslandFixedStepLiteral)
    ->Arg(8)
    ->Arg(32)
    ->Arg(128)
    ->Arg(512)
    ->Arg(1024)
    ->Unit(benchmark::kMicrosecond);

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
