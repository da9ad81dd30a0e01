/*
 * Checks which engine Engine::Current returns as engines come and go: the newest or the one made
 * current, then a survivor, and null once none is left.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(CurrentEngine, FallsBackOnlyToAnEngineStillAlive) {
    struct Case {
        const char* name;
        bool destroyOlderFirst;
    };
    for (Case c : {Case{"older first", true}, Case{"newer first", false}}) {
        SCOPED_TRACE(c.name);
        auto older = std::make_unique<engine::Engine>();
        auto newer = std::make_unique<engine::Engine>();
        EXPECT_EQ(engine::Engine::Current(), newer.get());
        if (c.destroyOlderFirst) {
            older.reset();
            EXPECT_EQ(engine::Engine::Current(), newer.get());
            newer.reset();
        } else {
            newer.reset();
            // The current engine is gone, so the older one takes its place.
            EXPECT_EQ(engine::Engine::Current(), older.get());
            older.reset();
        }
        EXPECT_EQ(engine::Engine::Current(), nullptr);
    }
}

TEST(CurrentEngine, AnEngineMadeCurrentStaysCurrentWhenAnotherGoes) {
    engine::Engine first;
    auto second = std::make_unique<engine::Engine>();
    // Constructing second made it current, so first must claim the place before second is
    // destroyed.
    first.MakeCurrent();
    second.reset();
    EXPECT_EQ(engine::Engine::Current(), &first);
}

} // namespace
