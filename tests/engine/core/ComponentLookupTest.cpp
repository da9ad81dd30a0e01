/*
 * Checks component lookup by type on a small family of classes: asking for a class must also find
 * components derived from it, and a type the object lacks must give null. Found turns an answer
 * into a class name, so the first test can compare four objects with a table of expected names.
 * The other tests cover lists, searches through children, parents and the whole engine, the effect
 * of DestroyImmediate, and transforms, which are found as components too.
 */
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class Fighter : public engine::Component {
  public:
    int id = 0;
};
class Soldier : public Fighter {};
class Archer : public Soldier {};
class Banner : public engine::Component {};
// An interface that is not a component itself.
class Tappable {
  public:
    virtual ~Tappable() = default;
    virtual int Tap() = 0;
};
// Tappable is a second base unrelated to Component, so reaching it from a component pointer takes
// a cast across the hierarchy. Calling Tap through the result shows that the pointer really leads
// to the Drum.
class Drum : public Banner, public Tappable {
  public:
    int Tap() override { return 7; }
};

// What a lookup found, by name, so a table can say it.
template <class T> std::string Found(const engine::GameObject& go) {
    T* t = go.GetComponent<T>();
    if (!t) return "-";
    // The casts go from most to least derived. An Archer is also a Soldier and a Fighter, so
    // testing Fighter first would name each of them "Fighter".
    if (dynamic_cast<Archer*>(t)) return "Archer";
    if (dynamic_cast<Soldier*>(t)) return "Soldier";
    if (dynamic_cast<Fighter*>(t)) return "Fighter";
    if (dynamic_cast<Drum*>(t)) return "Drum";
    if (dynamic_cast<Banner*>(t)) return "Banner";
    return "?";
}

} // namespace

// Every lookup is asked twice, in two orders, so an answer remembered for one type is never
// given for another.
TEST(ComponentLookup, ExactAndBaseTypesAreFoundAndOthersAreNot) {
    for (int round = 0; round < 2; ++round) {
        engine::Engine e;
        auto& archer = e.CreateGameObject("archer");
        archer.AddComponent<Archer>();
        auto& soldier = e.CreateGameObject("soldier");
        soldier.AddComponent<Soldier>();
        auto& banner = e.CreateGameObject("banner");
        banner.AddComponent<Banner>();
        auto& drum = e.CreateGameObject("drum");
        drum.AddComponent<Drum>();
        std::vector<engine::GameObject*> order{&archer, &soldier, &banner, &drum};
        // In round 0 the first object asked for a Fighter has one; in round 1 it is the drum,
        // which has none. So a miss comes first as well as a hit.
        if (round == 1) order = {&drum, &banner, &soldier, &archer};

        for (int ask = 0; ask < 2; ++ask)
            for (auto* go : order) {
                const std::string& n = go->name();
                struct Case {
                    std::string fighter, soldier, archer, banner;
                };
                Case want = n == "archer"    ? Case{"Archer", "Archer", "Archer", "-"}
                            : n == "soldier" ? Case{"Soldier", "Soldier", "-", "-"}
                            : n == "banner"  ? Case{"-", "-", "-", "Banner"}
                                             : Case{"-", "-", "-", "Drum"};
                EXPECT_EQ(Found<Fighter>(*go), want.fighter) << n;
                EXPECT_EQ(Found<Soldier>(*go), want.soldier) << n;
                EXPECT_EQ(Found<Archer>(*go), want.archer) << n;
                EXPECT_EQ(Found<Banner>(*go), want.banner) << n;
                EXPECT_EQ(go->GetComponent<const Fighter>() != nullptr, want.fighter != "-") << n;
                EXPECT_EQ(go->GetComponent<Tappable>() != nullptr, n == "drum") << n;
            }
        // Asserted, not expected, because the next line dereferences the result.
        ASSERT_NE(drum.GetComponent<Tappable>(), nullptr);
        EXPECT_EQ(drum.GetComponent<Tappable>()->Tap(), 7);
    }
}

TEST(ComponentLookup, ListsAndSearchesKeepOrderAndSkipDestroyedComponents) {
    engine::Engine e;
    auto& root = e.CreateGameObject("root");
    auto& a = root.AddComponent<Soldier>();
    a.id = 1;
    // Sits between the two fighters, so the lists below have to step over a component of another
    // type.
    root.AddComponent<Banner>();
    auto& b = root.AddComponent<Archer>();
    b.id = 2;
    auto& child = e.CreateGameObject("child", &root.transform());
    auto& c = child.AddComponent<Fighter>();
    c.id = 3;

    auto ids = [](const auto& list) {
        std::vector<int> out;
        for (auto* f : list)
            out.push_back(f->id);
        return out;
    };
    EXPECT_EQ(ids(root.GetComponents<Fighter>()), (std::vector<int>{1, 2}));
    EXPECT_EQ(ids(root.GetComponentsInChildren<Fighter>()), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(e.FindObjectsOfType<Fighter>()), (std::vector<int>{1, 2, 3}));
    // The child holds only a plain Fighter, so the search must climb to the root to find an
    // Archer.
    EXPECT_EQ(child.GetComponentInParent<Archer>(), &b);

    e.DestroyImmediate(a);
    EXPECT_EQ(root.GetComponent<Fighter>(), &b);
    // Only b is left: a is gone, and c on the child is a Fighter but not a Soldier.
    EXPECT_EQ(ids(e.FindObjectsOfType<Soldier>()), (std::vector<int>{2}));
    EXPECT_EQ(e.FindObjectOfType<Archer>(), &b);
}

TEST(ComponentLookup, TransformsAreFoundByTheirOwnAndTheBaseType) {
    engine::Engine e;
    auto& plain = e.CreateGameObject("plain");
    auto& rect = e.CreateGameObjectWith<engine::RectTransform>("rect");
    for (int ask = 0; ask < 2; ++ask) {
        EXPECT_EQ(plain.GetComponent<engine::Transform>(), &plain.transform());
        EXPECT_EQ(plain.GetComponent<engine::RectTransform>(), nullptr);
        EXPECT_EQ(rect.GetComponent<engine::Transform>(), &rect.transform());
        EXPECT_EQ(rect.GetComponent<engine::RectTransform>(), &rect.transform());
        // Asked for the base of all components, the object answers with its transform.
        EXPECT_EQ(rect.GetComponent<engine::Component>(), &rect.transform());
    }
}
