/*
 * Runs single tweens on a headless engine and checks values, callbacks and lifetime frame by
 * frame. A tween registers with the current engine when it is created, advances in each step of
 * that engine, and ends by finishing, by being killed or by losing its target. The returned Tween
 * is a handle, used to set options before the first frame and to ask about or stop the tween
 * later. Expected numbers rest on a fixed frame of 1/30 s.
 */
#include "engine/tween/Tween.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Graphic.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr float kFrame = 1.0f / 30.0f;

// Frames from the creation frame until a tween of this total length has ended.
int FramesFor(float seconds) {
    // A tween ends on the first frame at or past its length: 0.65 s is 19.5 frames, so 20. The
    // small subtraction keeps float noise such as 15.00001 from rounding up to 16.
    return static_cast<int>(std::ceil(seconds * 30.0f - 1e-3f));
}

struct World {
    // The order matters: the object is made from the engine and the transform is taken from the
    // object.
    Engine e;
    GameObject& go = e.CreateGameObject("thing");
    Transform& t = go.transform();
};

// Records the frames at which a tween's callbacks fired.
struct Calls {
    std::vector<int> starts, completes;
    int updates = 0;
    // The callbacks hold this object and the engine by address, so both must outlive the tween's
    // last call.
    void Hook(Tween& tw, Engine& e) {
        tw.OnStart([this, &e] { starts.push_back(e.time().frameCount()); })
            .OnUpdate([this] { ++updates; })
            .OnComplete([this, &e] { completes.push_back(e.time().frameCount()); });
    }
};

} // namespace

TEST(Tween, EndsOnTheExactFrameOfTheHeadlessClock) {
    struct Case {
        float duration, delay;
        bool unscaled;
    };
    for (Case c : {Case{0.5f, 0, false}, Case{1.0f, 0, true}, Case{0.65f, 0, false}, Case{0.2f, 0.25f, false},
                   Case{0.8f, 0.1f, true}, Case{0.0f, 0.0f, false}, Case{4.0f, 0, false}}) {
        SCOPED_TRACE(testing::Message()
                     << c.duration << " s after " << c.delay << (c.unscaled ? " unscaled" : ""));
        World w;
        // Starting at frame 3 shows that a tween counts from its own creation and not from the
        // engine's first frame.
        w.e.RunFrames(3);
        Calls calls;
        Tween tw = Tween::Move(w.t, {10, 0, 0}, c.duration)
                       .SetEase(Ease::Linear)
                       .SetDelay(c.delay)
                       .SetUnscaled(c.unscaled);
        calls.Hook(tw, w.e);
        // A tween of no length still needs one step to set its value and complete.
        int frames = std::max(1, FramesFor(c.duration + c.delay));
        // Stop one frame early: the tween must still be active here and finish in the very next
        // step. For 0.65 s that means 19 frames now and completion at frame 3 + 20 = 23.
        w.e.RunFrames(frames - 1);
        if (c.duration > 0) {
            EXPECT_LT(w.t.position().x, 10.0f);
        }
        EXPECT_TRUE(tw.IsActive());
        EXPECT_TRUE(calls.completes.empty());
        w.e.Step();
        EXPECT_FLOAT_EQ(w.t.position().x, 10.0f);
        EXPECT_EQ(calls.completes, (std::vector<int>{3 + frames}));
        EXPECT_FALSE(tw.IsActive());
        // Further frames must not fire the completion again.
        w.e.RunFrames(3);
        EXPECT_EQ(calls.completes.size(), 1u);
    }
}

TEST(Tween, FollowsItsCurveBetweenStartAndEnd) {
    World w;
    w.t.set_position({2, 0, 0});
    Tween::Move(w.t, {12, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.e.Step();
    EXPECT_NEAR(w.t.position().x, 2 + 10 * kFrame, 1e-4f) << "the first frame already moves";
    // With the first step this makes 15 frames, half of the second: 2 + 10 / 2 = 7.
    w.e.RunFrames(14);
    EXPECT_NEAR(w.t.position().x, 7.0f, 1e-4f);

    World q;
    Tween::Move(q.t, {10, 0, 0}, 1.0f).SetEase(Ease::OutQuad);
    q.e.RunFrames(15);
    // The quadratic out curve gives 0.75 at half time, hence 7.5 of 10.
    EXPECT_NEAR(q.t.position().x, 7.5f, 1e-3f);

    // A designer curve: up to the end at half time and back to the start.
    World c;
    Tween::Move(c.t, {10, 0, 0}, 1.0f).SetEase(AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}));
    c.e.RunFrames(15);
    EXPECT_NEAR(c.t.position().x, 10.0f, 1e-3f);
    // The curve ends at 0, so finishing must apply the curve's last value and not snap to the
    // target of 10.
    c.e.RunFrames(15);
    EXPECT_NEAR(c.t.position().x, 0.0f, 1e-3f);
}

