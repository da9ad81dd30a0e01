/*
 * Drives RoutineHelper's timed callbacks through real engine frames and checks what each callback
 * received and when. Each test makes its own engine, starts one or more routines, steps the engine
 * by hand, then reads the values its lambdas stored in local variables. A frame advances 1/30 s of
 * real time and a fixed step is 0.02 s, and the frame counts and tolerances rest on these two
 * numbers. Two tests set EngineHelper::RunAfterDelay, which is tied to a component, against
 * RoutineHelper::DelayedCall, which is not. The lambdas capture locals by reference, so the engine
 * must be stepped while those locals are in scope.
 */
#include "game/foundation/RoutineHelper.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "game/foundation/EngineHelper.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::AnimationCurve;
using engine::Color;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Has no behaviour of its own; it only gives RunAfterDelay a component to be tied to.
class Owner : public engine::Component {};

// Runs frames until `done` holds or `limit` frames have passed; returns the frames run.
template <class F> int RunUntil(engine::Engine& e, F done, int limit = 600) {
    // The condition is tested before each step, so a condition that already holds costs no frame.
    // The default limit of 600 frames is 20 s, which ends the loop when a completion never comes;
    // callers must therefore still check the result.
    int frames = 0;
    while (!done() && frames < limit) {
        e.Step();
        ++frames;
    }
    return frames;
}

TEST(RoutineHelperTest, LerpReportsZeroAtOnceAndEndsOnExactlyOne) {
    engine::Engine e;
    e.Step();
    std::vector<float> values;
    int completions = 0;
    float startTime = e.time().time(), endTime = -1;
    RoutineHelper::Lerp(
        1, [&](float t) { values.push_back(t); },
        [&] {
            ++completions;
            endTime = e.time().time();
        });
    // No frame has run since the call, so this 0 was delivered from inside Lerp itself.
    ASSERT_EQ(values, std::vector<float>{0.0f});
    RunUntil(e, [&] { return completions > 0; });
    ASSERT_EQ(completions, 1);
    EXPECT_EQ(values.back(), 1.0f);
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i - 1], values[i]);
    // All values but the last stay below 1, so the end is reported once and not repeated on a
    // later frame.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        EXPECT_LT(values[i], 1.0f);
    // About one second of scaled time: at most one frame late.
    EXPECT_GE(endTime - startTime, 1.0f - 1e-4f);
    EXPECT_LE(endTime - startTime, 1.0f + 1.0f / 30 + 1e-4f);
    // Nothing more after completion.
    size_t n = values.size();
    e.RunFrames(5);
    EXPECT_EQ(values.size(), n);
    EXPECT_EQ(completions, 1);
}

// Shows that the curve's output goes to the callback unclamped: a fraction of 0.5 would arrive as
// 3, and the two ends as 2 and 4. The typed lerps further down do clamp.
TEST(RoutineHelperTest, CurveLerpPassesTheRawFractionThroughTheCurve) {
    engine::Engine e;
    // Overshoots: 2 at fraction 0, 4 at fraction 1, and flat at 4 beyond.
    AnimationCurve curve = AnimationCurve::Linear(0, 2, 1, 4);
    std::vector<float> values;
    bool done = false;
    RoutineHelper::Lerp(
        0.5f, curve, [&](float v) { values.push_back(v); }, [&] { done = true; });
    ASSERT_EQ(values.size(), 1u);
    EXPECT_FLOAT_EQ(values[0], 2);
    RunUntil(e, [&] { return done; });
    ASSERT_TRUE(done);
    EXPECT_FLOAT_EQ(values.back(), 4);
    // The no-completion form runs the same course.
    std::vector<float> plain;
    RoutineHelper::Lerp(0.5f, curve, [&](float v) { plain.push_back(v); });
    // Thirty frames are 1 s, twice the duration, so the end has been reached without a completion
    // callback to wait for.
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(plain.front(), 2);
    EXPECT_FLOAT_EQ(plain.back(), 4);
}

