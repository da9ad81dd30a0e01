#include "engine/core/Engine.h"
#include "game/feedback/FeedbackManager.h"

#include <gtest/gtest.h>

namespace {

// The battle's time scale as the frames go by, one reading per frame.
std::vector<float> ScalesOver(engine::Engine& e, int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
        e.Step();
        out.push_back(e.time().timeScale());
    }
    return out;
}

TEST(TimeEffects, AHitStopCrawlsForATenthOfASecondAfterItsDelayThenRunsAgain) {
    engine::Engine e;
    const double before = e.time().preciseTime();
    FeedbackManager::HitStop();
    // Frames of 1/30 s: the delay of 0.065 s is over in the second frame, the crawl of 0.1 s
    // in the fifth (0.165 s of real time in all).
    const std::vector<float> scales = ScalesOver(e, 8);
    const std::vector<float> expected = {1, 0.05f, 0.05f, 0.05f, 1, 1, 1, 1};
    EXPECT_EQ(scales, expected);
    EXPECT_LT(e.time().preciseTime() - before, 8.0 / 30.0 - 0.08) << "the battle lost most of the crawl";
}

TEST(TimeEffects, SlowMotionEasesInHoldsAndEasesBack) {
    engine::Engine e;
    FeedbackManager::SlowMotion(0.2f, 0.3f, 0.2f, 0.25f);
    const std::vector<float> scales = ScalesOver(e, 30);
    EXPECT_LT(scales[2], 1);
    EXPECT_GT(scales[2], 0.25f) << "still easing in";
    EXPECT_FLOAT_EQ(scales[10], 0.25f);
    EXPECT_GT(scales[18], 0.25f) << "easing out";
    EXPECT_FLOAT_EQ(scales.back(), 1);
}

// A hit stop inside a slow motion ends it: afterwards the battle runs at its own speed.
TEST(TimeEffects, AHitStopCancelsTheSlowMotionAndHandsBackTheBattlesSpeed) {
    engine::Engine e;
    FeedbackManager::SlowMotion(0.1f, 2, 0.1f, 0.3f);
    e.RunFrames(8);
    ASSERT_FLOAT_EQ(e.time().timeScale(), 0.3f);
    FeedbackManager::HitStop(0.1f, 0);
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0.05f);
    e.RunFrames(10);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1);
    e.RunFrames(60);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 1) << "the cancelled slow motion does not come back";
}

// A popup that freezes the battle during a hit stop or slow motion keeps it frozen, and a
// battle at double speed gets its double speed back.
TEST(TimeEffects, APauseOrASpeedChosenMeanwhileIsNeverUndone) {
    engine::Engine e;
    FeedbackManager::HitStop(0.2f, 0);
    e.RunFrames(2);
    e.time().set_timeScale(0);
    e.RunFrames(20);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);

    e.time().set_timeScale(1);
    FeedbackManager::SlowMotion(0.1f, 0.2f, 0.1f, 0.5f);
    e.RunFrames(4);
    e.time().set_timeScale(0);
    e.RunFrames(30);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0);

    e.time().set_timeScale(2);
    FeedbackManager::HitStop(0.1f, 0);
    e.RunFrames(2);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 0.05f);
    e.RunFrames(10);
    EXPECT_FLOAT_EQ(e.time().timeScale(), 2);
}

} // namespace