TEST(Tween, EveryKindSetsItsProperty) {
    World w;
    auto& child = w.e.CreateGameObject("child", &w.t);
    // The parent stands away from the origin and is scaled during the test, so the child's local
    // results would show any mix-up with world values.
    w.t.set_position({100, 0, 0});
    auto& sprite = w.go.AddComponent<SpriteRenderer>();
    auto& graphic = child.AddComponent<Graphic>();
    graphic.color = Color(0.2f, 0.4f, 0.6f, 1);
    Vector2 anchored{0, 0};
    float groupAlpha = 0;
    // This begins outside the range 3..7, so the final 7 can only come from the tween's setter.
    float plain = -1;

    Tween::LocalMove(child.transform(), {1, 2, 3}, 0.5f);
    Tween::Scale(w.t, 2.0f, 0.5f);
    Tween::Scale(child.transform(), Vector3(1, 3, 1), 0.5f);
    Tween::Tint(sprite, Color::red(), 0.5f);
    Tween::Fade(graphic, 0.0f, 0.5f);
    // Getter and setter refer to the local variables, which must therefore outlive the frames run
    // below.
    Tween::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(50, -20), 0.5f);
    Tween::To([&] { return groupAlpha; }, [&](float a) { groupAlpha = a; }, 1.0f, 0.5f);
    Tween::Value(3, 7, 0.5f, [&](float v) { plain = v; });
    w.e.RunFrames(15);

    EXPECT_EQ(child.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(w.t.localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(child.transform().localScale(), Vector3(1, 3, 1));
    EXPECT_EQ(sprite.color, Color::red());
    EXPECT_EQ(graphic.color, Color(0.2f, 0.4f, 0.6f, 0)) << "a fade keeps the colour channels";
    EXPECT_EQ(anchored, Vector2(50, -20));
    EXPECT_FLOAT_EQ(groupAlpha, 1.0f);
    EXPECT_FLOAT_EQ(plain, 7.0f);
}

TEST(Tween, WorldMoveAndRotationWorkUnderAParent) {
    World w;
    w.t.set_position({5, 5, 0});
    w.t.set_localScale({2, 2, 1});
    auto& child = w.e.CreateGameObject("child", &w.t);
    Tween::Move(child.transform(), {1, 1, 0}, 0.3f);
    w.e.RunFrames(9);
    EXPECT_NEAR(child.transform().position().x, 1.0f, 1e-4f);
    // The world target 1 under a parent at 5 with scale 2 is the local value (1 - 5) / 2 = -2.
    EXPECT_NEAR(child.transform().localPosition().x, -2.0f, 1e-4f);
}

TEST(Tween, RotationTurnsThroughTheAnglesGiven) {
    World w;
    // The angles must be interpolated as numbers. As orientations, start and end are the same, and
    // a shortest-path turn would not move at all.
    Tween tw = Tween::Rotate(w.t, {0, 0, -360}, 1.0f).SetEase(Ease::Linear).SetLoops(-1);
    // Five of 30 frames turn 60 degrees; 15 frames make 180 and 30 a full round.
    w.e.RunFrames(5);
    Vector3 up = w.t.rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.x, std::sin(Mathf::PI / 3), 1e-3f) << "a sixth of a turn, clockwise";
    w.e.RunFrames(10);
    up = w.t.rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.y, -1.0f, 1e-4f) << "half way through a full turn";
    w.e.RunFrames(15);
    up = w.t.rotation() * Vector3(0, 1, 0);
    EXPECT_NEAR(up.y, 1.0f, 1e-4f) << "round again";
    w.e.RunFrames(30 * 5 + 7);
    EXPECT_TRUE(tw.IsActive()) << "loops forever";
    tw.Kill();
    EXPECT_FALSE(tw.IsActive());
}

