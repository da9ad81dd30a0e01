/*
 * Exercises the EngineHelper functions for delayed calls, random picks, list copies, child removal
 * and colour fades. Timed tests attach an Owner component whose routines carry the wait, then step
 * the engine and compare what happened with the frame count; EngineWithFrames gives frames of a
 * fixed length, so those counts are exact. The random helpers take no engine argument, yet their
 * picks follow the seed of the engine built just before, so a test must create one first. Removal
 * through Destroy is checked after further frames have run.
 */
#include "game/foundation/EngineHelper.h"

#include "foundation/FrameClock.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace {

// Adds nothing to Component; it only gives the routines something to run on.
class Owner : public engine::Component {};

// The numbers leave gaps on purpose, so a draw over the numeric range 1 to 9 would be caught.
enum class Element { Fire = 1, Water = 4, Earth = 9 };

} // namespace

// The unnamed namespace is closed around this because a specialization has to stand in a namespace
// that encloses its template.
template <> struct EnumValues<Element> {
    static constexpr std::array values{Element::Fire, Element::Water, Element::Earth};
};

namespace {

TEST(EngineHelperTest, RunAfterDelayCallsOnceTheFrameTimesFromTheCallingFrameReachTheDelay) {
    struct Case {
        float delay;
        int framesUntilCall; // 0: inside the call
    };
    // With frames of 0.1 s, a delay of 0.2 s is met exactly by two steps, while 0.25 s needs a
    // third because two only make 0.2 s. Zero and negative delays call back before RunAfterDelay
    // returns.
    for (Case c : {Case{0, 0}, Case{-1, 0}, Case{0.05f, 1}, Case{0.2f, 2}, Case{0.25f, 3}}) {
        SCOPED_TRACE("delay " + std::to_string(c.delay));
        auto e = EngineWithFrames(0.1);
        auto& owner = e->CreateGameObject("owner").AddComponent<Owner>();
        e->Step(); // the calling frame took 0.1 s
        int calls = 0;
        EngineHelper::RunAfterDelay(owner, c.delay, [&] { ++calls; });
        for (int frame = 0; frame < c.framesUntilCall; ++frame) {
            EXPECT_EQ(calls, 0) << "frame " << frame;
            e->Step();
        }
        EXPECT_EQ(calls, 1);
        // Further frames show that the callback does not repeat.
        e->RunFrames(5);
        EXPECT_EQ(calls, 1);
    }
}

TEST(EngineHelperTest, RunAfterDelayCallsALambdaAndAStoredCallbackOnTheSameFrame) {
    // A lambda waits inside the routine, a Callback as it is; both end alike, a large capture
    // and an empty Callback included.
    auto e = EngineWithFrames(0.1);
    auto& owner = e->CreateGameObject("owner").AddComponent<Owner>();
    e->Step();
    std::vector<std::string> calls;
    const std::string big(64, 'x');
    const double a = 1, b = 2, c = 3;
    // The captures total 64 characters plus 1 + 2 + 3, which gives the 70 expected below. A wrong
    // sum would mean that a capture was damaged while the routine waited.
    EngineHelper::RunAfterDelay(owner, 0.2f, [&calls, big, a, b, c] {
        calls.push_back("lambda " + std::to_string(big.size() + static_cast<size_t>(a + b + c)));
    });
    EngineHelper::Callback stored = [&calls] { calls.push_back("callback"); };
    EngineHelper::RunAfterDelay(owner, 0.2f, stored);
    // An empty Callback is accepted and skipped when its time comes; calling an empty
    // std::function would throw.
    EngineHelper::RunAfterDelay(owner, 0.2f, EngineHelper::Callback{});
    e->Step();
    EXPECT_TRUE(calls.empty());
    e->Step();
    // Both finish in the same frame, in the order in which they were started.
    EXPECT_EQ(calls, (std::vector<std::string>{"lambda 70", "callback"}));
    e->RunFrames(3);
    EXPECT_EQ(calls.size(), 2u);
}

TEST(EngineHelperTest, FrozenTimeHoldsRunAfterDelayAndThePauseAwareWait) {
    auto e = EngineWithFrames(0.1);
    auto& owner = e->CreateGameObject("owner").AddComponent<Owner>();
    e->Step();
    bool called = false, waited = false;
    e->time().set_timeScale(0);
    EngineHelper::RunAfterDelay(owner, 0.3f, [&] { called = true; });
    // The flag is passed as a parameter, not captured. The lambda object dies at the end of this
    // statement, and a suspended coroutine would then reach its captures through a dangling
    // pointer, whereas parameters are copied into the coroutine frame.
    owner.StartRoutine([](bool* flag) -> engine::Routine {
        co_await EngineHelper::WaitSecondsRespectPause(0.3f);
        *flag = true;
    }(&waited));
    // Twenty frames are 2 s of real time, far beyond the 0.3 s delay, but none of it counts at
    // time scale 0.
    e->RunFrames(20);
    EXPECT_FALSE(called);
    EXPECT_FALSE(waited);
    e->time().set_timeScale(1);
    // Two frames give 0.2 s of scaled time, still short of 0.3 s; the third one completes both
    // waits.
    e->RunFrames(2);
    EXPECT_FALSE(called);
    EXPECT_FALSE(waited);
    e->RunFrames(1);
    EXPECT_TRUE(called);
    EXPECT_TRUE(waited);
}

TEST(EngineHelperTest, RunAfterDelayOnAnInactiveOwnerNeverCalls) {
    engine::Engine e;
    auto& go = e.CreateGameObject("owner");
    auto& owner = go.AddComponent<Owner>();
    go.SetActive(false);
    engine::LogCapture log;
    bool called = false;
    // A delay of 0 would normally call back at once, but an inactive owner prevents even that. The
    // returned handle is empty and one error is logged.
    EXPECT_FALSE(EngineHelper::RunAfterDelay(owner, 0, [&] { called = true; }));
    e.RunFrames(3);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST(EngineHelperTest, GetRandomOnAnEmptyOrMissingListThrowsTheInvalidOperationError) {
    engine::Engine e;
    std::vector<int> empty;
    const std::vector<int>* missing = nullptr;
    // Checks type and text together. An exception of another type is not caught here and fails the
    // test.
    auto expectError = [](auto&& call) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const InvalidOperationError& err) {
            EXPECT_STREQ(err.what(), "Cannot get a random element from an empty or null list.");
        }
    };
    expectError([&] { EngineHelper::GetRandom(empty); });
    expectError([&] { EngineHelper::GetRandom(missing); });
    expectError([&] { EngineHelper::GetRandom(std::vector<std::string>{}); });
    // It is a logic error: callers broke a precondition.
    EXPECT_THROW(EngineHelper::GetRandom(empty), std::logic_error);
}

