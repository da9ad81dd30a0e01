/*
 * Checks the maths helpers for curves, paint-like colour mixing, crossing segments and rays
 * against planes. Expected values are small enough to work out by hand, and each helper is called
 * directly with no engine behind it. Results that a helper writes through an argument start from
 * odd values, so that a miss which leaves them untouched is noticed.
 */
#include "engine/math/Bezier.h"
#include "engine/math/ColorRYB.h"
#include "engine/math/LineUtil.h"
#include "engine/math/Plane.h"

#include <gtest/gtest.h>

namespace {

using engine::Color;
using engine::ColorRYB;
using engine::Vector2;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST(Bezier, TheMiddleOfACurveWeighsItsHandlesThreeTimesItsEnds) {
    // (p1 + 3 h1 + 3 h2 + p2) / 8 at t = 0.5.
    Vector3 p = engine::BezierUtil::EvaluateBezier({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, 0.5f);
    // The two ends come first in the call, then the two handles: x = (0 + 0 + 12 + 4) / 8 = 2 and
    // y = (0 + 12 + 12 + 0) / 8 = 3.
    ExpectNear(p, {2, 3, 0});
    // t outside 0..1 is held at the ends.
    ExpectNear(engine::BezierUtil::EvaluateBezier({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, 2), {4, 0, 0});
    auto points = engine::BezierUtil::GetBezier({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, 5);
    ASSERT_EQ(points.size(), 5u);
    ExpectNear(points.front(), {0, 0, 0});
    // Five points fall at t = 0, 0.25, 0.5, 0.75 and 1, so the third is the middle worked out
    // above.
    ExpectNear(points[2], {2, 3, 0});
    ExpectNear(points.back(), {4, 0, 0});
    int lines = 0;
    engine::BezierUtil::DrawBezier({0, 0, 0}, {4, 0, 0}, {0, 4, 0}, {4, 4, 0}, 5,
                                   [&](Vector3, Vector3) { ++lines; });
    EXPECT_EQ(lines, 4);
}

TEST(Bezier, HandlesKeepTheirDirectionAndAMirroredOutHandlePointsBack) {
    engine::BezierPoint p;
    p.position = {1, 0, 0};
    p.set_handleIn({0, 2, 0});
    ExpectNear(p.handleIn(), {0, 2, 0});
    // Handles are stored relative to the point: (1, 0, 0) + (0, 2, 0).
    ExpectNear(p.handleInPosition(), {1, 2, 0});
    ExpectNear(p.handleOut(), {0, -2, 0});
    // From here the handles are independent, so setting one must leave the other as it was.
    p.handleType = engine::BezierHandleType::Broken;
    p.set_handleOut({3, 0, 0});
    ExpectNear(p.handleOut(), {3, 0, 0});
    ExpectNear(p.handleIn(), {0, 2, 0});
}

TEST(Bezier, ACurveSharesTheEndsOfItsSegments) {
    std::vector<engine::BezierPoint> points(3);
    for (int i = 0; i < 3; ++i)
        points[static_cast<size_t>(i)].position = {static_cast<float>(i) * 5, 0, 0};
    // Ten points a segment with shared ends counted once: 2 * 10 - 1 = 19 when open. Closing the
    // curve adds a third segment, and 3 * 10 - 2 = 28.
    EXPECT_EQ(engine::BezierPoint::GetCurve(points, false).size(), 19u);
    EXPECT_EQ(engine::BezierPoint::GetCurve(points, true).size(), 28u);
    auto open = engine::BezierPoint::GetCurve(points, false);
    ExpectNear(open.front(), points.front().position);
    ExpectNear(open.back(), points.back().position);
}

TEST(ColorRYB, RedYellowWhiteAndBlackConvertBothWays) {
    // No paint is white paper, full paint of all three is black.
    struct Case {
        Color rgb;
        ColorRYB ryb;
    };
    for (const Case& c : {Case{{1, 0, 0, 0.5f}, {1, 0, 0}}, Case{{1, 1, 1}, {0, 0, 0}},
                          Case{{0, 0, 0}, {1, 1, 1}}, Case{{1, 1, 0}, {0, 1, 0}}}) {
        ColorRYB ryb = engine::ColorExtensions::RYB(c.rgb);
        EXPECT_NEAR(ryb.r, c.ryb.r, 1e-5f);
        EXPECT_NEAR(ryb.y, c.ryb.y, 1e-5f);
        EXPECT_NEAR(ryb.b, c.ryb.b, 1e-5f);
        // Alpha passes through unchanged, so it is compared with the source colour and not with
        // the table's paint value.
        EXPECT_EQ(ryb.a, c.rgb.a);
        Color back = ryb.rgb();
        EXPECT_NEAR(back.r, c.rgb.r, 1e-5f);
        EXPECT_NEAR(back.g, c.rgb.g, 1e-5f);
        EXPECT_NEAR(back.b, c.rgb.b, 1e-5f);
        EXPECT_EQ(back.a, c.rgb.a);
    }
    // The maximum of the scale includes 1, so pure blue keeps only half its strength.
    ColorRYB blue(Color{0, 0, 1});
    EXPECT_NEAR(blue.b, 0.5f, 1e-6f);
}

TEST(ColorRYB, AlphaPlaysNoPartInEqualityAndYellowWithBlueMakesGreen) {
    ColorRYB a(0.2f, 0.4f, 0.6f, 1), b(0.2f, 0.4f, 0.6f, 0.1f), c(0.2f, 0.4f, 0.7f, 1);
    EXPECT_TRUE(a == b);
    // Colours that compare equal must hash alike, so the hash has to leave alpha out as well.
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_FALSE(a == c);
    ColorRYB mean = ColorRYB::GetAverageRYB({{0, 1, 0, 1}, {0, 0, 1, 0}});
    EXPECT_FLOAT_EQ(mean.y, 0.5f);
    EXPECT_FLOAT_EQ(mean.a, 0.5f);
    // Amounts of 1 and 0 give the root of one half, about 0.707, where the plain mean gives 0.5.
    ColorRYB root = ColorRYB::GetAverageRYBSqrt({{0, 1, 0, 1}, {0, 0, 1, 0}});
    EXPECT_NEAR(root.y, std::sqrt(0.5f), 1e-6f);
    // A plain RGB mean of yellow and blue is an even grey; green can stand out only if the mixing
    // is done as paint.
    Color green = ColorRYB::GetAverage({Color{1, 1, 0}, Color{0, 0, 1}});
    EXPECT_GT(green.g, green.r);
    EXPECT_GT(green.g, green.b);
}

TEST(LineUtil, SegmentsMeetCrossingOrOverlappingButNotWhenParallel) {
    struct Case {
        Vector2 a0, a1, b0, b1;
        bool meet;
        Vector2 at;
    };
    // In the second case the segments share x from 1 to 2 and the middle, 1.5, is reported. The
    // fourth pair lies on one line with a gap. In the last, the full lines cross at (1.5, 1.5),
    // beyond the ends of both segments.
    for (const Case& c : {Case{{0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
                          Case{{0, 0}, {2, 0}, {1, 0}, {3, 0}, true, {1.5f, 0}},
                          Case{{0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {0, 0}},
                          Case{{0, 0}, {1, 0}, {2, 0}, {3, 0}, false, {0, 0}},
                          Case{{0, 0}, {1, 1}, {3, 0}, {2, 1}, false, {0, 0}}}) {
        // A miss must write zeros here, which the starting nines make visible.
        Vector2 at{9, 9};
        EXPECT_EQ(engine::LineUtil::IntersectLineSegments2D(c.a0, c.a1, c.b0, c.b1, at), c.meet);
        EXPECT_NEAR(at.x, c.at.x, 1e-5f);
        EXPECT_NEAR(at.y, c.at.y, 1e-5f);
    }
}

TEST(PlaneRaycast, ARayDownHitsTheFloorAndOneAlongItOrAwayMisses) {
    Vector3 hit{9, 9, 9};
    // The first argument is the normal and the second a point on the plane, which gives the level
    // floor y = 2.
    engine::Plane y2 = engine::Plane::Through({0, 1, 0}, {0, 2, 0});
    EXPECT_TRUE(engine::PlaneRaycast({{0, 10, 0}, {0, -1, 0}}, y2, hit));
    ExpectNear(hit, {0, 2, 0});
    EXPECT_FALSE(engine::PlaneRaycast({{0, 10, 0}, {1, 0, 0}}, y2, hit));
    // A miss clears the earlier hit, so callers cannot rely on the old point staying in place.
    ExpectNear(hit, {0, 0, 0});
    // The ray starts above the floor and points up, so the plane lies behind it.
    EXPECT_FALSE(engine::PlaneRaycast({{0, 10, 0}, {0, 1, 0}}, y2, hit));
}

} // namespace