// A plain division of elapsed time by duration would give 0/0 for a zero duration in the first
// moment, and a value of the wrong sign for -1. The expected course has no such value in it: 0
// inside the call, then 1 on the next frame. Frozen time makes no difference, since no time has to
// pass.
TEST(RoutineHelperTest, ZeroOrNegativeDurationCompletesAtTheFirstResumeWithOne) {
    struct Case {
        float duration;
        float timeScale;
    };
    for (Case c : {Case{0, 1}, Case{0, 0}, Case{-1, 1}, Case{-1, 0}}) {
        SCOPED_TRACE("duration " + std::to_string(c.duration) + " scale " + std::to_string(c.timeScale));
        engine::Engine e;
        e.time().set_timeScale(c.timeScale);
        std::vector<float> values;
        int done = 0;
        RoutineHelper::Lerp(
            c.duration, [&](float t) { values.push_back(t); }, [&] { ++done; });
        // Completion waits for the first resume, so a caller can still store the returned handle
        // or finish its setup before the callback runs.
        EXPECT_EQ(done, 0);
        e.Step();
        EXPECT_EQ(done, 1);
        EXPECT_EQ(values, (std::vector<float>{0, 1}));
    }
}

TEST(RoutineHelperTest, FrozenTimeStopsScaledWorkWhileUnscaledWorkCompletes) {
    for (bool unscaled : {false, true}) {
        SCOPED_TRACE(unscaled ? "unscaled" : "scaled");
        engine::Engine e;
        e.time().set_timeScale(0);
        bool called = false, lerpDone = false, fixedDone = false;
        float last = -1;
        RoutineHelper::DelayedCall(
            0.2f, [&] { called = true; }, unscaled);
        RoutineHelper::Lerp(
            0.2f, [&](float t) { last = t; }, [&] { lerpDone = true; }, unscaled);
        // Fixed steps do not run while the game is frozen, whatever the clock.
        RoutineHelper::Lerp(
            0.2f, [](float) {}, [&] { fixedDone = true; }, unscaled, true);
        // Thirty frames are 1 s of real time against 0.2 s of work, so whatever has not finished
        // by now is held by the frozen clock and not by a lack of frames.
        e.RunFrames(30);
        EXPECT_EQ(called, unscaled);
        EXPECT_EQ(lerpDone, unscaled);
        // The scaled lerp still made its first report inside the call, so its last value is 0 and
        // not the initial -1.
        EXPECT_EQ(last, unscaled ? 1.0f : 0.0f);
        EXPECT_FALSE(fixedDone);
    }
}

TEST(RoutineHelperTest, ZeroDelayRunAfterDelayCallsInsideButDelayedCallWaitsAFrame) {
    engine::Engine e;
    auto& owner = e.CreateGameObject("owner").AddComponent<Owner>();
    e.Step();
    bool direct = false, delayed = false;
    // With a delay of 0 the action has run by the time RunAfterDelay returns, so the caller must
    // be ready for it to happen in the middle of its own code. DelayedCall with 0 always returns
    // first.
    EngineHelper::RunAfterDelay(owner, 0, [&] { direct = true; });
    EXPECT_TRUE(direct);
    RoutineHelper::DelayedCall(0, [&] { delayed = true; });
    EXPECT_FALSE(delayed);
    e.Step();
    EXPECT_TRUE(delayed);
}

TEST(RoutineHelperTest, DeactivatingTheCallerCancelsRunAfterDelayButNotDelayedCall) {
    engine::Engine e;
    auto& go = e.CreateGameObject("owner");
    auto& owner = go.AddComponent<Owner>();
    e.Step();
    bool own = false, helper = false;
    EngineHelper::RunAfterDelay(owner, 0.2f, [&] { own = true; });
    RoutineHelper::DelayedCall(0.2f, [&] { helper = true; });
    e.Step();
    // One frame, about 0.03 s, has passed, so both 0.2 s delays are still pending when the owner
    // goes inactive.
    go.SetActive(false);
    // Twenty frames are about 0.67 s, well past the delay: the helper's call is due, and the
    // owner's would be too had it not been cancelled.
    e.RunFrames(20);
    EXPECT_FALSE(own);
    EXPECT_TRUE(helper);
    // Coming back does not revive the cancelled call.
    go.SetActive(true);
    e.RunFrames(20);
    EXPECT_FALSE(own);
}

TEST(RoutineHelperTest, DestroyingTheCallerCancelsRunAfterDelay) {
    engine::Engine e;
    auto& go = e.CreateGameObject("owner");
    auto& owner = go.AddComponent<Owner>();
    bool own = false, helper = false;
    EngineHelper::RunAfterDelay(owner, 0.1f, [&] { own = true; });
    RoutineHelper::DelayedCall(0.1f, [&] { helper = true; });
    // No frame has run yet, so the 0.1 s delay cannot have ended before the owner is destroyed.
    e.Destroy(go);
    e.RunFrames(10);
    EXPECT_FALSE(own);
    EXPECT_TRUE(helper);
}

