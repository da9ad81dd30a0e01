/*
 * Checks that a transform's cached world position, rotation and scale stay equal to values worked
 * out afresh from local values up the parent chain. Small trees with hand-worked numbers show that
 * moves, turns, scaling and re-parenting reach nodes that were already read. Deep and random trees
 * then compare the cache with the recursive chain bit for bit. Reading before a change matters
 * throughout, since only a value that was read can be left out of date.
 */
#include "TransformChain.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

using namespace transform_chain;

namespace {

// The comparison is by bits, so the cached path must do its arithmetic in the same order as the
// chain; even 0 and -0 count as different.
void ExpectMatchesChain(const Transform& t) {
    EXPECT_TRUE(SameBits(t.position(), ChainPosition(t))) << t.gameObject().name();
    EXPECT_TRUE(SameBits(t.rotation(), ChainRotation(t))) << t.gameObject().name();
    EXPECT_TRUE(SameBits(t.lossyScale(), ChainScale(t))) << t.gameObject().name();
    // A picture's four corners, mapped together as drawing maps them.
    const Vector3 local[4] = {{-0.5f, -0.25f, 0}, {-0.5f, 1.75f, 0}, {0.7f, 1.75f, -0.1f}, {0.7f, -0.25f, 3}};
    // TransformPoints overwrites its input, so the local corners are kept apart for the chain to
    // map.
    Vector3 corners[4] = {local[0], local[1], local[2], local[3]};
    t.TransformPoints(corners);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(SameBits(corners[i], ChainPoint(t, local[i])))
            << t.gameObject().name() << " corner " << i;
}

// Hand-worked values need a tolerance, as turns through sines and cosines seldom land on whole
// numbers.
void ExpectNear(Vector3 got, Vector3 want) {
    EXPECT_NEAR(got.x, want.x, 1e-4f);
    EXPECT_NEAR(got.y, want.y, 1e-4f);
    EXPECT_NEAR(got.z, want.z, 1e-4f);
}

} // namespace

TEST(TransformCache, AChildFollowsEveryChangeOfItsParentChain) {
    engine::Engine e;
    auto& root = e.CreateGameObject("root").transform();
    auto& mid = e.CreateGameObject("mid", &root).transform();
    auto& leaf = e.CreateGameObject("leaf", &mid).transform();
    leaf.set_localPosition({1, 0, 0});
    ExpectNear(leaf.position(), {1, 0, 0});

    // Each change below comes after the leaf's world values were read (and cached).
    root.set_localPosition({10, 0, 0});
    ExpectNear(leaf.position(), {11, 0, 0});
    mid.set_localScale({2, 2, 2});
    // The parent's scale stretches the child's offset: 10 + 2 * 1 = 12.
    ExpectNear(leaf.position(), {12, 0, 0});
    ExpectNear(leaf.lossyScale(), {2, 2, 2});
    root.set_localEulerAngles({0, 0, 90});
    // The quarter turn sends the offset (2, 0, 0) to (0, 2, 0), which is added to the root's x of
    // 10.
    ExpectNear(leaf.position(), {10, 2, 0});
    ExpectNear(leaf.eulerAngles(), {0, 0, 90});
    mid.Rotate({0, 0, 90});
    // The two quarter turns add up to a half turn, so the offset is (-2, 0, 0) and x is 10 - 2 =
    // 8.
    ExpectNear(leaf.position(), {8, 0, 0});
    root.Translate({0, 5, 0});
    // The root moves along world axes; along its own turned axes the leaf would have ended at (3,
    // 0, 0).
    ExpectNear(leaf.position(), {8, 5, 0});
    ExpectMatchesChain(leaf);
}

TEST(TransformCache, ReparentingMovesTheBranchOrKeepsItsWorldPlacement) {
    engine::Engine e;
    auto& a = e.CreateGameObject("a").transform();
    auto& b = e.CreateGameObject("b").transform();
    auto& child = e.CreateGameObject("child", &a).transform();
    auto& grandchild = e.CreateGameObject("grandchild", &child).transform();
    a.set_localPosition({1, 0, 0});
    b.set_localPosition({0, 100, 0});
    grandchild.set_localPosition({0, 0, 3});
    ExpectNear(grandchild.position(), {1, 0, 3});

    // With false the local values stay, so the branch jumps to b: (0, 100, 0) plus the
    // grandchild's (0, 0, 3).
    child.SetParent(&b, false);
    ExpectNear(grandchild.position(), {0, 100, 3});
    ExpectMatchesChain(grandchild);

    // With true the world placement stays, so the child's local position under a becomes (-1, 100,
    // 0).
    child.SetParent(&a, true);
    ExpectNear(grandchild.position(), {0, 100, 3});
    a.set_localPosition({2, 0, 0});
    ExpectNear(grandchild.position(), {1, 100, 3});

    // That local position is kept and now counts as a world position, which puts the grandchild at
    // x = -1.
    child.SetParent(nullptr, false);
    ExpectNear(grandchild.position(), {-1, 100, 3});
    ExpectMatchesChain(grandchild);
}