TEST(Tween, RelativeEndsAreOffsetsFromTheStart) {
    World w;
    w.t.set_position({1, 1, 0});
    // The end is start plus offset, (1, 1, 0) + (0, 2, 0), so x stays at 1.
    Tween::Move(w.t, {0, 2, 0}, 0.2f).SetRelative();
    w.e.RunFrames(6);
    EXPECT_EQ(w.t.position(), Vector3(1, 3, 0));
}

TEST(Tween, UnscaledTweensRunWhileTheGameIsFrozen) {
    World w;
    auto& other = w.e.CreateGameObject("other");
    w.e.time().set_timeScale(0);
    Tween a = Tween::Move(w.t, {1, 0, 0}, 0.5f).SetUnscaled();
    Tween b = Tween::Move(other.transform(), {1, 0, 0}, 0.5f);
    w.e.RunFrames(15);
    EXPECT_FLOAT_EQ(w.t.position().x, 1.0f);
    EXPECT_FALSE(a.IsActive());
    EXPECT_EQ(other.transform().position().x, 0.0f);
    EXPECT_TRUE(b.IsActive());
    // The scaled tween has lost nothing while frozen; at double speed it needs half the frames,
    // with 8 being the first count past 0.5 s.
    w.e.time().set_timeScale(2);
    w.e.RunFrames(8); // 16/30 s of game time
    EXPECT_FLOAT_EQ(other.transform().position().x, 1.0f);
}