// The routines run on a driver object that outlives the scene in which they were started. Code
// that starts one must therefore not assume that a scene change ends it.
TEST(RoutineHelperTest, DelayedCallAndLerpKeepRunningAcrossASceneReload) {
    engine::Engine e;
    e.AddScene("Main", [](engine::Engine& en, engine::Scene&) { en.CreateGameObject("level"); });
    e.LoadSceneNow(0);
    bool called = false;
    float last = -1;
    RoutineHelper::DelayedCall(0.5f, [&] { called = true; });
    RoutineHelper::Lerp(0.5f, [&](float t) { last = t; });
    // The first call made the driver, on an object of its own name.
    RoutineHelper* driver = RoutineHelper::Instance();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(e.Find("RoutineHelper"), &driver->gameObject());
    e.Step();
    e.LoadScene(0);
    e.Step();
    // The same pointer and a count of one together show that the reload neither replaced the
    // driver nor added a second one, either of which would lose or split the running routines.
    EXPECT_EQ(RoutineHelper::Instance(), driver);
    EXPECT_EQ(e.FindObjectsOfType<RoutineHelper>().size(), 1u);
    e.RunFrames(20);
    EXPECT_TRUE(called);
    EXPECT_EQ(last, 1.0f);
}

TEST(RoutineHelperTest, RunCallsAtOnceAndUntilItsConditionFails) {
    engine::Engine e;
    int updates = 0, completions = 0;
    // The first update happens inside the call. After that the condition is tested before each
    // further update: with 1 and 2 it holds, giving updates 2 and 3, and with 3 it fails, so
    // completion runs once and no fourth update is made.
    RoutineHelper::Run([&] { ++updates; }, [&] { return updates < 3; }, [&] { ++completions; });
    EXPECT_EQ(updates, 1);
    e.RunFrames(10);
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(completions, 1);

    // With no condition it runs until stopped; a fixed-step one follows the fixed steps.
    int frames = 0, steps = 0;
    auto byFrame = RoutineHelper::Run([&] { ++frames; }, {});
    // The two empty arguments are the condition and the completion; the flags then choose scaled
    // time and fixed steps.
    auto byStep = RoutineHelper::Run([&] { ++steps; }, {}, {}, false, true);
    e.RunSeconds(1);
    // One update comes from the call itself and 30 from the frames of one second. The fixed-step
    // count below is built the same way, with 1 / 0.02 = 50 steps.
    EXPECT_EQ(frames, 1 + 30);
    EXPECT_EQ(steps, 1 + 50);
    RoutineHelper::StopRoutine(byFrame);
    e.RunFrames(5);
    EXPECT_EQ(frames, 31);
    EXPECT_TRUE(byStep.IsRunning());
    RoutineHelper::StopAllRoutines();
    EXPECT_FALSE(byStep.IsRunning());
}

TEST(RoutineHelperTest, StoppedLerpNeitherUpdatesNorCompletes) {
    engine::Engine e;
    int updates = 0;
    bool done = false, other = false;
    auto h = RoutineHelper::Lerp(
        1, [&](float) { ++updates; }, [&] { done = true; });
    RoutineHelper::Lerp(
        0.1f, [](float) {}, [&] { other = true; });
    e.RunFrames(2);
    RoutineHelper::StopRoutine(h);
    int seen = updates;
    // Sixty frames are 2 s, longer than the 1 s lerp, so a lerp that was still alive would have
    // completed by now.
    e.RunFrames(60);
    EXPECT_EQ(updates, seen);
    EXPECT_FALSE(done);
    EXPECT_TRUE(other);             // stopping one leaves the others alone
    RoutineHelper::StopRoutine({}); // an empty handle is ignored
}

TEST(RoutineHelperTest, FixedStepLerpAdvancesOncePerFixedStep) {
    engine::Engine e;
    std::vector<float> values;
    bool done = false;
    RoutineHelper::Lerp(
        0.1f, [&](float t) { values.push_back(t); }, [&] { done = true; }, false, true);
    e.RunSeconds(0.2f);
    ASSERT_TRUE(done);
    // 0.1 s at 0.02 s per step: the start value and five steps (a sixth when rounding falls short).
    ASSERT_GE(values.size(), 6u);
    ASSERT_LE(values.size(), 7u);
    // Step i lies at i * 0.02 / 0.1, so the entries after the start are 0.2, 0.4, 0.6 and 0.8. The
    // last entry is left out because it must be exactly 1 and is checked without tolerance below.
    for (size_t i = 1; i + 1 < values.size(); ++i)
        EXPECT_NEAR(values[i], 0.2f * static_cast<float>(i), 1e-3f);
    EXPECT_EQ(values.back(), 1.0f);
}