TEST(EngineHelperTest, GetRandomDrawsEveryIndexFromTheSeededSource) {
    std::vector<std::string> names{"a", "b", "c", "d"};
    // Each call builds a new engine, so the random source starts again from the given seed.
    auto draw = [&](uint64_t seed) {
        engine::Engine e(nullptr, seed);
        std::vector<std::string> out;
        for (int i = 0; i < 400; ++i)
            out.push_back(EngineHelper::GetRandom(names));
        return out;
    };
    auto first = draw(7);
    EXPECT_EQ(first, draw(7)); // same seed, same picks
    std::map<std::string, int> counts;
    for (auto& n : first)
        ++counts[n];
    // 400 draws over four names average 100 each. The floor of 60 leaves room for chance but
    // catches an index that is rarely chosen.
    ASSERT_EQ(counts.size(), 4u); // the last index is reachable too
    for (auto& [name, n] : counts)
        EXPECT_GT(n, 60) << name;
}

TEST(EngineHelperTest, GetRandomHandsBackTheElementItself) {
    engine::Engine e;
    std::vector<int> one{5};
    // The result is a reference into the list, so writing to it changes the list. It stays valid
    // only as long as the element does.
    int& picked = EngineHelper::GetRandom(one);
    picked = 6;
    EXPECT_EQ(one[0], 6);
    std::array<int, 1> fixed{3};
    EXPECT_EQ(EngineHelper::GetRandom(fixed), 3);
    std::vector<int>* pointer = &one;
    EXPECT_EQ(&EngineHelper::GetRandom(pointer), &one[0]);
}

