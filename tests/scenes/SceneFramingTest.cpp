// What the player sees of the game scene: the island choice framed with both info bars on
// screen, and the fight under the HUD.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/store/MemoryStore.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/CameraManager.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/cards/GodInfoBar.h"
#include "game/data/Analytics.h"
#include "game/data/SaveStore.h"
#include "game/devtools/AutoPlayer.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

namespace {

struct SceneRun {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::LogCapture quiet;
    engine::Engine engine;
    AutoPlayer player;

    explicit SceneRun(uint64_t seed) : engine(nullptr, seed), player(engine) {
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kLoaderSceneIndex);
    }

    // Plays (with the built-in player) until the go buttons of an island choice show and both
    // reachable islands have their info bars up; the player then stops tapping.
    Island* PlayToIslandChoice(int choice) {
        int seen = 0;
        bool showing = false;
        for (int frame = 0; frame < 30 * 600; ++frame) {
            engine.Step();
            Island* current = GameManager::HasInstance() ? GameManager::Instance()->currentIsland() : nullptr;
            bool now = current && GoButtonsShown(*current) && BarsShown(*current);
            if (now && !showing && ++seen == choice) return current;
            showing = now;
            player.Tick();
        }
        return nullptr;
    }
    static bool GoButtonsShown(const Island& island) {
        for (auto& ui : island.UI)
            if (ui && ui->activeInHierarchy()) return true;
        return false;
    }
    static bool BarsShown(const Island& island) {
        if (island.ConnectedIslands.size() < 2) return false;
        for (auto& next : island.ConnectedIslands)
            if (!next || !next->infoBar || !next->infoBar->activeInHierarchy()) return false;
        return true;
    }
};

// The viewport rectangle (0..1) a world-space bar covers in the main camera.
engine::Rect ViewportBounds(const GodInfoBar& bar) {
    auto* rt = static_cast<const engine::RectTransform*>(&bar.transform());
    engine::Camera* cam = engine::Camera::main();
    engine::Vector2 mn{1e9f, 1e9f}, mx{-1e9f, -1e9f};
    for (engine::Vector3 corner : rt->GetWorldCorners()) {
        engine::Vector3 v = cam->WorldToViewportPoint(corner);
        mn = {std::min(mn.x, v.x), std::min(mn.y, v.y)};
        mx = {std::max(mx.x, v.x), std::max(mx.y, v.y)};
    }
    return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
}

TEST(SceneFraming, AtTheIslandChoiceBothBarsAndTheCurrentIslandAreOnScreenBelowTheHud) {
    for (int choice : {1, 2}) {
        SceneRun run(5);
        Island* current = run.PlayToIslandChoice(choice);
        ASSERT_NE(current, nullptr) << "island choice " << choice;
        // The player looks for a moment; the framing settles.
        run.engine.RunSeconds(0.5f);
        for (auto& next : current->ConnectedIslands) {
            GodInfoBar* bar = GodInfoBar::Of(*next);
            ASSERT_NE(bar, nullptr);
            engine::Rect r = ViewportBounds(*bar);
            EXPECT_GE(r.x, 0.0f) << "choice " << choice << ": a bar is cut by the left edge";
            EXPECT_LE(r.xMax(), 1.0f) << "choice " << choice << ": a bar is cut by the right edge";
            // The top fifth of the screen holds the HUD and the "choose" banner.
            EXPECT_LE(r.yMax(), 0.8f) << "choice " << choice << ": a bar is under the HUD";
            EXPECT_GE(r.y, 0.25f) << "choice " << choice;
        }
        // The two bars lean towards each other and do not overlap.
        GodInfoBar* left = GodInfoBar::Of(*current->ConnectedIslands[0]);
        GodInfoBar* right = GodInfoBar::Of(*current->ConnectedIslands[1]);
        EXPECT_GT(left->transform().localPosition().x, 0.0f);
        EXPECT_LT(right->transform().localPosition().x, 0.0f);
        EXPECT_LE(ViewportBounds(*left).xMax(), ViewportBounds(*right).x);
        engine::Vector3 centre =
            engine::Camera::main()->WorldToViewportPoint({current->GetCenter().x, current->GetCenter().y, 0});
        EXPECT_GT(centre.y, 0.1f);
        EXPECT_LT(centre.y, 0.5f) << "the island the army stands on is low on the screen";
    }
}

} // namespace
