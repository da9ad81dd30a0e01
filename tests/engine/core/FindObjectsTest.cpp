// Type lookups across the whole world read lists kept as components come and go; they must
// answer exactly as a walk over every object does, in the same order.
#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

class Mark : public engine::Component {};
// Derived from Mark, so one BigMark must turn up in searches for both types.
class BigMark : public Mark {};
class Other : public engine::Component {};

// What a walk over every object finds, in its order.
template <class T> std::vector<T*> Walked(const engine::Engine& e, bool includeInactive) {
    std::vector<T*> out;
    // AllObjects gives the object order and applies the inactive filter, and GetComponents gives
    // the order within one object. The engine-wide search under test is not called here, so the
    // result can serve as the reference.
    for (engine::GameObject* go : e.AllObjects(includeInactive))
        for (T* t : go->GetComponents<T>())
            out.push_back(t);
    return out;
}

// Compares both searches with the walk, without and with inactive objects. The list must match
// pointer for pointer and in order; the single search must return the walk's first entry, or null
// when the walk finds nothing.
template <class T> void ExpectAsWalked(const engine::Engine& e, const std::string& when) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> walked = Walked<T>(e, inactive);
        EXPECT_EQ(e.FindObjectsOfType<T>(inactive), walked) << when << (inactive ? ", inactive too" : "");
        EXPECT_EQ(e.FindObjectOfType<T>(inactive), walked.empty() ? nullptr : walked.front()) << when;
    }
}

} // namespace

TEST(FindObjects, AnswersAsAWalkOverEveryObjectWhateverComesAndGoes) {
    // Fixed seeds make a run repeatable, and the failure message carries the seed and step needed
    // to find the place again.
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        std::mt19937 rng(seed);
        // Draws from 0 to n - 1: pick(2) is a coin toss and pick(9) chooses among the cases below.
        // n must not be 0, as n - 1 would wrap around to the largest size_t.
        auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
        engine::Engine e;
        // Held as Refs because objects are destroyed during the run: get() gives null for one that
        // is gone, and live() leaves it out.
        std::vector<engine::Ref<engine::GameObject>> objects;
        auto live = [&]() {
            std::vector<engine::GameObject*> out;
            for (auto& r : objects)
                if (auto* go = r.get()) out.push_back(go);
            return out;
        };
        // The first lookups make the lists from what already exists.
        for (int i = 0; i < 5; ++i)
            objects.emplace_back(e.CreateGameObject("early").AddComponent<Mark>().gameObject());
        ExpectAsWalked<Mark>(e, "at the start");
        ExpectAsWalked<BigMark>(e, "at the start");
        ExpectAsWalked<engine::RectTransform>(e, "at the start");

        for (int step = 0; step < 400; ++step) {
            std::vector<engine::GameObject*> now = live();
            // Null when nothing is alive. The cases that need an object then use continue, which
            // leaves the whole step, checks included.
            engine::GameObject* some = now.empty() ? nullptr : now[pick(now.size())];
            std::string what;
            switch (pick(9)) {
            case 0: {
                engine::Transform* parent = some && pick(2) ? &some->transform() : nullptr;
                auto& go = pick(3) == 0 ? e.CreateGameObjectWith<engine::RectTransform>("ui", parent)
                                        : e.CreateGameObject("go", parent);
                if (pick(2)) go.AddComponent<Mark>();
                objects.emplace_back(go);
                what = "an object made";
                break;
            }
            case 1: // onto an older object: it belongs before newer objects' marks
                if (!some) continue;
                if (pick(2))
                    some->AddComponent<BigMark>();
                else
                    some->AddComponent<Other>();
                what = "a component added to an older object";
                break;
            case 2:
                if (!some) continue;
                some->SetActive(!some->activeSelf());
                what = "an object switched";
                break;
            case 3:
                if (!some) continue;
                if (auto* m = some->GetComponent<Mark>()) m->set_enabled(!m->enabled());
                what = "a mark switched";
                break;
            case 4:
                if (!some) continue;
                // The parent is drawn from all live objects, so it may be the object itself or one
                // of its descendants. Whatever SetParent makes of that, search and walk must still
                // agree, also on the new order.
                some->transform().SetParent(pick(3) == 0 ? nullptr : &now[pick(now.size())]->transform());
                what = "an object moved";
                break;
            case 5:
                if (!some) continue;
                // The object goes only when a frame ends, so several steps may pass with its
                // destruction pending. The searches are compared with the walk during that time
                // too.
                e.Destroy(*some);
                what = "an object to go at the end of the frame";
                break;
            case 6:
                if (!some) continue;
                e.DestroyImmediate(*some);
                what = "an object gone now";
                break;
            case 7:
                if (!some) continue;
                // This lookup also returns a BigMark, so both lists can lose an entry here.
                if (auto* m = some->GetComponent<Mark>()) {
                    if (pick(2))
                        e.DestroyImmediate(*m);
                    else
                        e.Destroy(*m);
                }
                what = "a mark destroyed";
                break;
            default:
                // Reached when pick(9) gives 8. The frame carries out the destructions still
                // pending.
                e.RunFrames(1);
                what = "a frame";
                break;
            }
            what += " at step " + std::to_string(step) + ", seed " + std::to_string(seed);
            ExpectAsWalked<Mark>(e, what);
            ExpectAsWalked<BigMark>(e, what);
            ExpectAsWalked<engine::RectTransform>(e, what);
            // The helper's EXPECT checks do not stop the test, so this ends it at the first wrong
            // step instead of reporting hundreds more.
            if (::testing::Test::HasFailure()) return;
        }
        // A type asked about for the first time late sees everything there is.
        ExpectAsWalked<Other>(e, "a late first lookup");
        ExpectAsWalked<engine::Transform>(e, "a late first lookup");
    }
}
