#include "game/foundation/Timer.h"

#include "foundation/FrameClock.h"

#include <gtest/gtest.h>

namespace {

// Steps the engine once and updates the timer inside that frame, as an owner's Update would.
void Tick(engine::Engine& e, Timer& t, int frames = 1) {
    for (int i = 0; i < frames; ++i) {
        e.Step();
        t.Update();
    }
}

TEST(TimerTest, RepeatFiresOnTheFourthUpdateAndRestartsAtFullLength) {
    auto e = EngineWithFrames(0.3);
    int done = 0;
    std::vector<float> timeAtUpdate;
    Timer t(
        1, Timer::TimerSetting::Repeat, [&] { ++done; }, [&] { timeAtUpdate.push_back(t.time); });
    Tick(*e, t, 3);
    EXPECT_EQ(done, 0);
    Tick(*e, t);
    EXPECT_EQ(done, 1);
    // The overshoot of 0.2 is dropped: the next run starts at 1, not 0.8.
    EXPECT_FLOAT_EQ(t.time, 1);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_FALSE(t.IsDone());
    // onUpdate runs on every update, also the one that finished the run (after the restart).
    ASSERT_EQ(timeAtUpdate.size(), 4u);
    EXPECT_FLOAT_EQ(timeAtUpdate[3], 1);
    Tick(*e, t, 4);
    EXPECT_EQ(done, 2);
}

TEST(TimerTest, OnceStopsAtZeroAndReportsDone) {
    auto e = EngineWithFrames(0.3);
    int done = 0, updates = 0;
    Timer t(
        0.5f, Timer::TimerSetting::Once, [&] { ++done; }, [&] { ++updates; });
    Tick(*e, t);
    EXPECT_FALSE(t.IsDone());
    EXPECT_NEAR(t.GetNormalizedTime(), 0.6f, 1e-5f);
    Tick(*e, t);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t.IsDone());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(updates, 2);
    // Stopped: further updates neither count nor call back.
    float left = t.time;
    Tick(*e, t, 3);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(updates, 2);
    EXPECT_FLOAT_EQ(t.time, left);
    t.Restart();
    EXPECT_FLOAT_EQ(t.time, 0.5f);
    EXPECT_FALSE(t.IsDone());
    EXPECT_TRUE(t.IsPlaying());
}

TEST(TimerTest, BlankTimerNeitherRunsNorCountsUntilInit) {
    auto e = EngineWithFrames(0.3);
    Timer t;
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_FLOAT_EQ(t.GetNormalizedTime(), 1); // no length: over, and a number
    // Even resumed, a blank timer has multiplier 0 and does not count.
    t.Resume();
    t.SetTime(1);
    Tick(*e, t, 5);
    EXPECT_FLOAT_EQ(t.time, 1);
    int done = 0;
    t.Init(0.2f, Timer::TimerSetting::Once, [&] { ++done; });
    EXPECT_FLOAT_EQ(t.multiplier, 1);
    Tick(*e, t);
    EXPECT_EQ(done, 1);
}

TEST(TimerTest, PauseMultiplierAndPhysicsClock) {
    auto e = EngineWithFrames(0.3);
    Timer t(10, Timer::TimerSetting::Once);
    t.Pause();
    Tick(*e, t);
    EXPECT_FLOAT_EQ(t.time, 10);
    t.Resume();
    t.SetMultiplier(2);
    Tick(*e, t);
    EXPECT_NEAR(t.time, 9.4f, 1e-5f);
    // Physics timers take the fixed step's delta, whatever the frame took.
    t.SetMultiplier(1);
    t.SetUpdateType(Timer::UpdateType::Physics);
    Tick(*e, t);
    EXPECT_NEAR(t.time, 9.4f - e->time().fixedDeltaTime(), 1e-5f);
    // Scaled frame time: a frozen game freezes an Update timer.
    t.SetUpdateType(Timer::UpdateType::Update);
    e->time().set_timeScale(0);
    float before = t.time;
    Tick(*e, t, 3);
    EXPECT_FLOAT_EQ(t.time, before);
}

TEST(TimerTest, TimeEditsAndExtraDoneActions) {
    auto e = EngineWithFrames(0.3);
    std::vector<int> order;
    Timer t(1, Timer::TimerSetting::Once, [&] { order.push_back(1); });
    t.AddOnDoneAction([&] { order.push_back(2); });
    t.AddOnDoneAction({}); // nothing to add
    t.AddTime(0.5f);
    EXPECT_FLOAT_EQ(t.startTime, 1.5f);
    EXPECT_FLOAT_EQ(t.time, 1.5f);
    EXPECT_FLOAT_EQ(t.GetNormalizedTime(), 0);
    t.SetTime(0.3f);
    EXPECT_FLOAT_EQ(t.startTime, 0.3f);
    Tick(*e, t);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(TimerTest, DoneCallbackMayReinitialiseItsOwnTimer) {
    auto e = EngineWithFrames(0.3);
    int phases = 0;
    Timer t;
    std::function<void()> next = [&] {
        ++phases;
        if (phases < 3) t.Init(0.2f, Timer::TimerSetting::Repeat, next);
    };
    t.Init(0.2f, Timer::TimerSetting::Repeat, next);
    Tick(*e, t, 4);
    EXPECT_EQ(phases, 4);
}

} // namespace
