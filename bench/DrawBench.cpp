#include "app/DemoFight.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/GameManager.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>

namespace {

// An off-screen window of phone size on SDL's software renderer.
std::unique_ptr<engine::SdlPlatform> OffscreenWindow() {
    engine::SdlPlatformOptions o;
    o.width = 720;
    o.height = 1280;
    o.offscreen = true;
    o.audio = false;
    o.fixedFrameTime = true;
    o.artDir = DefaultContentDir() + "/art";
    return engine::SdlPlatform::Create(o);
}

// One frame of the real game scene in a fight of 32 against 32 with the in-game HUD, drawn by
// SDL's software renderer into a 720 x 1280 picture in memory: the drawing alone.
void BM_DrawFight64(benchmark::State& state) {
    const engine::LogLevel shown = engine::Log::MaxLevel();
    engine::Log::SetMaxLevel(engine::LogLevel::Error);
    auto platform = OffscreenWindow();
    if (!platform) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine::SdlPlatform* draw = platform.get();
    engine::MemoryStore store;
    SaveStore::Scope scope(store);
    engine::Engine e(std::move(platform), 1);
    RegisterGameScenes(e, DefaultContentDir());
    AutoPlayer player(e);
    e.LoadSceneNow(kLoaderSceneIndex);
    // The built-in player starts the level and takes the opening cards up to the first fight.
    auto fighting = [&] {
        auto* gm = GameManager::HasInstance() ? GameManager::Instance() : nullptr;
        return gm && gm->CurrentStatus == Enums::GameStatus::Combat && gm->currentIsland();
    };
    for (int frame = 0; frame < 30 * 120 && !fighting(); ++frame) {
        e.Step();
        player.Tick();
    }
    if (!fighting()) {
        state.SkipWithError("no fight started");
        engine::Log::SetMaxLevel(shown);
        return;
    }
    // Fill both sides up to 32 on the fight's island.
    auto& um = *UnitManager::Instance();
    Island* island = GameManager::Instance()->currentIsland();
    auto onIsland = [&](UnitBase::Team team) {
        int n = 0;
        for (UnitBase* u : um.GetTeamUnits(team))
            n += u->_island.get() == island;
        return n;
    };
    const engine::Template* kinds[] = {um.TankBlueprint, um.ArcherBlueprint, um.HealerBlueprint};
    for (auto team : {UnitBase::Team::Player, UnitBase::Team::Enemy})
        for (int i = onIsland(team); i < 32; ++i)
            um.SpawnUnits(1, kinds[i % 3], nullptr, island, team, {}, 2, Enums::GodType::Default, false);
    e.RunFrames(30); // into the crowd's fight, every picture rasterised once
    for (auto _ : state)
        draw->EndFrame(e);
    state.counters["combatants"] = onIsland(UnitBase::Team::Player) + onIsland(UnitBase::Team::Enemy);
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
    engine::Log::SetMaxLevel(shown);
}
BENCHMARK(BM_DrawFight64)->Unit(benchmark::kMillisecond);

// The fight lab's 32 against 32 with its label strip: the drawing without the game's HUD.
void BM_DrawFightLab64(benchmark::State& state) {
    auto platform = OffscreenWindow();
    if (!platform) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    engine::SdlPlatform* draw = platform.get();
    engine::Engine e(std::move(platform), 1);
    BuildDemoFight(e, DefaultContentDir(), {12, 12, 8, false});
    e.RunFrames(30);
    for (auto _ : state)
        draw->EndFrame(e);
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
}
BENCHMARK(BM_DrawFightLab64)->Unit(benchmark::kMillisecond);

} // namespace
