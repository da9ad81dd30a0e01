/*
 * Checks the engine's clocks: scaled time, unscaled time and the fixed steps that follow scaled
 * time. Engines here step by a set thirtieth of a second, so the expected counts are exact and do
 * not depend on the machine. A probe component counts fixed steps, and one test drives a bare Time
 * by hand to feed it a long frame.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Counts fixed steps and records the clocks seen inside them.
struct FixedProbe : Component {
    int steps = 0;
    float lastDelta = 0;
    float lastTime = 0;
    void FixedUpdate() override {
        ++steps;
        // Inside a fixed step the ordinary clocks read as the fixed ones, so this is the step
        // length and not the frame's delta.
        lastDelta = engine().time().deltaTime();
        lastTime = engine().time().time();
    }
};
} // namespace

TEST(Time, HeadlessFramesAreAThirtiethOfASecond) {
    Engine e;
    e.Step();
    EXPECT_FLOAT_EQ(e.time().deltaTime(), 1.0f / 30.0f);
    EXPECT_FLOAT_EQ(e.time().unscaledDeltaTime(), 1.0f / 30.0f);
    e.RunFrames(29);
    EXPECT_EQ(e.time().frameCount(), 30);
    EXPECT_NEAR(e.time().time(), 1.0f, 1e-5f);
    EXPECT_NEAR(e.time().unscaledTime(), 1.0f, 1e-5f);
    EXPECT_NEAR(e.time().realtimeSinceStartup(), 1.0f, 1e-5f);
}

TEST(Time, RunSecondsRunsWholeFramesOfRealTime) {
    Engine e;
    e.RunSeconds(1.0f);
    EXPECT_EQ(e.time().frameCount(), 30);
    e.time().set_timeScale(0);
    // Half a second at 30 frames a second adds 15 frames to the 30 already run.
    e.RunSeconds(0.5f);
    EXPECT_EQ(e.time().frameCount(), 45) << "real time runs on while scaled time is frozen";
}

TEST(Time, FixedStepsKeepPaceWithScaledTime) {
    Engine e;
    auto& probe = e.CreateGameObject("p").AddComponent<FixedProbe>();
    e.RunFrames(30);
    EXPECT_EQ(probe.steps, 50) << "one second of 0.02 s steps";
    EXPECT_FLOAT_EQ(probe.lastDelta, 0.02f);
    EXPECT_NEAR(probe.lastTime, 1.0f, 1e-5f);
    EXPECT_NEAR(e.time().fixedTime(), 1.0f, 1e-5f);

    e.RunFrames(300);
    // 330 frames make 11 seconds, and 11 / 0.02 = 550; time left over from a frame must carry into
    // the next.
    EXPECT_EQ(probe.steps, 550) << "no drift between 1/30 s frames and 0.02 s steps";
}

TEST(Time, TimeScaleStretchesScaledTimeAndFixedSteps) {
    struct Case {
        float scale;
        int frames;
        float scaledTime;
        int steps;
    };
    // Thirty frames are one real second, so the steps are scale / 0.02: 25, 100 and 0. At double
    // scale a frame covers about 0.067 s and so has to run several steps.
    for (Case c : {Case{0.5f, 30, 0.5f, 25}, Case{2.0f, 30, 2.0f, 100}, Case{0.0f, 30, 0.0f, 0}}) {
        SCOPED_TRACE(c.scale);
        Engine e;
        auto& probe = e.CreateGameObject("p").AddComponent<FixedProbe>();
        e.time().set_timeScale(c.scale);
        e.RunFrames(c.frames);
        EXPECT_NEAR(e.time().time(), c.scaledTime, 1e-5f);
        EXPECT_NEAR(e.time().unscaledTime(), 1.0f, 1e-5f);
        EXPECT_EQ(probe.steps, c.steps);
    }
}

TEST(Time, FreezingAndThawingResumesFromTheSameScaledTime) {
    Engine e;
    auto& probe = e.CreateGameObject("p").AddComponent<FixedProbe>();
    e.RunFrames(3);
    float frozenAt = e.time().time();
    int stepsAtFreeze = probe.steps;
    e.time().set_timeScale(0);
    e.RunFrames(10);
    EXPECT_FLOAT_EQ(e.time().time(), frozenAt);
    EXPECT_FLOAT_EQ(e.time().deltaTime(), 0.0f);
    EXPECT_GT(e.time().unscaledDeltaTime(), 0.0f);
    EXPECT_EQ(probe.steps, stepsAtFreeze);
    e.time().set_timeScale(1);
    e.Step();
    // The ten frozen frames must not be made up for: one frame after thawing adds one thirtieth
    // only.
    EXPECT_NEAR(e.time().time(), frozenAt + 1.0f / 30.0f, 1e-6f);
}

TEST(Time, NegativeScaleClampsToZeroAndStallsAreCapped) {
    Time t;
    t.set_timeScale(-3);
    EXPECT_EQ(t.timeScale(), 0.0f);
    t.set_timeScale(1);
    t.BeginFrame(5.0); // a long stall
    EXPECT_FLOAT_EQ(t.deltaTime(), t.maximumDeltaTime());
    // The cap holds back scaled time alone; the unscaled delta still reports the whole stall.
    EXPECT_FLOAT_EQ(t.unscaledDeltaTime(), 5.0f);
}

TEST(Time, ChangedFixedStepTakesEffect) {
    Engine e;
    auto& probe = e.CreateGameObject("p").AddComponent<FixedProbe>();
    e.time().set_fixedDeltaTime(0.01f);
    e.RunFrames(30);
    // One second of 0.01 s steps, twice as many as at the 0.02 s step.
    EXPECT_EQ(probe.steps, 100);
}
