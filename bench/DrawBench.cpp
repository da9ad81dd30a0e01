#include "app/DemoFight.h"
#include "engine/core/Log.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/BattleWorld.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/battle/UnitTemplates.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/scenes/GameContent.h"
#include "game/scenes/GameScenes.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <string>

namespace {

// With PANTHEON_BENCH_FRAMES set to a folder, each drawing benchmark writes its last frame there
// as NAME.png: a change meant to be faster can be checked to draw the very same pixels.
void SaveLastFrame(engine::SdlPlatform& draw, const char* name) {
    const char* dir = std::getenv("PANTHEON_BENCH_FRAMES");
    if (dir && *dir) draw.SaveScreenshot(std::string(dir) + "/" + name + ".png");
}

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

// The real game scene in a fight of 32 against 32 with the in-game HUD, drawn by SDL's software
// renderer into a 720 x 1280 picture in memory. With `effects`, every effect runs as the frames
// are drawn: a long 3D camera shake, a hit stop, and one pooled hit, blood, heal or level-up
// effect on every combatant.
void DrawFight64(benchmark::State& state, const char* name, bool effects, bool wholeFrames) {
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
    if (effects) {
        FeedbackManager::CameraShake3D(1000, 0.3f, 5);
        FeedbackManager::HitStop(1000, 0);
        // Each kind of effect on a quarter of the combatants: a busy moment of a big fight.
        const char* names[] = {"Hit", "Blood", "Heal", "LevelUp"};
        size_t i = 0;
        for (auto team : {UnitBase::Team::Player, UnitBase::Team::Enemy})
            for (UnitBase* u : um.GetTeamUnits(team))
                EffectManager::PlayEffect(names[i++ % 4], u->position());
        e.RunFrames(3);
    }
    // Whole frames: the fight and its effects advance, then it is drawn; else the drawing alone.
    for (auto _ : state) {
        if (wholeFrames)
            e.Step();
        else
            draw->EndFrame(e);
    }
    SaveLastFrame(*draw, name);
    state.counters["combatants"] = onIsland(UnitBase::Team::Player) + onIsland(UnitBase::Team::Enemy);
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
    engine::Log::SetMaxLevel(shown);
}

void BM_DrawFight64(benchmark::State& state) {
    DrawFight64(state, "DrawFight64", false, false);
}
BENCHMARK(BM_DrawFight64)->Unit(benchmark::kMillisecond);

// The same fight's whole frames (the fight runs, then it is drawn), no effect started: what
// BM_DrawFightEffects64 adds its effects to.
void BM_StepFight64(benchmark::State& state) {
    DrawFight64(state, "StepFight64", false, true);
}
BENCHMARK(BM_StepFight64)->Unit(benchmark::kMillisecond);

// The drawing of one frame of that fight in the middle of every effect (drawing alone, as
// BM_DrawFight64).
void BM_DrawFightEffects64(benchmark::State& state) {
    DrawFight64(state, "DrawFightEffects64", true, false);
}
BENCHMARK(BM_DrawFightEffects64)->Unit(benchmark::kMillisecond);

// Whole frames of the fight while every effect runs.
void BM_StepFightEffects64(benchmark::State& state) {
    DrawFight64(state, "StepFightEffects64", true, true);
}
BENCHMARK(BM_StepFightEffects64)->Unit(benchmark::kMillisecond);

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
    SaveLastFrame(*draw, "DrawFightLab64");
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
}
BENCHMARK(BM_DrawFightLab64)->Unit(benchmark::kMillisecond);

