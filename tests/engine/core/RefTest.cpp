/*
 * Checks that a Ref stops pointing at its object once the engine destroys it, and that lookups by
 * type, name and hierarchy skip what is inactive or gone. Each test builds its own Engine, fills
 * it with objects, destroys some of them and then reads the references or search results.
 * Destruction comes in two forms: DestroyImmediate acts within the call, while Destroy leaves the
 * target alive until a later Step. Tests that cover both forms loop over a bool and share the
 * closing checks.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
struct Marker : Component {
    int id = 0;
};
struct Other : Component {};

// A small tree: root with a marker, a child with a marker, a grandchild with another.
struct Tree {
    // The engine owns what these point to. They dangle once the root is destroyed, so a test that
    // needs to look afterwards must take a Ref beforehand.
    GameObject* root;
    GameObject* child;
    GameObject* grandchild;
    Marker* rootMarker;
    Marker* childMarker;
    Other* grandOther;
    explicit Tree(Engine& e) {
        root = &e.CreateGameObject("root");
        child = &e.CreateGameObject("child", &root->transform());
        grandchild = &e.CreateGameObject("grandchild", &child->transform());
        rootMarker = &root->AddComponent<Marker>();
        childMarker = &child->AddComponent<Marker>();
        grandOther = &grandchild->AddComponent<Other>();
    }
};
} // namespace

TEST(Ref, EveryReferenceIntoADestroyedTreeReadsGone) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Engine e;
        Tree t(e);
        Ref<GameObject> root(t.root), child(t.child), grand(t.grandchild);
        Ref<Marker> rootMarker(t.rootMarker), childMarker(t.childMarker);
        Ref<Other> other(t.grandOther);
        Ref<Transform> childTransform(&t.child->transform());
        // Built from another Ref rather than from the object, so this also covers the conversion
        // from a derived to a base reference.
        Ref<Component> asBase(rootMarker);

        if (immediate) {
            e.DestroyImmediate(*t.root);
        } else {
            e.Destroy(*t.root);
            EXPECT_TRUE(root && child && rootMarker && other) << "deferred: still alive this frame";
            EXPECT_TRUE(t.root->IsDestroyPending());
            e.Step();
        }
        EXPECT_FALSE(root);
        EXPECT_FALSE(child);
        EXPECT_FALSE(grand);
        EXPECT_FALSE(rootMarker);
        EXPECT_FALSE(childMarker);
        EXPECT_FALSE(other);
        EXPECT_FALSE(childTransform);
        EXPECT_FALSE(asBase);
        EXPECT_EQ(root.get(), nullptr);
        EXPECT_TRUE(root == nullptr);
        // Only the root was destroyed by name; a count of zero shows that child and grandchild
        // went with it.
        EXPECT_EQ(e.objectCount(), 0u);
    }
}

TEST(Ref, DestroyingAComponentLeavesItsObjectAndSiblings) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        Engine e;
        auto& go = e.CreateGameObject("a");
        auto& m = go.AddComponent<Marker>();
        auto& o = go.AddComponent<Other>();
        Ref<Marker> rm(m);
        Ref<Other> ro(o);
        if (immediate) {
            e.DestroyImmediate(m);
        } else {
            e.Destroy(m);
            EXPECT_TRUE(rm);
            e.Step();
        }
        EXPECT_FALSE(rm);
        EXPECT_TRUE(ro);
        EXPECT_EQ(go.GetComponent<Marker>(), nullptr);
        // The object itself was not destroyed, so go and o are still valid here, while m now
        // dangles and must not be read.
        EXPECT_EQ(go.GetComponent<Other>(), &o);
    }
}

// The clock advances 1/30 s per frame, so a delay of 0.5 s set at frame 4 covers 15 frames and
// ends at frame 19. A zero delay still waits for the next frame: set at frame 3, the object goes
// in frame 4.
TEST(Ref, DelayedDestroyHappensOnTheFrameTheDelayRunsOut) {
    struct Case {
        int startFrame;
        float delay;
        int goneAtFrame;
    };
    for (Case c :
         {Case{0, 0.5f, 15}, Case{4, 0.5f, 19}, Case{1, 0.1f, 4}, Case{10, 1.3f, 49}, Case{3, 0.0f, 4}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.startFrame << " delay " << c.delay);
        Engine e;
        e.RunFrames(c.startFrame);
        auto& go = e.CreateGameObject("a");
        Ref<GameObject> r(go);
        e.Destroy(go, c.delay);
        // Stops one frame short of the expected end, for example 19 - 4 - 1 = 14 frames, so that
        // the single Step below is the one that must remove the object.
        e.RunFrames(c.goneAtFrame - c.startFrame - 1);
        EXPECT_TRUE(r);
        e.Step();
        EXPECT_FALSE(r);
    }
}

TEST(Ref, DestroyingATransformAloneIsRefused) {
    Engine e;
    auto& go = e.CreateGameObject("a");
    // Has to exist before the Destroy call, or the error would not be counted.
    LogCapture log;
    e.Destroy(go.transform());
    // A step is needed to tell a refusal from a destruction that is merely deferred.
    e.Step();
    EXPECT_TRUE(Ref<GameObject>(go));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST(Ref, EqualityAndCastFollowTheLivingObject) {
    Engine e;
    auto& go = e.CreateGameObject("a");
    auto& m = go.AddComponent<Marker>();
    Ref<Component> base(&m);
    Ref<Marker> exact(m);
    EXPECT_TRUE(base == exact);
    EXPECT_EQ(base.As<Marker>().get(), &m);
    // A cast to a type the object does not have gives an empty reference instead of failing.
    EXPECT_FALSE(base.As<Other>());
    e.DestroyImmediate(go);
    EXPECT_TRUE(base == Ref<Marker>()) << "two gone references compare equal";
    EXPECT_FALSE(base.As<Marker>());
}

TEST(Find, ByTypeSkipsInactiveObjectsUnlessAsked) {
    Engine e;
    Tree t(e);
    auto& loose = e.CreateGameObject("loose");
    auto& looseMarker = loose.AddComponent<Marker>();
    t.child->SetActive(false); // hides child and grandchild

    auto active = e.FindObjectsOfType<Marker>();
    // Comparing whole vectors also pins the order of the results, here the order in which the
    // objects were created.
    EXPECT_EQ(active, (std::vector<Marker*>{t.rootMarker, &looseMarker}));
    auto all = e.FindObjectsOfType<Marker>(true);
    EXPECT_EQ(all, (std::vector<Marker*>{t.rootMarker, t.childMarker, &looseMarker}));
    EXPECT_EQ(e.FindObjectOfType<Other>(), nullptr);
    EXPECT_EQ(e.FindObjectOfType<Other>(true), t.grandOther);
    // Base-class lookups find subclasses; transforms count as components.
    EXPECT_EQ(e.FindObjectsOfType<Transform>().size(), 2u);

    EXPECT_EQ(t.root->GetComponentInChildren<Other>(), nullptr);
    EXPECT_EQ(t.root->GetComponentInChildren<Other>(true), t.grandOther);
    EXPECT_EQ(t.root->GetComponentsInChildren<Marker>(true).size(), 2u);
    // The grandchild has no Marker, so the search climbs to its parent. It finds the marker there
    // although that object is inactive.
    EXPECT_EQ(t.grandchild->GetComponentInParent<Marker>(), t.childMarker);

    EXPECT_EQ(e.Find("loose"), &loose);
    EXPECT_EQ(e.Find("child"), nullptr);
}

TEST(Find, DestroyedComponentsAndObjectsAreNotFound) {
    Engine e;
    Tree t(e);
    e.DestroyImmediate(*t.childMarker);
    EXPECT_EQ(e.FindObjectsOfType<Marker>(true), (std::vector<Marker*>{t.rootMarker}));
    e.DestroyImmediate(*t.root);
    // Transforms are components too, so an empty result shows that none of the tree's three is
    // left behind.
    EXPECT_TRUE(e.FindObjectsOfType<Component>(true).empty());
    EXPECT_EQ(e.Find("root"), nullptr);
}
