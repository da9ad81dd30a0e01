// A transform's move mark: the drawing keeps a sprite's corners while it stays the same, so it
// must change whenever the world placement changed, whoever read the transform in between.
#include "TransformChain.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <vector>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

using namespace transform_chain;

TEST(MoveMark, ChangesWithEveryChangeUpTheChainAndOnlyThen) {
    engine::Engine e;
    auto& root = e.CreateGameObject("root").transform();
    auto& mid = e.CreateGameObject("mid", &root).transform();
    auto& leaf = e.CreateGameObject("leaf", &mid).transform();
    auto& other = e.CreateGameObject("other").transform();
    const struct {
        const char* what;
        std::function<void()> change;
    } moves[] = {
        {"own position",
         [&] {
             leaf.set_localPosition({1, 0, 0});
         }},
        {"parent's scale",
         [&] {
             mid.set_localScale({2, 2, 2});
         }},
        {"root's rotation",
         [&] {
             root.set_localEulerAngles({0, 0, 30});
         }},
        {"root moved in world terms",
         [&] {
             root.set_position({0, 4, 0});
         }},
        {"new parent", [&] { mid.SetParent(&other, true); }},
        {"new parent's move",
         [&] {
             other.Translate({1, 1, 0});
         }},
        {"taken off its parent", [&] { leaf.SetParent(nullptr, false); }},
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.what);
        const unsigned long long before = leaf.moveMark();
        EXPECT_EQ(leaf.moveMark(), before) << "reading alone moves nothing";
        leaf.position(); // world values read in between change nothing either
        EXPECT_EQ(leaf.moveMark(), before);
        m.change();
        EXPECT_NE(leaf.moveMark(), before);
    }
    // Two changes with no read between still count against the earlier read.
    auto& top = e.CreateGameObject("top").transform();
    auto& below = e.CreateGameObject("below", &top).transform();
    const unsigned long long before = below.moveMark();
    top.set_localPosition({5, 0, 0});
    top.set_localPosition({6, 0, 0});
    EXPECT_NE(below.moveMark(), before);
    // A sibling's move is not ours.
    auto& sibling = e.CreateGameObject("sibling", &top).transform();
    const unsigned long long still = below.moveMark();
    sibling.Translate({0, 0, 1});
    EXPECT_EQ(below.moveMark(), still);
}

// Random trees and edits, with world values read at random by others: whenever a node's mark
// is what it was when its corners were last taken, the corners are still exactly those.
TEST(MoveMark, AnUnchangedMarkMeansUnchangedCornersOverRandomTrees) {
    const Vector3 local[4] = {{-0.5f, -0.25f, 0}, {-0.5f, 1.75f, 0}, {0.7f, 1.75f, 0}, {0.7f, -0.25f, 0}};
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        Dice dice(seed);
        engine::Engine e;
        struct Seen {
            Transform* t;
            unsigned long long mark;
            Vector3 corners[4];
        };
        std::vector<Seen> nodes;
        auto take = [&](Seen& s) {
            s.mark = s.t->moveMark();
            for (int i = 0; i < 4; ++i)
                s.corners[i] = ChainPoint(*s.t, local[i]);
        };
        for (Transform* t :
             RandomTrees(e, dice, 30, [&](Transform& t) { t.set_localPosition(dice.Vec(-5, 5)); }))
            nodes.push_back({t, 0, {}});
        for (auto& s : nodes)
            take(s);
        for (int edit = 0; edit < 400; ++edit) {
            Transform& t = *nodes[dice.Pick(nodes.size())].t;
            switch (dice.Pick(5)) {
            case 0:
                t.set_localPosition(dice.Vec(-5, 5));
                break;
            case 1:
                t.set_localRotation(Quaternion::Euler(dice.Vec(-180, 180)));
                break;
            case 2:
                t.set_localScale(dice.Vec(0.5f, 2));
                break;
            case 3:
                // Someone else reads world values, which refreshes the cached chain.
                t.position();
                t.rotation();
                break;
            default: {
                Transform* parent = dice.Pick(4) == 0 ? nullptr : nodes[dice.Pick(nodes.size())].t;
                if (!parent || (parent != &t && !parent->IsChildOf(t)))
                    t.SetParent(parent, dice.Pick(2) == 0);
                break;
            }
            }
            for (auto& s : nodes) {
                if (s.t->moveMark() != s.mark) {
                    if (dice.Pick(2) == 0) take(s); // the drawer looks again at some, not all
                    continue;
                }
                for (int i = 0; i < 4; ++i)
                    ASSERT_TRUE(SameBits(s.corners[i], ChainPoint(*s.t, local[i])))
                        << "seed " << seed << " edit " << edit << " " << s.t->gameObject().name();
            }
        }
    }
}
