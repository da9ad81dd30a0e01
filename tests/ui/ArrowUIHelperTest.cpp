/*
 * Checks screen-space results against numbers worked out by hand: where a direction arrow sits on
 * the edge of a round area, how a drifting cloud moves over time, and which extra texture
 * coordinates a mesh receives. The arrow tests share a fixture whose camera and canvas sizes make
 * one world unit 192 pixels. The other tests build their own engine or scene, and the cloud is
 * moved by running simulated seconds.
 */
#include "game/ui/ArrowUIHelper.h"

#include "../engine/ui/UiFixture.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tween.h"
#include "game/foundation/ImageUVCreator.h"
#include "game/foundation/SceneryComponents.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

// A window of the canvas's size, a camera showing 10 units top to bottom (192 pixels a unit) and
// a round area of radius 200 in the middle.
struct Arrows : ::testing::Test {
    uitest::UiScene s{1080, 1920};
    engine::Camera* cam = nullptr;
    engine::RectTransform* area = nullptr;
    engine::RectTransform* arrow = nullptr;
    engine::Transform* target = nullptr;

    Arrows() {
        auto& go = s.e.CreateGameObject("Main Camera");
        go.set_tag("MainCamera");
        go.transform().set_position({0, 0, -10});
        cam = &go.AddComponent<engine::Camera>();
        // The orthographic size is half the visible height, so 5 shows 10 units over 1920 pixels.
        cam->orthographicSize = 5;
        area = &s.Rect("Area", nullptr, {0.5f, 0.5f}, {0, 0}, {400, 400});
        arrow = &s.Rect("Arrow", area, {0.5f, 0.5f}, {0, 0}, {40, 40});
        target = &s.e.CreateGameObject("Target").transform();
        // One frame runs before a test places anything, so the new objects have been through an
        // update.
        s.e.RunFrames(1);
    }
    // Measures from the middle of the area in its own units, so the results compare directly with
    // the radius of 200.
    engine::Vector2 ArrowInArea() const {
        Vector3 p = area->InverseTransformPoint(arrow->position());
        return {p.x, p.y};
    }
};

TEST_F(Arrows, ATargetOffTheCircleGetsAnArrowOnItsEdgeAndOneInsideNone) {
    target->set_position({0, 4, 0}); // 768 pixels up
    ArrowUIHelper::PlaceArrowOutsideParentCircle(target, *area, *arrow, cam);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    // The target is 768 pixels away, beyond the radius of 200, so the arrow stops on the edge in
    // the same direction.
    uitest::ExpectNear(ArrowInArea(), {0, 200}, 0.1f);

    target->set_position({0.5f, 0, 0}); // 96 pixels right: inside
    ArrowUIHelper::PlaceArrowOutsideParentCircle(target, *area, *arrow, cam);
    EXPECT_FALSE(arrow->gameObject().activeSelf());

    // Switched on again by hand, since otherwise the missing target would have nothing to hide and
    // the check would pass by itself.
    arrow->gameObject().SetActive(true);
    ArrowUIHelper::PlaceArrowOutsideParentCircle(nullptr, *area, *arrow, cam);
    EXPECT_FALSE(arrow->gameObject().activeSelf());
}

TEST_F(Arrows, TheArrowTurnsTowardsTheTargetsGroundDirection) {
    target->set_position({4, 0, 0});
    ArrowUIHelper::PlaceArrowOutsideParentCircle(target, *area, *arrow, cam);
    // Angles grow anticlockwise, so a quarter turn clockwise from pointing up is -90, read back as
    // 270.
    EXPECT_NEAR(arrow->localEulerAngles().z, 270, 1e-3f) << "a quarter turn clockwise, to the right";
    uitest::ExpectNear(ArrowInArea(), {200, 0}, 0.1f);
}

TEST_F(Arrows, TheMinimumDistanceArrowAlwaysShowsAndKeepsClearOfTheTarget) {
    // The camera looks along z, so this offset does not move the target on the screen, but it
    // still gives a direction on the ground.
    target->set_position({0, 0, 1}); // on the middle, ground direction straight up
    // Starts hidden to show that the call itself switches the arrow on, even though the target
    // lies inside the area.
    arrow->gameObject().SetActive(false);
    ArrowUIHelper::PlaceArrowCircleMinDist(target, *area, *arrow, 0.02f, cam);
    EXPECT_TRUE(arrow->gameObject().activeSelf());
    // 2 % of 1920 pixels, pushed back down from the target's point.
    uitest::ExpectNear(ArrowInArea(), {0, -38.4f}, 0.1f);
}

TEST(CloudLooper, DriftsFromItsShiftedStartAndBackForever) {
    engine::Engine e;
    auto& cloud = e.CreateGameObject("Cloud");
    cloud.transform().set_position({1, 2, 0});
    auto& looper = cloud.AddComponent<CloudLooper>();
    looper.distance = 4;
    looper.duration = 2;
    looper.direction = {2, 0, 0};
    looper.startXOffset = 3;
    // The first frame fixes the start position: x is 1 plus the offset of 3.
    e.RunFrames(1);
    EXPECT_EQ(looper.startPosition, (Vector3{4, 2, 0}));
    e.RunSeconds(2);
    // After one duration of 2 seconds the cloud is a distance of 4 away, at 4 + 4 = 8. The
    // direction has length 2 and must not double the way.
    EXPECT_NEAR(cloud.transform().position().x, 8, 0.1f);
    e.RunSeconds(2);
    EXPECT_NEAR(cloud.transform().position().x, 4, 0.1f);
    e.RunSeconds(1);
    // One second is half of the next way out, so the cloud is midway between 4 and 8.
    EXPECT_NEAR(cloud.transform().position().x, 6, 0.1f);
    EXPECT_EQ(cloud.transform().position().y, 2);
}

} // namespace

namespace {

TEST(ImageUVCreator, CornersSpanZeroToOneAndCarryTheRectanglesAspect) {
    uitest::UiScene s;
    ImageUVCreator& uv = s.e.CreateGameObject("Picture").AddComponent<ImageUVCreator>();
    uv.rectTransform = &s.Rect("Rect", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 50});
    // Three vertices are corners of the 200 by 50 rectangle. The fourth lies in the middle of the
    // lower edge, to show that positions in between are scaled too: (0 + 100) / 200 = 0.5.
    std::vector<UIVertex> quad{
        {{-100, -25, 0}, {}}, {{-100, 25, 0}, {}}, {{100, 25, 0}, {}}, {{0, -25, 0}, {}}};
    uv.ModifyMesh(quad);
    EXPECT_FLOAT_EQ(quad[0].uv1.x, 0);
    EXPECT_FLOAT_EQ(quad[0].uv1.y, 0);
    EXPECT_FLOAT_EQ(quad[2].uv1.x, 1);
    EXPECT_FLOAT_EQ(quad[2].uv1.y, 1);
    EXPECT_FLOAT_EQ(quad[3].uv1.x, 0.5f);
    // The third coordinate carries width over height, 200 / 50 = 4.
    EXPECT_FLOAT_EQ(quad[1].uv1.z, 4);
    // A flat mesh has no extent to spread over; without a rectangle there is no aspect.
    uv.rectTransform = nullptr;
    // Both points coincide, so width and height are zero and the result must be 0 instead of a
    // division by zero.
    std::vector<UIVertex> line{{{3, 1, 0}, {}}, {{3, 1, 0}, {}}};
    uv.ModifyMesh(line);
    EXPECT_FLOAT_EQ(line[1].uv1.x, 0);
    EXPECT_FLOAT_EQ(line[1].uv1.z, 0);
}

} // namespace
