#include "data/ReturningPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/battle/Island.h"
#include "game/data/Analytics.h"
#include "game/data/SaveStore.h"
#include "game/scenes/GameScenes.h"

#include <gtest/gtest.h>

// The islands standing when the menu shows take up their idle; those that appear later in the
// level do not.
TEST(SceneMotion, TheIslandsIdleUnderTheMainMenu) {
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    ReturningPlayer returningPlayer;
    RecordingAnalytics analytics;
    Analytics::Scope analyticsScope{analytics};
    engine::Engine engine(nullptr, 3);
    RegisterGameScenes(engine);
    engine.LoadSceneNow(kLoaderSceneIndex);
    engine.RunFrames(5);
    ASSERT_TRUE(Island::MainMenuShown());
    auto islands = engine.FindObjectsOfType<Island>();
    ASSERT_FALSE(islands.empty());
    for (Island* island : islands) {
        ASSERT_TRUE(island->anim);
        EXPECT_EQ(island->anim->GetCurrentStateInfo().name, "Island_Idle");
    }
}
