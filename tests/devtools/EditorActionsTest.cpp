/*
 * Checks the timing of two editor helpers: a destroyed object lasts until its frame ends, watched
 * through a Ref that then turns empty, while an action runs before the call returns.
 */
#include "game/devtools/EditorActions.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(EditorActions, DestroyingWaitsForTheEndOfTheFrameAndAnActionRunsAtOnce) {
    engine::Engine e(nullptr, 1);
    auto& go = e.CreateGameObject("Doomed");
    engine::Ref<engine::GameObject> ref(go);
    EditorActions::DestroyImmidiate(go);
    EXPECT_TRUE(ref) << "still there until the frame ends";
    e.RunFrames(1);
    EXPECT_FALSE(ref);
    int calls = 0;
    EditorActions::DelayedEditorAction([&] { ++calls; });
    EXPECT_EQ(calls, 1);
}

} // namespace
