/*
 * Checks small helpers for lists, transforms, aiming, ray casts and vectors, mostly by comparing
 * results with values worked out by hand. The tests share no state: those that need a scene or a
 * random source build their own with a fixed seed. The edge cases matter as much as the plain
 * ones, since the helpers answer a missing child, an unreachable target, a parallel ray or a
 * near-zero distance with a defined result.
 */
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/math/VectorExtensions.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/ListExtension.h"
#include "game/foundation/RayCastUtil.h"
#include "game/foundation/TransformExtensions.h"

#include <gtest/gtest.h>

namespace {

using engine::Vector3;

TEST(ListExtension, ShuffleDrawsOneIndexPerPlaceFromTheSeededSource) {
    std::vector<int> list{1, 2, 3, 4, 5, 6};
    engine::Random random(42), replay(42);
    ListExtension::Shuffle(list, random);
    // The same draws, by hand.
    std::vector<int> expected{1, 2, 3, 4, 5, 6};
    // For each place i but the last, one index from i to 5 is drawn and the two elements are
    // swapped: five draws for six elements. The upper bound 6 must be exclusive, as it would index
    // past the end. Changing the order or number of draws changes the result for a given seed.
    for (int i = 0; i + 1 < 6; ++i)
        std::swap(expected[static_cast<size_t>(i)], expected[static_cast<size_t>(replay.Range(i, 6))]);
    EXPECT_EQ(list, expected);
    // Equal next numbers mean that both generators advanced equally far.
    EXPECT_EQ(random.NextUInt(), replay.NextUInt()) << "no extra draw";

    std::vector<int> one{7}, none;
    engine::Random quiet(1), untouched(1);
    ListExtension::Shuffle(one, quiet);
    ListExtension::Shuffle(none, quiet);
    EXPECT_EQ(one, std::vector<int>{7});
    EXPECT_EQ(quiet.NextUInt(), untouched.NextUInt()) << "nothing drawn";
}

TEST(TransformExtensions, ChildrenComeInOrderAndDescendantsAfterThem) {
    engine::Engine e(nullptr, 1);
    auto& root = e.CreateGameObject("Root");
    auto& a = e.CreateGameObject("A", &root.transform());
    auto& b = e.CreateGameObject("B", &root.transform());
    auto& a1 = e.CreateGameObject("A1", &a.transform());
    a1.set_tag("Marked");
    b.set_tag("Marked");
    using List = std::vector<engine::Transform*>;
    // Without the second argument only direct children are returned. With it, a whole level comes
    // before the next one, so B precedes A1 although A1 belongs to the earlier child A; the tag
    // search keeps that order too.
    EXPECT_EQ(TransformExtensions::GetAllChildren(root.transform()), (List{&a.transform(), &b.transform()}));
    EXPECT_EQ(TransformExtensions::GetAllChildren(root.transform(), true),
              (List{&a.transform(), &b.transform(), &a1.transform()}));
    EXPECT_EQ(TransformExtensions::GetChildrenWithTag(root.transform(), "Marked"),
              (List{&b.transform(), &a1.transform()}));
    EXPECT_EQ(TransformExtensions::FindRecursive(root.transform(), "A1"), &a1.transform());
    EXPECT_EQ(TransformExtensions::FindRecursive(root.transform(), "C"), nullptr);
}

struct Marker : engine::Component {};

TEST(SceneObjectExtension, GetOrAddComponentAttachesOnlyOnce) {
    engine::Engine e(nullptr, 1);
    auto& go = e.CreateGameObject("Thing");
    Marker& first = SceneObjectExtension::GetOrAddComponent<Marker>(go);
    EXPECT_EQ(&SceneObjectExtension::GetOrAddComponent<Marker>(go), &first);
    EXPECT_EQ(go.GetComponents<Marker>().size(), 1u);
    // Mixes a Marker with a Transform so that the filter has something to leave out.
    std::vector<engine::Component*> all{&first, &go.transform()};
    EXPECT_EQ(ListExtension::GetElementsOfType<Marker>(all), std::vector<Marker*>{&first});
}

TEST(InterceptPrediction, AShotLeadsAMovingTargetAndAnUncatchableOneIsAimedAtDirectly) {
    // A target 10 to the right running up at 3 from a shot of speed 5 is met after 2.5 s.
    Vector3 at = EngineHelper::PredictInterceptPosition({0, 0, 0}, {10, 0, 0}, {0, 3, 0}, 5);
    EXPECT_NEAR(at.x, 10, 1e-4f);
    EXPECT_NEAR(at.y, 7.5f, 1e-3f);
    // Running away faster than the shot: out of reach.
    Vector3 away = EngineHelper::PredictInterceptPosition({0, 0, 0}, {10, 0, 0}, {10, 0, 0}, 5);
    EXPECT_EQ(away, (Vector3{10, 0, 0}));
    // As fast as the shot: no solution either.
    EXPECT_EQ(EngineHelper::PredictInterceptPosition({0, 0, 0}, {10, 0, 0}, {0, 5, 0}, 5),
              (Vector3{10, 0, 0}));
}

TEST(InterceptPrediction, ALobbedShotLeadsByItsFlightTime) {
    // Up 5 and down 5 at g = 10: one second each way.
    Vector3 at = EngineHelper::PredictArcInterceptPosition({0, 0, 0}, {10, 0, 0}, {1, 0, 0}, 5, -10);
    EXPECT_NEAR(at.x, 12, 1e-4f);
    // At a speed of 0.001 the lead would be 0.002, but so slow a target is treated as still and
    // its own position is returned.
    EXPECT_EQ(EngineHelper::PredictArcInterceptPosition({0, 0, 0}, {10, 0, 0}, {0.001f, 0, 0}, 5, -10),
              (Vector3{10, 0, 0}))
        << "a target standing still";
}

} // namespace

