// A move reaches a branch even when only part of it was read since the last move: a branch
// left stale is passed over, and whatever was read again must follow the next move.
#include "TransformChain.h"
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

using namespace transform_chain;

namespace {

// The text names the case, so a failure in the shared loop can be traced to its row in the table.
void ExpectFollows(const Transform& t, const char* what) {
    EXPECT_TRUE(SameBits(t.position(), ChainPosition(t))) << what << ": " << t.gameObject().name();
    EXPECT_TRUE(SameBits(t.rotation(), ChainRotation(t))) << what << ": " << t.gameObject().name();
    EXPECT_TRUE(SameBits(t.lossyScale(), ChainScale(t))) << what << ": " << t.gameObject().name();
}

} // namespace

// Each case reads some of a small tree, changes it, then checks that the node it names follows
// the change, in world values and in its move mark.
TEST(TransformStaleChildren, AReadNodeFollowsTheNextMoveWhateverItsSiblingsDid) {
    // The engine is declared first because the references below are bound to transforms it owns,
    // and each node needs its parent made before it. The uneven local values matter: a node lying
    // exactly on its parent would not shift when that parent turns or scales.
    struct Tree {
        engine::Engine e;
        Transform& root = e.CreateGameObject("root").transform();
        Transform& mid = e.CreateGameObject("mid", &root).transform();
        Transform& a = e.CreateGameObject("a", &mid).transform();
        Transform& b = e.CreateGameObject("b", &mid).transform();
        Transform& grand = e.CreateGameObject("grand", &a).transform();
        Transform& other = e.CreateGameObject("other").transform();
        Tree() {
            mid.set_localPosition({1, 2, 0});
            a.set_localEulerAngles({0, 0, 30});
            b.set_localScale({2, 1, 1});
            grand.set_localPosition({0.5f, 0.25f, 0});
            other.set_localPosition({-3, 7, 0});
            other.set_localEulerAngles({0, 0, -40});
        }
    };
    // Each row runs in three stages: bring the tree into a partly read state, make the move under
    // test, and name the node that must notice it.
    const struct {
        const char* what;
        std::function<void(Tree&)> before; // what was read or done since the last move
        std::function<void(Tree&)> move;
        // A function and not a reference, since each row gets its own tree and some watched nodes
        // are made only in the first stage.
        std::function<Transform&(Tree&)> watched;
    } cases[] = {
        {"a sibling read, then the parent moves",
         [](Tree& t) {
             t.mid.position();
             // This leaves the whole tree under the root out of date; the reads that follow bring
             // back b and grand one at a time.
             t.root.set_localPosition({5, 0, 0});
             t.b.position(); // b alone read again after the first move
             t.grand.moveMark();
         },
         [](Tree& t) {
             // Node a sits on mid's origin, so grand moves only through its own offset: about
             // (0.31, 0.47) from mid becomes (0.92, 1.40).
             t.mid.set_localScale({3, 3, 1});
         },
         [](Tree& t) -> Transform& { return t.grand; }},
        {"a move deep in the chain seen by the grandchild",
         [](Tree& t) {
             t.grand.position();
             // The change starts below mid, so mid's values stay good while those under a do not.
             t.a.set_localPosition({0, 1, 0}); // grand left stale under a fresh mid
             t.grand.moveMark();
         },
         [](Tree& t) {
             // Grand stands near (1.31, 3.47), and the quarter turn about the root takes it to
             // about (-3.47, 1.31).
             t.root.set_localEulerAngles({0, 0, 90});
         },
         [](Tree& t) -> Transform& { return t.grand; }},
        {"only the grandchild read, the root moves twice",
         [](Tree& t) {
             t.root.Translate({1, 0, 0});
             t.grand.moveMark();
         },
         [](Tree& t) {
             // Nothing is read between the two moves: the second meets a branch already out of
             // date, and grand must still end up shifted by (0, 1, 1).
             t.root.Translate({0, 1, 0});
             t.root.Translate({0, 0, 1});
         },
         [](Tree& t) -> Transform& { return t.grand; }},
        {"re-parented while stale, the new parent moves",
         [](Tree& t) {
             t.mid.set_localPosition({4, 0, 0});
             // Keeping the world placement needs a's world values, which have to be worked out
             // from mid's new position before the link to mid is cut.
             t.a.SetParent(&t.other, true);
             t.grand.moveMark();
         },
         [](Tree& t) {
             t.other.set_localScale({0.5f, 2, 1});
         },
         [](Tree& t) -> Transform& { return t.grand; }},
        {"re-parented while read, the old parent moves, then the new one",
         [](Tree& t) {
             t.grand.position();
             // Local values are kept, so grand jumps to a place near other; its earlier cached
             // values no longer hold even though no node's local values changed.
             t.a.SetParent(&t.other, false);
             t.grand.moveMark();
         },
         [](Tree& t) {
             // The old parent's move must leave grand alone. Only the second line counts, taking
             // other from (-3, 7, 0) to (0, -1, 0) and grand by (3, -8, 0).
             t.mid.set_localPosition({9, 9, 0});
             t.other.set_localPosition({0, -1, 0});
         },
         [](Tree& t) -> Transform& { return t.grand; }},
        {"a child added to a stale parent",
         [](Tree& t) {
             t.mid.set_localPosition({2, 2, 0});
             // The new node joins a parent whose own world values are out of date at that moment.
             auto& late = t.e.CreateGameObject("late", &t.b).transform();
             late.set_localPosition({1, 0, 0});
             late.moveMark();
         },
         [](Tree& t) {
             // With b's scale of 2 the late node is 2 from mid, so the turn carries it from (4, 2,
             // 0) to about (3.93, 2.52, 0).
             t.mid.set_localEulerAngles({0, 0, 15});
         },
         [](Tree& t) -> Transform& { return *t.b.Find("late"); }},
        {"a fresh sibling destroyed",
         [](Tree& t) {
             t.grand.position();
             t.b.position();
             // Takes b out of mid's children at once, so the next move must still find a among
             // those left.
             t.e.DestroyImmediate(t.b.gameObject());
             t.a.moveMark();
         },
         [](Tree& t) {
             t.mid.set_localPosition({0, 0, 2});
         },
         [](Tree& t) -> Transform& { return t.a; }},
        {"a child removed while stale, then one added in its place",
         [](Tree& t) {
             t.mid.set_localPosition({2, 0, 0});
             // The removed child was out of date when it went; nothing noted for it may carry over
             // to the child that follows.
             t.e.DestroyImmediate(t.a.gameObject());
             auto& fresh = t.e.CreateGameObject("fresh", &t.mid).transform();
             fresh.moveMark();
         },
         [](Tree& t) {
             // The fresh node lies on mid at (2, 0, 0), and the turn takes it to about (1.41,
             // 1.41, 0).
             t.root.set_localEulerAngles({0, 0, 45});
         },
         [](Tree& t) -> Transform& { return *t.mid.Find("fresh"); }},
    };
    for (const auto& c : cases) {
        // A new tree for each row, so no row depends on what an earlier one read or moved.
        Tree t;
        c.before(t);
        Transform& watched = c.watched(t);
        // Mark and position are taken after the first stage and before the move, so the watched
        // node goes into the move freshly read.
        const unsigned long long mark = watched.moveMark();
        const Vector3 was = watched.position();
        c.move(t);
        EXPECT_NE(watched.moveMark(), mark) << c.what;
        // Guards the row itself: if the move did not shift the node, agreeing with the chain would
        // prove little.
        EXPECT_FALSE(SameBits(watched.position(), was)) << c.what;
        ExpectFollows(watched, c.what);
    }
}