TEST(EngineHelperTest, GetRandomValueDrawsOnlyDeclaredValues) {
    engine::Engine e(nullptr, 3);
    std::map<Element, int> counts;
    // Fire is passed each time and yet all three values turn up: the argument selects the enum
    // type, not the result.
    for (int i = 0; i < 300; ++i)
        ++counts[EngineHelper::GetRandomValue(Element::Fire)];
    // The gaps between the declared numbers are never drawn.
    EXPECT_EQ(counts.size(), 3u);
    for (auto& [value, n] : counts)
        EXPECT_GT(n, 50) << static_cast<int>(value);
}

TEST(EngineHelperTest, ToListCopiesInOrder) {
    const int raw[] = {3, 1, 2};
    EXPECT_EQ(EngineHelper::ToList(raw), (std::vector<int>{3, 1, 2}));
    std::array<std::string, 2> names{"x", "y"};
    auto list = EngineHelper::ToList(names);
    // Changing the list must leave the source array alone, which shows that the elements were
    // copied.
    list[0] = "z";
    EXPECT_EQ(names[0], "x");
    EXPECT_TRUE(EngineHelper::ToList(std::array<int, 0>{}).empty());
}

// Writes its object's name to a borrowed list when destroyed, which makes the order of destruction
// visible. log must point to a living vector by then, as OnDestroy uses it without a check.
class Recorder : public engine::Component {
  public:
    void OnDestroy() override { log->push_back(name()); }
    std::vector<std::string>* log = nullptr;
};

TEST(EngineHelperTest, DestroyAllChildrenRemovesEveryChildLastFirstAndKeepsTheParent) {
    engine::Engine e;
    std::vector<std::string> destroyed;
    auto& parent = e.CreateGameObject("parent");
    for (const char* n : {"c0", "c1", "c2"}) {
        auto& child = e.CreateGameObject(n, &parent.transform());
        child.AddComponent<Recorder>().log = &destroyed;
        // Grandchildren go with their parent.
        e.CreateGameObject(std::string(n) + "-leaf", &child.transform());
    }
    // Follows the object and turns false once it is destroyed, which a plain C++ reference could
    // not tell.
    engine::Ref<engine::GameObject> parentRef(parent);
    EngineHelper::DestroyAllChildren(parent.transform());
    e.Step();
    EXPECT_EQ(destroyed, (std::vector<std::string>{"c2", "c1", "c0"}));
    ASSERT_TRUE(parentRef);
    EXPECT_EQ(parent.transform().childCount(), 0);
    EXPECT_EQ(e.Find("c0-leaf"), nullptr);
    EngineHelper::DestroyAllChildren(parent.transform()); // nothing left: no harm
    e.Step();
    EXPECT_TRUE(parentRef);
}

} // namespace