// 1,000 soldiers standing in a crowd that fills the game's battle view (500 a side, every class,
// the sides' god looks: shadow, cape, body, helmet and weapon each), every health bar shown part
// full: one frame drawn by SDL's software renderer into a 720 x 1280 picture in memory, nothing
// else on screen but the island's ground under them.
void BM_DrawSprites1000(benchmark::State& state) {
    const engine::LogLevel shown = engine::Log::MaxLevel();
    engine::Log::SetMaxLevel(engine::LogLevel::Error);
    auto platform = OffscreenWindow();
    if (!platform) {
        state.SkipWithError("no offscreen renderer");
        engine::Log::SetMaxLevel(shown);
        return;
    }
    engine::SdlPlatform* draw = platform.get();
    engine::Engine e(std::move(platform), 1);
    auto content = GameContent::Load(DefaultContentDir());
    BattleWorld world = BuildBattleWorld(e, *content->battle);
    auto& camGo = e.CreateGameObject("Main Camera");
    camGo.set_tag("MainCamera");
    camGo.transform().set_position({0, 0, -10});
    auto& cam = camGo.AddComponent<engine::Camera>();
    cam.orthographicSize = CameraManager::kFixedZoom; // the game's battle view
    cam.backgroundColor = engine::Color::FromHex(0x2a6f97);

    GameManager& gm = *world.gameManager;
    UnitManager& um = *world.unitManager;
    gm.isPause = true; // they stand still: only the drawing is timed
    using Team = UnitBase::Team;
    const engine::Template* kinds[] = {um.TankBlueprint, um.ArcherBlueprint, um.HealerBlueprint};
    for (auto [team, look] : {std::pair{Team::Player, Enums::GodType::GodOfWar},
                              std::pair{Team::Enemy, Enums::GodType::GodOfNature}})
        for (int i = 0; i < 500; ++i)
            um.SpawnUnits(1, kinds[i % 3], nullptr, world.island, team, {}, 2, look, false);
    e.RunFrames(60); // past the spawn animation

    // A grid of 25 x 40 over the whole view, the player's side in the lower half.
    std::vector<UnitBase*> all = um.GetTeamUnits(Team::Player);
    for (UnitBase* u : um.GetTeamUnits(Team::Enemy))
        all.push_back(u);
    constexpr int kColumns = 25, kRows = 40;
    const float halfHeight = cam.orthographicSize, halfWidth = halfHeight * 720.0f / 1280.0f;
    const float dx = 2 * halfWidth / kColumns, dy = 2 * halfHeight / kRows;
    for (size_t i = 0; i < all.size(); ++i) {
        const int col = static_cast<int>(i % kColumns), row = static_cast<int>(i / kColumns);
        all[i]->transform().set_position({-halfWidth + (static_cast<float>(col) + 0.5f) * dx,
                                          -halfHeight + static_cast<float>(row) * dy + 0.2f, 0});
    }
    e.RunFrames(2); // drawing orders follow the new heights
    int bars = 0;
    for (size_t i = 0; i < all.size(); ++i) {
        Unit* u = all[i]->AsUnit();
        if (!u) continue;
        if (auto* group = u->_hpBarGroup.get()) group->alpha = 1;
        if (auto* fill = u->HpBarFill.get()) fill->fillAmount = 0.25f + 0.5f * static_cast<float>(i % 4) / 3;
        bars += u->_hpBarGroup.get() != nullptr;
    }
    draw->EndFrame(e); // every picture rasterised once
    const long long rasters = draw->stats().pictureRasters;
    for (auto _ : state)
        draw->EndFrame(e);
    SaveLastFrame(*draw, "DrawSprites1000");
    state.counters["soldiers"] = static_cast<double>(all.size());
    state.counters["healthBars"] = bars;
    state.counters["sprites"] = draw->stats().spritesDrawn;
    state.counters["uiItems"] = draw->stats().uiItemsDrawn;
    // Pictures rasterised inside the timed loop: 0 when every frame draws from the cache.
    state.counters["rastersInLoop"] = static_cast<double>(draw->stats().pictureRasters - rasters);
    engine::Log::SetMaxLevel(shown);
}
BENCHMARK(BM_DrawSprites1000)->Unit(benchmark::kMillisecond);

} // namespace
