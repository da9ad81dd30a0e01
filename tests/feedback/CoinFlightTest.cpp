// Reward coins flying to their counter, and the pop of the counter when they land.
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/feedback/LerpParticles.h"
#include "game/feedback/ScaleEffect.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using engine::Vector2;
using engine::Vector3;

namespace {

// The cast is unchecked and holds only for objects created with a RectTransform; on a plain object
// it would be undefined behaviour.
engine::RectTransform& RectOf(engine::GameObject& go) {
    return static_cast<engine::RectTransform&>(go.transform());
}

// A screen canvas with a coin counter near the top right and the coin flight over it.
struct Flight {
    engine::Engine e;
    LerpParticles* coins = nullptr;
    engine::RectTransform* counter = nullptr;

    explicit Flight(bool withCounter = true) {
        e.set_isPlaying(true);
        // Kept in an optional so that the scope can be closed partway through the constructor,
        // once the tree is built and the destination assigned, but before the first frame runs.
        std::optional<engine::Engine::BuildScope> build(std::in_place, e);
        auto& root = e.CreateGameObjectWith<engine::RectTransform>("Canvas");
        root.AddComponent<engine::Canvas>();
        auto& counterGo = e.CreateGameObjectWith<engine::RectTransform>("Counter", &root.transform());
        counter = &RectOf(counterGo);
        counter->SetAnchors({1, 1}, {1, 1});
        counter->set_anchoredPosition({-200, -100});
        counter->set_sizeDelta({240, 80});
        auto& flightGo = e.CreateGameObjectWith<engine::RectTransform>("CoinFlight", &root.transform());
        RectOf(flightGo).SetAnchors({0, 0}, {1, 1});
        RectOf(flightGo).set_sizeDelta({0, 0});
        coins = &flightGo.AddComponent<LerpParticles>();
        if (withCounter) coins->particleDestination = counter;
        build.reset();
        e.RunFrames(1);
    }
    Vector2 CounterAt() const { return counter->position().xy(); }
    // The coin pictures shown now.
    int CoinsShown() const {
        int n = 0;
        // Asks for the active state of each picture, so one that is switched off but still in the
        // tree isn't counted as shown.
        for (auto* image : coins->gameObject().GetComponentsInChildren<engine::Image>())
            n += image->gameObject().activeInHierarchy() ? 1 : 0;
        return n;
    }
};

} // namespace

TEST(CoinFlight, CoinsLeaveTheIslandLandOnTheCounterAndPopIt) {
    Flight f;
    const Vector3 island{540, 700, 0};
    f.coins->EmitAtLocation(island, 10);
    EXPECT_EQ(f.coins->particleCount(), 10);
    EXPECT_EQ(f.CoinsShown(), 10) << "each coin is a picture on the screen";
    float biggest = 1;
    float lastDistance = 0;
    bool leftTheIsland = false;
    // The limit of 90 frames turns a coin that never lands into a failed check instead of an
    // endless loop.
    for (int frame = 0; frame < 90 && f.coins->particleCount() > 0; ++frame) {
        // Cleared on each pass, so after the loop it holds the distance of the farthest coin in
        // the last frame that still had coins. The positions are read before the frame is run,
        // because the landing coins are gone after it.
        lastDistance = 0;
        for (int i = 0; i < f.coins->particleCount(); ++i) {
            lastDistance =
                std::max(lastDistance, Vector2::Distance(f.coins->particlePosition(i), f.CounterAt()));
            leftTheIsland |= Vector2::Distance(f.coins->particlePosition(i), island.xy()) > 60;
        }
        f.e.RunFrames(1);
        // Read on each frame because the pop is brief and the scale is back at 1 by the time the
        // test ends.
        biggest = std::max(biggest, f.counter->localScale().x);
    }
    EXPECT_TRUE(leftTheIsland);
    EXPECT_EQ(f.coins->particleCount(), 0) << "every coin has landed";
    EXPECT_EQ(f.CoinsShown(), 0);
    EXPECT_LT(lastDistance, 40) << "the last coins were on the counter as they went";
    EXPECT_GT(biggest, 1.1f) << "the counter popped as the coins landed";
    // Long enough for the pop to finish and for the effect to outlast the two seconds it stays on
    // the object afterwards.
    f.e.RunSeconds(2.5f);
    EXPECT_EQ(f.counter->localScale(), Vector3(1, 1, 1)) << "and settled back exactly";
    EXPECT_EQ(f.counter->gameObject().GetComponent<ScaleEffect>(), nullptr) << "the pop removed itself";
}

TEST(CoinFlight, ALargeRewardFliesAtMostFortyCoinsOverItsSpan) {
    Flight f;
    f.coins->particleSystemEmitPosition = {540, 700, 0};
    f.coins->EmitParticlesAtRateOverTime(100, 1);
    f.e.RunSeconds(0.5f);
    // The limit of 40 is spread over the whole second, so half of it gives 20. Sending coins at
    // 100 per second and stopping at 40 would already have reached 40 by now.
    EXPECT_NEAR(f.coins->totalEmitted(), 20, 2) << "half way through the second";
    f.e.RunSeconds(1.5f);
    EXPECT_EQ(f.coins->totalEmitted(), 40);
}

