/*
 * Steps a bare engine and reads where the camera manager has put the camera and how far it has
 * zoomed. The goal is either the average position of a followed group or a fixed point, and the
 * camera closes a share of the remaining distance each frame, so tests check one exact step or run
 * long enough to arrive. The fixture starts at the origin with size 27, and its two combatants
 * average to (15, 5), the source of many expected numbers.
 */
#include "game/battle/CameraManager.h"

#include "engine/core/Engine.h"
#include "game/battle/UnitBase.h"

#include <gtest/gtest.h>

namespace {

// A camera with its manager, and two bare combatants to follow.
struct CameraFixture {
    engine::Engine engine;
    engine::Camera* cam = nullptr;
    CameraManager* manager = nullptr;
    UnitBase* a = nullptr;
    UnitBase* b = nullptr;

    CameraFixture() {
        auto& go = engine.CreateGameObject("Main Camera");
        go.transform().set_position({0, 0, -10});
        cam = &go.AddComponent<engine::Camera>();
        cam->orthographicSize = 27;
        manager = &go.AddComponent<CameraManager>();
        a = &engine.CreateGameObject("a").AddComponent<UnitBase>();
        b = &engine.CreateGameObject("b").AddComponent<UnitBase>();
        a->transform().set_position({10, 0, 0});
        b->transform().set_position({20, 10, 0});
    }
    // The manager sits on the same object as the camera, so its position is the camera's.
    engine::Vector3 pos() const { return manager->transform().position(); }
};

TEST(CameraManagerTest, FramingsCloseTheirShareOfTheDistancePerFrame) {
    struct Case {
        const char* name;
        bool follow;
        float share; // of the remaining distance per 1/30 s frame
    };
    for (Case c : {Case{"fixed", false, 1.0f / 30.0f}, Case{"follow", true, 5.0f / 30.0f}}) {
        CameraFixture f;
        if (c.follow)
            f.manager->FollowUnits({f.a, f.b});
        else
            f.manager->_targetPos = {15, 5, -10};
        // One frame from the origin towards (15, 5): the fixed framing moves 15 / 30 = 0.5 across,
        // the follow 15 * 5 / 30 = 2.5.
        f.engine.Step();
        EXPECT_NEAR(f.pos().x, 15 * c.share, 1e-3f) << c.name;
        EXPECT_NEAR(f.pos().y, 5 * c.share, 1e-3f) << c.name;
        // The depth must stay at -10, whichever framing is at work.
        EXPECT_FLOAT_EQ(f.pos().z, -10) << c.name;
    }
}

TEST(CameraManagerTest, MixFramesThePointPlusTwiceTheOffsetAndZoomsToItsSize) {
    CameraFixture f;
    auto& centre = f.engine.CreateGameObject("centre");
    centre.transform().set_position({0, 4, 0});
    f.manager->FocusOnIsland2(&centre, 0, 1.8f, 17, 5);
    f.engine.RunSeconds(10);
    // The offset of 1.8 counts twice: 4 + 2 * 1.8 = 7.6.
    EXPECT_NEAR(f.pos().y, 4 + 3.6f, 1e-3f);
    EXPECT_NEAR(f.cam->orthographicSize, 17, 0.05f);
}

TEST(CameraManagerTest, StoppingTheFollowKeepsTheLastAverageWithTheFixedOffset) {
    CameraFixture f;
    f.manager->Offset = {0, -2};
    f.manager->FollowUnits({f.a, f.b});
    f.engine.RunSeconds(3);
    // Shows that the follow did zoom in; without that, the return to 27 below would prove nothing.
    EXPECT_LT(f.cam->orthographicSize, 20);
    f.manager->StopFollowing();
    f.engine.RunSeconds(20);
    EXPECT_NEAR(f.pos().x, 15, 1e-2f);
    // The last average (15, 5) becomes a fixed point, and Offset lowers it by 2 to y = 3.
    EXPECT_NEAR(f.pos().y, 5 - 2, 1e-2f);
    EXPECT_NEAR(f.cam->orthographicSize, 27, 0.05f);
}

TEST(CameraManagerTest, AGroupWithNobodyLeftFreezesTheCameraZoomIncluded) {
    CameraFixture f;
    f.manager->FollowUnits({f.a, f.b});
    f.engine.RunFrames(10);
    const auto before = f.pos();
    const float zoom = f.cam->orthographicSize;
    // Two ways to leave the group: one combatant is dead but still exists, the other is destroyed.
    // Neither may be averaged.
    f.a->_state = Enums::UnitState::Dead;
    f.engine.DestroyImmediate(f.b->gameObject());
    f.engine.RunFrames(10);
    EXPECT_EQ(f.pos(), before);
    EXPECT_FLOAT_EQ(f.cam->orthographicSize, zoom);
    // An empty group freezes the camera just as one whose members are all gone.
    f.manager->FollowUnits({});
    f.engine.RunFrames(5);
    EXPECT_EQ(f.pos(), before);
}

TEST(CameraManagerTest, TheInterfaceCameraKeepsTheSameZoom) {
    CameraFixture f;
    auto& ui = f.engine.CreateGameObject("UI Camera", &f.manager->transform()).AddComponent<engine::Camera>();
    f.manager->uiCam = &ui;
    f.manager->FollowUnits({f.a});
    f.engine.RunFrames(20);
    EXPECT_FLOAT_EQ(ui.orthographicSize, f.cam->orthographicSize);
    // Equal sizes alone would also pass if neither camera had zoomed.
    EXPECT_LT(ui.orthographicSize, 27);
}

} // namespace