TEST(RoutineHelperTest, TypedLerpsInterpolateAndHandOverTheExactEndValue) {
    engine::Engine e;
    // Some channels rise and others fall, and most of these decimals have no exact binary form, so
    // an interpolated end may differ from the target in its last bits.
    const Color from{0.1f, 0.2f, 0.3f, 0.4f}, to{0.7f, 0.11f, 0.93f, 0.05f};
    std::vector<Color> colors;
    Color finalColor;
    RoutineHelper::LerpColor(
        from, to, 0.3f, [&](Color c) { colors.push_back(c); }, [&](Color c) { finalColor = c; });
    float lastFloat = 0, finalFloat = 0;
    RoutineHelper::LerpFloat(
        3, -1, 0.3f, [&](float v) { lastFloat = v; }, [&](float v) { finalFloat = v; });
    Vector3 finalVector;
    // A null update callback is allowed; the completion still gets its value.
    RoutineHelper::LerpVector3({1, 2, 3}, {-1, 0, 5}, 0.3f, nullptr, [&](Vector3 v) { finalVector = v; });
    Quaternion halfway, finalRotation;
    const Quaternion q0 = Quaternion::Euler(0, 0, 0), q1 = Quaternion::Euler(0, 0, 90);
    // A curve that stops at 0.5 leaves the rotation half way.
    RoutineHelper::LerpQuaternion(
        q0, q1, 0.3f, AnimationCurve::Linear(0, 0, 1, 0.5f), [&](Quaternion q) { halfway = q; },
        [&](Quaternion q) { finalRotation = q; });
    // Only the colour lerp's first report can be here, as no frame has run yet.
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_EQ(colors[0], from);
    e.RunFrames(15);
    EXPECT_EQ(finalColor, to);
    // Interpolation may round at the end; the completion value may not.
    EXPECT_NEAR(colors.back().a, to.a, 1e-6f);
    EXPECT_EQ(finalFloat, -1.0f);
    EXPECT_EQ(lastFloat, -1.0f);
    EXPECT_EQ(finalVector, (Vector3{-1, 0, 5}));
    // The curve ends at 0.5, so the last update gives half of 90 degrees. The completion below
    // still receives the full end rotation: it is handed the target itself, not the curve's last
    // result.
    EXPECT_NEAR(halfway.eulerAngles().z, 45, 1e-3f);
    EXPECT_TRUE(finalRotation == q1);
}

// The curve is -1 + 3t, so without clamping the first value would be 10 + 10 * -1 = 0 and the last
// 30. With it, the value rests at 10 until t = 1/3 and at 20 from t = 2/3.
TEST(RoutineHelperTest, TypedLerpClampsAnOvershootingCurve) {
    engine::Engine e;
    std::vector<float> values;
    // Runs from -1 to 2: the value must stay within the two ends.
    RoutineHelper::LerpFloat(10, 20, 0.3f, AnimationCurve::Linear(0, -1, 1, 2),
                             [&](float v) { values.push_back(v); });
    e.RunFrames(15);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.front(), 10.0f);
    EXPECT_EQ(values.back(), 20.0f);
    for (float v : values) {
        EXPECT_GE(v, 10.0f);
        EXPECT_LE(v, 20.0f);
    }
}