namespace {

using engine::Color;

TEST(EngineHelperFadeTest, LabelTransitionStartsAtFromEndsAtToAndMayTakeItsObject) {
    for (bool destroyAfter : {false, true}) {
        SCOPED_TRACE(destroyAfter ? "destroy after" : "keep");
        engine::Engine e;
        auto& go = e.CreateGameObject("label");
        auto& label = go.AddComponent<engine::Text>();
        engine::Ref<engine::GameObject> ref(go);
        const Color from{1, 0, 0, 1}, to{0, 0, 1, 0};
        EngineHelper::AnimateLabelColorTransition(&label, from, to, 1, destroyAfter);
        EXPECT_EQ(label.color, from); // set inside the call
        // Half of the 1 s transition. Red and alpha fall from 1 to 0 while blue rises from 0 to 1,
        // so all three should be near 0.5; the tolerance allows for whole frames.
        e.RunSeconds(0.5f);
        EXPECT_NEAR(label.color.r, 0.5f, 0.05f);
        EXPECT_NEAR(label.color.b, 0.5f, 0.05f);
        EXPECT_NEAR(label.color.a, 0.5f, 0.05f);
        e.RunSeconds(0.6f);
        ASSERT_EQ(static_cast<bool>(ref), !destroyAfter);
        // Once the object is destroyed, label refers to a dead component and must not be read.
        if (!destroyAfter) {
            EXPECT_EQ(label.color, to);
        }
    }
}

TEST(EngineHelperFadeTest, ImageAndSpriteFadeFromTheirCurrentColourThenCallBack) {
    engine::Engine e;
    auto& image = e.CreateGameObject("image").AddComponent<engine::Image>();
    auto& sprite = e.CreateGameObject("sprite").AddComponent<engine::SpriteRenderer>();
    image.color = Color{0, 0, 0, 1};
    sprite.color = Color{1, 1, 1, 1};
    int imageDone = 0, spriteDone = 0;
    EngineHelper::FadeImageToColor(&image, Color{1, 1, 1, 0}, 0.5f, [&] { ++imageDone; });
    EngineHelper::FadeSpriteToColor(&sprite, Color::clear(), 0.5f, [&] { ++spriteDone; });
    e.RunSeconds(0.25f);
    EXPECT_NEAR(image.color.g, 0.5f, 0.08f);
    EXPECT_NEAR(sprite.color.a, 0.5f, 0.08f);
    EXPECT_EQ(imageDone + spriteDone, 0);
    // 0.65 s in total, past the 0.5 s fades. The final colours are compared exactly, so the last
    // step has to set the target itself and not a value close to it.
    e.RunSeconds(0.4f);
    EXPECT_EQ(image.color, (Color{1, 1, 1, 0}));
    EXPECT_EQ(sprite.color, Color::clear());
    EXPECT_EQ(imageDone, 1);
    EXPECT_EQ(spriteDone, 1);
    // Without a callback the fade still runs.
    EngineHelper::FadeImageToColor(&image, Color::red(), 0.1f);
    e.RunSeconds(0.3f);
    EXPECT_EQ(image.color, Color::red());
}

TEST(EngineHelperFadeTest, MissingOrDestroyedElementsDoNothing) {
    engine::Engine e;
    // A null element gives an empty handle, and the callbacks passed below would fail the test if
    // they ran.
    EXPECT_FALSE(EngineHelper::AnimateLabelColorTransition(nullptr, Color::red(), Color::blue(), 1));
    EXPECT_FALSE(EngineHelper::FadeImageToColor(nullptr, Color::red(), 1, [] { ADD_FAILURE(); }));
    EXPECT_FALSE(EngineHelper::FadeSpriteToColor(nullptr, Color::red(), 1, [] { ADD_FAILURE(); }));
    // An element that goes mid-fade ends it without the callback.
    auto& go = e.CreateGameObject("sprite");
    auto& sprite = go.AddComponent<engine::SpriteRenderer>();
    bool done = false;
    EngineHelper::FadeSpriteToColor(&sprite, Color::clear(), 0.5f, [&] { done = true; });
    e.RunSeconds(0.2f);
    // Destroyed 0.2 s into a 0.5 s fade. The next run goes past the planned end, where the
    // callback would have been due.
    e.Destroy(go);
    e.RunSeconds(0.5f);
    EXPECT_FALSE(done);
    // A label destroyed on its own, its object kept, is no longer painted.
    auto& holder = e.CreateGameObject("holder");
    auto& label = holder.AddComponent<engine::Text>();
    EngineHelper::AnimateLabelColorTransition(&label, Color::red(), Color::blue(), 0.5f, true);
    e.Step();
    // Removes only the Text component. The transition was asked to destroy the object afterwards,
    // but it ends early when its label goes.
    e.Destroy(label);
    e.RunSeconds(0.7f);
    EXPECT_EQ(e.Find("holder"), &holder); // the object stays: destroy-after needs the label
}

} // namespace
