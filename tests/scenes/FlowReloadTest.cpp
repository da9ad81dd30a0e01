#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/GameManager.h"
#include "game/data/Analytics.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"
#include "game/ui/CanvasController.h"

#include <gtest/gtest.h>

namespace {

bool IsOpen(CanvasController::Popups popup) {
    auto* c = CanvasController::Instance();
    auto* go = c ? CanvasController::Find(c->popups, CanvasController::NameOf(popup)) : nullptr;
    return go && go->activeInHierarchy();
}

} // namespace

// A level's sequence belongs to its scene: a reload while it waits leaves the new scene alone.
TEST(FlowReload, TheOldLevelsSequenceNeverRunsInTheReloadedScene) {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine engine(nullptr, 3);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    engine.RunFrames(5);
    ASSERT_TRUE(GameManager::HasInstance());
    GameManager::Instance()->Init(); // the intro card pick is due in 0.15 s
    engine.RunFrames(1);

    engine.LoadScene(kMainSceneIndex); // as the result popups do
    engine.RunSeconds(2);
    ASSERT_TRUE(GameManager::HasInstance());
    EXPECT_FALSE(IsOpen(CanvasController::Popups::UnitSpawnPopup));
    EXPECT_FALSE(GameManager::Instance()->isPause) << "the new level waits in its menu";
}
