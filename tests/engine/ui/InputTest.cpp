/*
 * Feeds key and pointer events into the input system of a bare engine and checks what its getters
 * report frame by frame. Pushed events wait in a queue until a frame runs; down and up then show
 * for one frame, while the held state lasts until the release.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(InputState, KeysGoDownHoldAndComeUpOncePerFrame) {
    Engine e;
    Input& in = e.GetSystem<Input>();
    in.PushKeyDown("H");
    e.RunFrames(1);
    // Key names match whatever their case: "H" is pushed and "h" finds it.
    EXPECT_TRUE(in.GetKeyDown("h"));
    EXPECT_TRUE(in.GetKey("H"));
    e.RunFrames(1);
    EXPECT_FALSE(in.GetKeyDown("H"));
    EXPECT_TRUE(in.GetKey("H"));
    in.PushKeyUp("h");
    e.RunFrames(1);
    EXPECT_TRUE(in.GetKeyUp("H"));
    EXPECT_FALSE(in.GetKey("H"));

    // A press and release in one go still shows as a press.
    in.PressKey("F11");
    e.RunFrames(1);
    EXPECT_TRUE(in.GetKeyDown("F11"));
    e.RunFrames(1);
    EXPECT_TRUE(in.GetKeyUp("F11"));
    EXPECT_FALSE(in.GetKeyDown("F11"));
}

TEST(InputState, PointerPositionAndStrayReleases) {
    Engine e;
    Input& in = e.GetSystem<Input>();
    in.PushPointerUp({5, 5}); // release without a press: nothing goes up
    e.RunFrames(1);
    EXPECT_FALSE(in.GetPointerUp());
    in.PushPointerDown({10, 20});
    in.PushPointerMove({30, 50});
    e.RunFrames(1);
    EXPECT_TRUE(in.GetPointerDown());
    // Press and move are handled in the same frame, and the position reported is the later one.
    EXPECT_EQ(in.pointerPosition(), (Vector2{30, 50}));
    in.PushPointerMove({40, 50});
    e.RunFrames(1);
    EXPECT_TRUE(in.GetPointer());
    // The delta is measured from the last frame's position: 40 - 30 = 10 across and 50 - 50 = 0
    // up.
    EXPECT_EQ(in.pointerDelta(), (Vector2{10, 0}));
    in.Reset();
    EXPECT_FALSE(in.GetPointer());
}

TEST(InputState, ADoubledPressFromTwoSourcesCountsOnce) {
    Engine e;
    Input& in = e.GetSystem<Input>();
    // A touch and the mouse press it also produces, then both releases.
    in.PushPointerDown({100, 100});
    in.PushPointerDown({100, 100});
    in.PushPointerUp({100, 100});
    in.PushPointerUp({100, 100});
    int downs = 0, ups = 0;
    for (int i = 0; i < 6; ++i) {
        e.RunFrames(1);
        downs += in.GetPointerDown();
        ups += in.GetPointerUp();
    }
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    // The second press and release are dropped, not kept back for later frames.
    EXPECT_EQ(in.pendingEvents(), 0u);
}