TEST(RoutineHelperTest, GenericLerpFormsRouteValuesAndCompletions) {
    engine::Engine e;
    const AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    // Used by forms 0 to 5, which compute the value with this delegate and pass it to a separate
    // update callback. Forms 6 to 11 give both ends and the fraction to one callback that does its
    // own mixing.
    LerpDelegate<float> lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    // Each form records what it saw: the first and last values and how it completed.
    struct Seen {
        std::vector<float> values;
        int plainDone = 0;
        std::vector<float> doneWith;
    };
    std::vector<Seen> seen(12);
    // The index is copied because it is a parameter of the outer lambda and is gone by the time a
    // frame calls the inner one; the vector lives as long as the test.
    auto record = [&](int i) { return [&, i](float v) { seen[i].values.push_back(v); }; };
    auto plain = [&](int i) { return [&, i] { ++seen[i].plainDone; }; };
    auto with = [&](int i) { return [&, i](float v) { seen[i].doneWith.push_back(v); }; };
    auto apply = [&](int i) {
        return [&, i](float a, float b, float t) { seen[i].values.push_back(a + (b - a) * t); };
    };

    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, lerp, record(0), plain(0));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, lerp, record(1), plain(1));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, lerp, record(2), with(2));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, lerp, record(3), with(3));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, lerp, record(4));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, lerp, record(5));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, apply(6), plain(6));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, apply(7), plain(7));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, apply(8), with(8));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, apply(9), with(9));
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, apply(10));
    // The trailing true is the unscaled flag. Game time runs at normal speed here, so the expected
    // values do not change.
    RoutineHelper::Lerp(2.0f, 4.0f, 0.2f, curve, apply(11), true);
    e.RunFrames(10);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE("form " + std::to_string(i));
        ASSERT_GE(seen[i].values.size(), 2u);
        EXPECT_FLOAT_EQ(seen[i].values.front(), 2);
        EXPECT_FLOAT_EQ(seen[i].values.back(), 4);
        // Forms 4, 5, 10 and 11 are in neither group, so the checks below also require that no
        // completion was recorded for them.
        const bool plainForm = i == 0 || i == 1 || i == 6 || i == 7;
        const bool withForm = i == 2 || i == 3 || i == 8 || i == 9;
        EXPECT_EQ(seen[i].plainDone, plainForm ? 1 : 0);
        EXPECT_EQ(seen[i].doneWith, withForm ? std::vector<float>{4.0f} : std::vector<float>{});
    }
}

TEST(RoutineHelperTest, GenericLerpWithoutUpdateStillCompletes) {
    engine::Engine e;
    int delegateCalls = 0;
    bool done = false;
    // The type is written out because braced lists give the compiler nothing to deduce it from.
    RoutineHelper::Lerp<Vector3>(
        {}, {1, 1, 1}, 0.1f,
        [&](Vector3 a, Vector3 b, float t) {
            ++delegateCalls;
            return Vector3::Lerp(a, b, t);
        },
        RoutineHelper::ValueCallback<Vector3>{}, [&] { done = true; });
    e.RunFrames(6);
    EXPECT_TRUE(done);
    EXPECT_EQ(delegateCalls, 0); // the update is skipped altogether
}

TEST(RoutineHelperTest, CaptureFreeCallbacksPickTheCompletionFormNotAFlag) {
    // A lambda without captures converts to bool too; it must still be taken as the callback.
    static int completions;
    completions = 0;
    engine::Engine e;
    RoutineHelper::Lerp(
        0.1f, [](float) {}, [] { ++completions; });
    RoutineHelper::Lerp(
        0.1f, AnimationCurve::Linear(0, 0, 1, 1), [](float) {}, [] { ++completions; });
    RoutineHelper::Lerp(
        2.0f, 4.0f, 0.1f, [](float a, float b, float t) { return a + (b - a) * t; }, [](float) {},
        [] { ++completions; });
    RoutineHelper::Lerp(
        2.0f, 4.0f, 0.1f, [](float, float, float) {}, [] { ++completions; });
    // A flag stays a flag: the unscaled lerp finishes while the game is frozen.
    e.time().set_timeScale(0);
    RoutineHelper::Lerp(
        0.1f, [](float t) { completions += t == 1.0f ? 100 : 0; }, true);
    e.RunFrames(6);
    // The four scaled lerps above are still waiting at their start, so the whole 100 comes from
    // the single report of exactly 1 by the unscaled one.
    EXPECT_EQ(completions, 100);
    e.time().set_timeScale(1);
    e.RunFrames(6);
    // Each of the four adds 1 once time moves again. A callback mistaken for a flag would never be
    // called and would leave the sum short.
    EXPECT_EQ(completions, 104);
}

TEST(RoutineHelperTest, CurrentTimeReadsTheChosenClock) {
    engine::Engine e;
    e.time().set_timeScale(0.5f);
    e.RunFrames(30); // one second of real time
    EXPECT_NEAR(RoutineHelper::GetCurrentTime(false, false), 0.5f, 1e-4f);
    EXPECT_NEAR(RoutineHelper::GetCurrentTime(true, false), 1.0f, 1e-4f);
    // The arguments are unscaled, then fixed. A fixed clock moves in steps and may lag the frame
    // clock by one of them, 0.02 s. At half speed one such step spans 0.04 s of real time, hence
    // the wider tolerance on the next line.
    EXPECT_NEAR(RoutineHelper::GetCurrentTime(false, true), 0.5f, 0.02f + 1e-4f);
    EXPECT_NEAR(RoutineHelper::GetCurrentTime(true, true), 1.0f, 0.04f + 1e-4f);
}

} // namespace