TEST(TransformCache, SettingWorldValuesUnderARotatedScaledParent) {
    engine::Engine e;
    auto& parent = e.CreateGameObject("parent").transform();
    auto& child = e.CreateGameObject("child", &parent).transform();
    auto& grandchild = e.CreateGameObject("grandchild", &child).transform();
    parent.set_localPosition({5, 5, 0});
    parent.set_localEulerAngles({0, 0, 30});
    // Uneven scale under a turn means the setters below must undo both, in the right order, to
    // find local values.
    parent.set_localScale({2, 3, 1});
    grandchild.set_localPosition({1, 1, 0});
    (void)grandchild.position();

    child.set_position({-4, 7, 0});
    ExpectNear(child.position(), {-4, 7, 0});
    // The parent already turns by 30 degrees, so the child's local turn becomes 90.
    child.set_rotation(Quaternion::Euler(0, 0, 120));
    ExpectNear(child.eulerAngles(), {0, 0, 120});
    ExpectMatchesChain(child);
    ExpectMatchesChain(grandchild);
}

TEST(TransformCache, ADeepChainMatchesTheChainAtEveryDepth) {
    engine::Engine e;
    std::vector<Transform*> chain{&e.CreateGameObject("n0").transform()};
    for (int i = 1; i < 64; ++i) {
        auto& t = e.CreateGameObject("n" + std::to_string(i), chain.back()).transform();
        t.set_localPosition({0.5f, 0.25f * static_cast<float>(i), 0});
        t.set_localEulerAngles({0, 0, 7.0f * static_cast<float>(i)});
        t.set_localScale({1.01f, 0.99f, 1});
        chain.push_back(&t);
    }
    for (auto* t : chain)
        ExpectMatchesChain(*t);
    // A change near the top reaches the bottom.
    chain[1]->set_localPosition({3, 0, 0});
    // Only the last node is read here, so the change has to reach it through 62 levels in between
    // that were not read since.
    ExpectMatchesChain(*chain.back());
    chain[2]->set_localEulerAngles({0, 0, 45});
    for (auto* t : chain)
        ExpectMatchesChain(*t);
}

// Random trees under random edits, every world value read after every edit: cached and plain
// chain agree bit for bit.
TEST(TransformCache, CachedValuesEqualThePlainChainOverRandomTrees) {
    // Fixed seeds make every run repeat the same trees and edits, so a failure can be reproduced.
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Dice dice(seed);

        engine::Engine e;
        std::vector<Transform*> nodes = RandomTrees(e, dice, 40, [&](Transform& t) {
            t.set_localPosition(dice.Vec(-50, 50));
            t.set_localEulerAngles(dice.Vec(-180, 180));
            // Scales stay at 0.5 or more, because setting a world position has to divide by the
            // parents' scale.
            t.set_localScale(dice.Vec(0.5f, 2));
        });
        for (int edit = 0; edit < 300; ++edit) {
            Transform& t = *nodes[dice.Pick(nodes.size())];
            switch (dice.Pick(7)) {
            case 0:
                t.set_localPosition(dice.Vec(-50, 50));
                break;
            case 1:
                t.set_localEulerAngles(dice.Vec(-180, 180));
                break;
            case 2:
                t.set_localScale(dice.Vec(0.5f, 2));
                break;
            case 3:
                t.set_position(dice.Vec(-50, 50));
                break;
            case 4:
                t.set_rotation(Quaternion::Euler(dice.Vec(-180, 180)));
                break;
            case 5:
                t.Translate(dice.Vec(-1, 1));
                break;
            default: {
                // One time in five the node becomes a root. Otherwise the pick may be the node
                // itself or one below it, so the chain's recursion ends only if SetParent keeps
                // the tree free of loops.
                Transform* parent = dice.Pick(5) == 0 ? nullptr : nodes[dice.Pick(nodes.size())];
                t.SetParent(parent, dice.Pick(2) == 0);
                break;
            }
            }
            // Read in a random order, so some reads find a stale parent and some a fresh one.
            for (size_t k = 0; k < nodes.size(); ++k)
                ExpectMatchesChain(*nodes[dice.Pick(nodes.size())]);
            // The expectations do not stop the test, so it ends after the first edit that fails
            // instead of reporting the same fault hundreds of times.
            if (::testing::Test::HasFailure()) return;
        }
        // The random picks above can repeat some nodes and miss others; this pass reads each one.
        for (auto* t : nodes)
            ExpectMatchesChain(*t);
    }
}