namespace {

TEST(RayCastUtil, TheHorizontalPlaneAtAHeightIsHitFromAboveAndMissedAlongIt) {
    Vector3 hit{9, 9, 9};
    EXPECT_TRUE(RayCastUtil::YPlaneRaycast({{0, 10, 0}, {0, -1, 0}}, 2, hit));
    EXPECT_EQ(hit, (Vector3{0, 2, 0}));
    // A ray parallel to the plane misses, and hit is set to zero, so the caller does not keep the
    // earlier point.
    EXPECT_FALSE(RayCastUtil::YPlaneRaycast({{0, 10, 0}, {0, 0, 1}}, 2, hit));
    EXPECT_EQ(hit, (Vector3{0, 0, 0}));
    // The plane here is z = 0: starting at z = -10 and moving along z, the ray keeps x and y at 1.
    EXPECT_TRUE(RayCastUtil::ZPlaneRaycast({{1, 1, -10}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit, (Vector3{1, 1, 0}));
    EXPECT_EQ(RayCastUtil::mouseDelta(), (engine::Vector2{0, 0})) << "no instance, no movement";
}

} // namespace

namespace {

TEST(VectorExtensions, ComponentsPairUpAndDirectionsAreUnitOrZero) {
    using namespace engine;
    EXPECT_EQ(VectorExtensions::ToXZ({1, 2, 3}), (Vector2{1, 3}));
    EXPECT_EQ(VectorExtensions::ToYZ({1, 2, 3}), (Vector2{2, 3}));
    // The second argument becomes the middle component, y, while the pair fills x and z.
    EXPECT_EQ(VectorExtensions::ToX_Y({1, 3}, 2), (Vector3{1, 2, 3}));
    // Angles are in degrees from the positive x axis, growing towards positive y.
    EXPECT_FLOAT_EQ(UtilityExtensions::ToEulerAngle({0, 1}), 90);
    EXPECT_FLOAT_EQ(UtilityExtensions::ToEulerAngle({-1, 0}), 180);
    EXPECT_EQ(UtilityExtensions::DirectionTo({1, 1, 1}, {1, 1, 4}), (Vector3{0, 0, 1}));
    // The points lie about a millionth apart. That is too short to give a reliable direction, so
    // the result is zero and callers must not count on unit length.
    EXPECT_EQ(UtilityExtensions::DirectionTo({1, 1, 1}, {1, 1, 1.000001f}), (Vector3{0, 0, 0}));
}

} // namespace
