/*
 * Steps an engine holding one object and checks its frame count.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(Smoke, BuildsAndSteps) {
    Engine e;
    e.CreateGameObject("a");
    e.RunFrames(3);
    EXPECT_EQ(e.time().frameCount(), 3);
}