TEST(Tween, DelayWaitsAndTheStartValueIsTakenWhenItEnds) {
    World w;
    Calls calls;
    Tween tw = Tween::Move(w.t, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    calls.Hook(tw, w.e);
    w.e.RunFrames(10);
    EXPECT_EQ(w.t.position().x, 0.0f);
    EXPECT_TRUE(calls.starts.empty());
    EXPECT_EQ(calls.updates, 0);
    w.t.set_position({4, 0, 0}); // moved by something else during the delay
    w.e.RunFrames(5);
    // Fifteen frames use up the delay exactly, so the tween starts in this frame with no time of
    // its own elapsed and the value stays at 4.
    EXPECT_EQ(calls.starts, (std::vector<int>{15}));
    EXPECT_NEAR(w.t.position().x, 4.0f, 1e-4f);
    w.e.RunFrames(8); // a little past half way
    // Eight of fifteen frames cover the remaining distance of 6, giving 4 + 3.2 = 7.2.
    EXPECT_NEAR(w.t.position().x, 4 + 6 * (8.0f / 15.0f), 1e-3f);
}

TEST(Tween, CallbacksFireInOrderOnceEach) {
    World w;
    std::vector<std::string> order;
    Tween::Scale(w.t, 2.0f, 0.1f)
        .OnStart([&] { order.push_back("start"); })
        .OnUpdate([&] { order.push_back("update"); })
        .OnComplete([&] { order.push_back("complete"); });
    // The tween lasts three frames, each with one update; the start call precedes the first update
    // and the completion follows the last. The three extra frames must add nothing.
    w.e.RunFrames(6);
    EXPECT_EQ(order, (std::vector<std::string>{"start", "update", "update", "update", "complete"}));
}

TEST(Tween, LoopsRestartOrGoThereAndBack) {
    struct Case {
        LoopType type;
        int loops;
        int frame;
        float x;
    };
    // Rounds of 0.2 s (6 frames), linear from 0 to 6.
    for (Case c :
         {Case{LoopType::Restart, 3, 7, 1}, Case{LoopType::Restart, 3, 11, 5},
          Case{LoopType::Restart, 3, 18, 6}, Case{LoopType::Yoyo, 2, 6, 6}, Case{LoopType::Yoyo, 2, 8, 4},
          Case{LoopType::Yoyo, 2, 12, 0}, Case{LoopType::Yoyo, 3, 18, 6}}) {
        SCOPED_TRACE(testing::Message() << (c.type == LoopType::Yoyo ? "yoyo " : "restart ") << c.loops
                                        << " at frame " << c.frame);
        World w;
        Calls calls;
        Tween tw = Tween::Move(w.t, {6, 0, 0}, 0.2f).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        calls.Hook(tw, w.e);
        w.e.RunFrames(c.frame);
        EXPECT_NEAR(w.t.position().x, c.x, 1e-3f);
        // Run out the remaining frames; this is zero for the cases already sampled at their last
        // frame. Start and completion count once for all rounds together.
        w.e.RunFrames(c.loops * 6 - c.frame);
        EXPECT_EQ(calls.completes, (std::vector<int>{c.loops * 6}));
        EXPECT_EQ(calls.starts.size(), 1u);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST(Tween, EndlessThereAndBackPulsesBetweenItsEnds) {
    World w;
    w.t.set_localScale({2, 2, 2});
    Tween::Scale(w.t, w.t.localScale() * 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).SetUnscaled();
    float lo = 100, hi = 0;
    // 120 frames are eight rounds of 15, so both turning points, 2 and 2 * 1.2 = 2.4, are hit.
    for (int i = 0; i < 120; ++i) {
        w.e.Step();
        lo = std::min(lo, w.t.localScale().x);
        hi = std::max(hi, w.t.localScale().x);
    }
    EXPECT_NEAR(lo, 2.0f, 1e-3f);
    EXPECT_NEAR(hi, 2.4f, 1e-3f);
}

TEST(Tween, KillStopsWhereItStandsOrCompletes) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        World w;
        Calls calls;
        Tween tw = Tween::Move(w.t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
        calls.Hook(tw, w.e);
        w.e.RunFrames(15);
        // Half way through, a plain kill leaves the value at 5 without a completion call, while a
        // completing kill jumps to 10 and makes it at once.
        tw.Kill(complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(tw.IsPlaying());
        EXPECT_NEAR(w.t.position().x, complete ? 10.0f : 5.0f, 1e-4f);
        EXPECT_EQ(calls.completes.size(), complete ? 1u : 0u);
        w.e.RunFrames(30);
        EXPECT_NEAR(w.t.position().x, complete ? 10.0f : 5.0f, 1e-4f);
        tw.Kill(true); // a second kill does nothing
        EXPECT_EQ(calls.completes.size(), complete ? 1u : 0u);
    }
    // A handle that was never given a tween accepts the same calls and does nothing.
    Tween empty;
    empty.Kill();
    EXPECT_FALSE(empty.IsActive());
}

TEST(Tween, PauseHoldsItAndPlayGoesOn) {
    World w;
    Tween tw = Tween::Move(w.t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear);
    w.e.RunFrames(6);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    // The pause lasts as long as the whole tween, so any leaking time would show. The 6 frames
    // before it and the 24 after it make up the full 30.
    w.e.RunFrames(30);
    EXPECT_NEAR(w.t.position().x, 2.0f, 1e-4f);
    tw.Play();
    w.e.RunFrames(24);
    EXPECT_FLOAT_EQ(w.t.position().x, 10.0f);
}

TEST(Tween, KillByTargetEndsOnlyThatObjectsTweens) {
    World w;
    auto& other = w.e.CreateGameObject("other");
    auto& sprite = w.go.AddComponent<SpriteRenderer>();
    float plain = 0;
    Tween move = Tween::Move(w.t, {10, 0, 0}, 1.0f);
    Tween scale = Tween::Scale(w.t, 3.0f, 1.0f);
    Tween tint = Tween::Tint(sprite, Color::red(), 1.0f);
    Tween elsewhere = Tween::Move(other.transform(), {10, 0, 0}, 1.0f);
    // A tween built from a getter and a setter has no object of its own; SetTarget ties it to the
    // sprite so that it can be found by target.
    Tween tied = Tween::To([&] { return plain; }, [&](float v) { plain = v; }, 1.0f, 1.0f).SetTarget(sprite);
    w.e.RunFrames(3);

    EXPECT_TRUE(Tween::IsTweening(w.t));
    // Naming a component reaches only tweens on that component: the move and the scale, but not
    // the tint on the same object.
    EXPECT_EQ(Tween::KillTweensOf(w.t), 2);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_TRUE(tint.IsActive());
    EXPECT_FALSE(Tween::IsTweening(w.t));

    // By the object: every component's tweens.
    EXPECT_EQ(Tween::KillTweensOf(w.go, true), 2);
    EXPECT_EQ(sprite.color, Color::red());
    EXPECT_FLOAT_EQ(plain, 1.0f);
    EXPECT_TRUE(elsewhere.IsActive());
    EXPECT_EQ(Tween::KillTweensOf(w.go), 0);
}

TEST(Tween, ADestroyedTargetEndsItsTweenSilently) {
    for (bool immediate : {false, true}) {
        SCOPED_TRACE(immediate ? "immediate" : "deferred");
        World w;
        auto& sprite = w.go.AddComponent<SpriteRenderer>();
        Calls calls;
        Tween tw = Tween::Move(w.t, {10, 0, 0}, 1.0f);
        calls.Hook(tw, w.e);
        // The marker -1 goes into the same list, so one check covers the completions of both
        // tweens.
        Tween fade = Tween::Fade(sprite, 0, 1.0f).OnComplete([&] { calls.completes.push_back(-1); });
        w.e.RunFrames(5);
        int updates = calls.updates;
        if (immediate)
            w.e.DestroyImmediate(w.go);
        else
            w.e.Destroy(w.go);
        // Together with the first five frames this runs past the tweens' natural end at frame 30,
        // when a forgotten tween would have completed.
        w.e.RunFrames(40);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_FALSE(fade.IsActive());
        EXPECT_TRUE(calls.completes.empty());
        EXPECT_EQ(calls.updates, immediate ? updates : updates + 1) << "a deferred destroy leaves this frame";
        EXPECT_EQ(w.e.GetSystem<TweenSystem>().activeCount(), 0u);
    }
}

TEST(Tween, APausedTweenStillEndsWhenItsTargetGoes) {
    World w;
    Tween tw = Tween::Scale(w.t, 2.0f, 1.0f);
    // A paused tween is not advanced, but its target has to be watched all the same, or it would
    // stay in the system for good.
    tw.Pause();
    w.e.Step();
    w.e.Destroy(w.go);
    w.e.RunFrames(2);
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(w.e.GetSystem<TweenSystem>().activeCount(), 0u);
}

TEST(Tween, KillByTargetReachesTheTargetsOwnEngine) {
    World a;
    Tween tw = Tween::Move(a.t, {1, 0, 0}, 1.0f);
    // Creating a second engine changes the current one, so the calls below must look in the engine
    // that owns the target.
    Engine other; // now the current engine
    ASSERT_EQ(Engine::Current(), &other);
    EXPECT_TRUE(Tween::IsTweening(a.go));
    EXPECT_EQ(Tween::KillTweensOf(a.t), 1);
    EXPECT_FALSE(tw.IsActive());
}

TEST(Tween, AnObjectDestroyedByAnotherTweensCallbackIsNotTouched) {
    World w;
    auto& victim = w.e.CreateGameObject("victim");
    bool victimDone = false;
    // Both tweens end in frame 3. The call has to act before the move does, and the move must then
    // notice within the same pass that its target is gone.
    Tween::DelayedCall(0.1f, [&] { w.e.DestroyImmediate(victim); });
    Tween::Move(victim.transform(), {1, 0, 0}, 0.1f).OnComplete([&] { victimDone = true; });
    w.e.RunFrames(5);
    EXPECT_FALSE(victimDone);
}

TEST(Tween, CallbacksMayStartAndKillTweens) {
    World w;
    Tween second;
    Tween first = Tween::Move(w.t, {1, 0, 0}, 0.1f).OnComplete([&] {
        // This adds a tween while the system is in the middle of its update, so its list has to
        // tolerate growing during the pass.
        second = Tween::Move(w.t, {2, 0, 0}, 0.1f);
        first.Kill(); // killing oneself at the end is harmless
    });
    w.e.RunFrames(3);
    // The new tween is alive after frame 3 but has not moved the object yet; its own three frames
    // follow.
    EXPECT_FLOAT_EQ(w.t.position().x, 1.0f);
    EXPECT_TRUE(second.IsActive());
    w.e.RunFrames(3);
    EXPECT_FLOAT_EQ(w.t.position().x, 2.0f);
}

TEST(Tween, DelayedCallWaitsItsTime) {
    World w;
    std::vector<int> at;
    // Listing frame numbers checks both the time, 0.5 s or frame 15, and that the call comes only
    // once.
    Tween::DelayedCall(0.5f, [&] { at.push_back(w.e.time().frameCount()); }).SetUnscaled();
    w.e.time().set_timeScale(0);
    w.e.RunFrames(20);
    EXPECT_EQ(at, (std::vector<int>{15}));
}

TEST(Tween, WithoutAnEngineNothingPlays) {
    // This depends on the engines of earlier tests being gone, with the current engine reset when
    // they were destroyed.
    ASSERT_EQ(Engine::Current(), nullptr);
    LogCapture log;
    float v = 0;
    Tween tw = Tween::Value(0, 1, 1, [&](float x) { v = x; });
    // The failed creation returns an inert handle and logs one error, so callers can go on using
    // the result without a check.
    EXPECT_FALSE(tw.IsActive());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