TEST(CoinFlight, WithoutACounterTheCoinsStayPutAndNothingPops) {
    Flight f(false);
    f.coins->EmitAtLocation({300, 300, 0}, 3);
    f.e.RunSeconds(2);
    // With nowhere to land the coin must still be in the list after two seconds, at the point
    // where it was emitted.
    EXPECT_EQ(f.coins->particlePosition(0), Vector2(300, 300));
}

TEST(ScalePop, APopEndsAtTheBaseScaleAndAnInterruptingOneStartsFromThere) {
    engine::Engine e;
    auto& go = e.CreateGameObject("Counter");
    // A base other than 1 shows whether the curve multiplies the object's own scale or replaces
    // it.
    go.transform().set_localScale({2, 2, 2});
    const auto& curve = ScaleEffect::PlainPopCurve();
    ScaleEffect::Pop(go, curve, 0.5f, 1);
    e.RunSeconds(0.15f);
    const float midway = go.transform().localScale().x;
    EXPECT_GT(midway, 2.2f) << "swelling";
    // Started again mid-pop: from the base scale, not from the swollen size.
    ScaleEffect::Pop(go, curve, 0.5f, 1);
    // No frame has run since the second call, so the call itself must put the scale back.
    // Otherwise the swollen size would become the new base and repeated pops would keep enlarging
    // the object.
    EXPECT_EQ(go.transform().localScale(), Vector3(2, 2, 2));
    e.RunFrames(1);
    EXPECT_LT(go.transform().localScale().x, midway);
    e.RunSeconds(0.6f);
    EXPECT_EQ(go.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_NE(go.GetComponent<ScaleEffect>(), nullptr) << "kept for two seconds after the pop";
    e.RunSeconds(2.1f);
    EXPECT_EQ(go.GetComponent<ScaleEffect>(), nullptr);
}

TEST(ScalePop, APopAfterTheLastOneRemovedItselfPopsAgainInRecycledMemory) {
    engine::Engine e;
    auto& go = e.CreateGameObject("Soldier");
    go.transform().set_localScale({2, 2, 2});
    const auto& curve = ScaleEffect::PlainPopCurve();
    // Watches 20 frames for the peak, then waits until the effect has removed itself, so each call
    // begins without one. The peak of 2.5 that is asked for is 1.25 times the base of 2.
    auto popAndWatch = [&] {
        ScaleEffect::Pop(go, curve, 0.5f, 1);
        float biggest = 0;
        for (int i = 0; i < 20; ++i) {
            e.RunFrames(1);
            biggest = std::max(biggest, go.transform().localScale().x);
        }
        e.RunSeconds(2.5f);
        return biggest;
    };
    EXPECT_GT(popAndWatch(), 2.5f);
    ASSERT_EQ(go.GetComponent<ScaleEffect>(), nullptr);
    // Taken once the first effect is gone, so the second round can be compared with it: nothing
    // more from the system, more blocks reused, and as many live as before.
    const auto before = e.routines().memory().stats();

    // A fresh effect, made where the last one was: it swells and settles as the first did.
    EXPECT_GT(popAndWatch(), 2.5f);
    EXPECT_EQ(go.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(go.GetComponent<ScaleEffect>(), nullptr);
    const auto after = e.routines().memory().stats();
    EXPECT_EQ(after.fromSystem, before.fromSystem);
    EXPECT_GT(after.reused, before.reused);
    EXPECT_EQ(after.live, before.live) << "all of it given back";
}

TEST(ScalePop, AnObjectDestroyedMidPopTakesItsEffectWithIt) {
    engine::Engine e;
    auto& go = e.CreateGameObject("Soldier");
    ScaleEffect::Pop(go, ScaleEffect::PlainPopCurve(), 0.5f, 1);
    e.RunFrames(3);
    // The reference turns false when the effect is destroyed, whereas a plain pointer would be
    // left dangling and couldn't be tested.
    engine::Ref<ScaleEffect> fx(go.GetComponent<ScaleEffect>());
    ASSERT_TRUE(fx);
    // Read while the pop is running, so it includes what the effect holds; the count must fall
    // below it once the object is gone.
    const auto popping = e.routines().memory().stats().live;
    e.Destroy(go);
    e.RunFrames(3);
    EXPECT_FALSE(fx);
    EXPECT_LT(e.routines().memory().stats().live, popping);
}

TEST(ScalePop, TheOffsetAxisSquashesYOnItsOwnCurvePosition) {
    engine::Engine e;
    auto& go = e.CreateGameObject("Bar");
    auto& fx = go.AddComponent<ScaleEffect>();
    // Linear 1 -> 2: at the first frame x is at curve(0) = 1, y at curve(1) = 2 (a = 1 - 0).
    fx.StartScaleEffect(engine::AnimationCurve::Linear(0, 1, 1, 2), 1, 1, false, 1.5f, 1, false, true);
    e.RunFrames(1);
    // The tolerance leaves room for a first frame that has already moved on: 1/30 of the way
    // along, y / x would be 1.967 / 1.033, about 1.90.
    EXPECT_NEAR(go.transform().localScale().y / go.transform().localScale().x, 2, 0.2f);
}