// Random trees and edits where, after each edit, only a few nodes are read: most branches stay
// stale for a while and some nodes under them are read again. Every read matches the plain
// chain, and an unchanged mark means unchanged world values.
TEST(TransformStaleChildren, PartlyReadRandomTreesMatchThePlainChain) {
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        Dice dice(seed);
        engine::Engine e;
        // What was last read from a node, kept to be compared with its mark at the next read.
        struct Seen {
            Transform* t;
            unsigned long long mark;
            Vector3 position;
        };
        std::vector<Seen> nodes;
        for (Transform* t : RandomTrees(e, dice, 30, [&](Transform& t) {
                 t.set_localPosition(dice.Vec(-5, 5));
                 t.set_localEulerAngles(dice.Vec(-180, 180));
             }))
            nodes.push_back({t, t->moveMark(), t->position()});
        for (int edit = 0; edit < 400; ++edit) {
            Transform& t = *nodes[dice.Pick(nodes.size())].t;
            switch (dice.Pick(4)) {
            case 0:
                t.set_localPosition(dice.Vec(-5, 5));
                break;
            case 1:
                t.set_localScale(dice.Vec(0.5f, 2));
                break;
            case 2:
                t.set_position(dice.Vec(-5, 5));
                break;
            default: {
                Transform* parent = dice.Pick(4) == 0 ? nullptr : nodes[dice.Pick(nodes.size())].t;
                // A node must not be put under itself or under its own descendant, as the parent
                // chain would then have no end; such picks skip the edit.
                if (!parent || (parent != &t && !parent->IsChildOf(t)))
                    t.SetParent(parent, dice.Pick(2) == 0);
                break;
            }
            }
            // At most three of the thirty nodes are read after an edit, which leaves the others
            // out of date over several edits.
            for (int k = 0; k < 3; ++k) {
                Seen& s = nodes[dice.Pick(nodes.size())];
                const unsigned long long mark = s.t->moveMark();
                // The rule runs one way: an equal mark promises an unmoved node, while a changed
                // mark may still go with the same position.
                if (mark == s.mark) {
                    // Uses the chain and not the cache, so a mark that failed to change is caught
                    // even if the cached position is wrong in the same way.
                    ASSERT_TRUE(SameBits(ChainPosition(*s.t), s.position))
                        << "seed " << seed << " edit " << edit << " " << s.t->gameObject().name();
                }
                ASSERT_TRUE(SameBits(s.t->position(), ChainPosition(*s.t)))
                    << "seed " << seed << " edit " << edit << " " << s.t->gameObject().name();
                s.mark = mark;
                s.position = s.t->position();
            }
        }
    }
}
