/*
 * Tests a source through a headless engine that is stepped by hand, together with the mixer voices
 * that the source starts. Two clocks are at work: the source's own time moves with engine steps,
 * while a voice's place in the mix moves only when a test pulls frames, so a source can end
 * without a single frame being mixed. Changes to plain fields such as volume, loop or clip take
 * effect with the next step, whereas Play, Pause, Stop and deactivation act at once.
 */
#include "engine/audio/AudioSource.h"

#include "AudioTestClips.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace engine;

namespace {

// One source on one object in a headless engine (frames of 1/30 s).
struct SourceFixture {
    Engine engine;
    // The object and the source are references into the engine, so the engine must stay the first
    // member: it is built before them and destroyed after them.
    GameObject& go = engine.CreateGameObject("voice");
    AudioSource& source = go.AddComponent<AudioSource>();
    AudioMixer& mixer() { return engine.GetSystem<AudioSystem>().mixer(); }
    // Pulling frames moves the mixer's voices on but leaves the source's clock where it is.
    float MixPeak(int frames = 960) {
        std::vector<float> out(static_cast<size_t>(frames) * 2);
        mixer().Mix(out.data(), frames);
        float peak = 0;
        for (float s : out)
            peak = std::max(peak, std::fabs(s));
        return peak;
    }
};

// Frames until the source stops playing (or -1 within the limit).
int FramesUntilStopped(Engine& engine, const AudioSource& source, int limit = 300) {
    // Counts from 1, so the result is the number of steps taken up to and including the one that
    // ended the source.
    for (int frame = 1; frame <= limit; ++frame) {
        engine.Step();
        if (!source.isPlaying()) return frame;
    }
    return -1;
}

} // namespace

TEST(AudioSource, StopsAtTheClipEndOnTheHeadlessClock) {
    struct Case {
        float clipSeconds;
        float pitch;
        int frames; // frames of 1/30 s until isPlaying turns false
    };
    // The frame count is seconds divided by pitch times 30, rounded up: 0.5 s at pitch 2 lasts
    // 0.25 s or 7.5 frames, so the source ends with frame 8.
    for (const Case& c : {Case{0.5f, 1, 15}, Case{0.5f, 2, 8}, Case{0.1f, 1, 3}, Case{1.0f, 0.5f, 60}}) {
        SourceFixture f;
        f.source.clip = FlatClip(c.clipSeconds, 0.2f);
        f.source.pitch = c.pitch;
        f.source.Play();
        EXPECT_TRUE(f.source.isPlaying());
        EXPECT_EQ(FramesUntilStopped(f.engine, f.source), c.frames)
            << c.clipSeconds << " s at pitch " << c.pitch;
        EXPECT_EQ(f.source.time(), 0.0f);
        // The mixer is checked after one more step.
        f.engine.Step();
        EXPECT_EQ(f.mixer().voiceCount(), 0) << "the voice is gone once the source ended";
        EXPECT_EQ(f.engine.GetSystem<AudioSystem>().activeSourceCount(), 0);
    }
}

TEST(AudioSource, RealTimeDrivesItWhileTheGameIsFrozen) {
    SourceFixture f;
    // Game time stands still, yet the 0.2 s clip must still end after 0.2 * 30 = 6 steps.
    f.engine.time().set_timeScale(0);
    f.source.clip = FlatClip(0.2f, 0.2f);
    f.source.Play();
    EXPECT_EQ(FramesUntilStopped(f.engine, f.source), 6);
}

TEST(AudioSource, LoopingSourceWrapsAndPlaysUntilStopped) {
    SourceFixture f;
    f.source.clip = FlatClip(0.25f, 0.2f);
    f.source.loop = true;
    f.source.Play();
    f.engine.RunFrames(10); // 1/3 s: once round and 1/12 s in
    EXPECT_TRUE(f.source.isPlaying());
    EXPECT_NEAR(f.source.time(), 1.0f / 3.0f - 0.25f, 1e-4f);
    f.engine.RunFrames(300);
    EXPECT_TRUE(f.source.isPlaying());
    EXPECT_GT(f.MixPeak(), 0.0f);

    f.source.Stop();
    EXPECT_FALSE(f.source.isPlaying());
    f.MixPeak(AudioMixer::kStopFadeFrames); // the voice fades out
    EXPECT_EQ(f.MixPeak(), 0.0f);
    EXPECT_EQ(f.mixer().voiceCount(), 0);
}

TEST(AudioSource, TurningLoopOffLetsTheCurrentPassFinish) {
    SourceFixture f;
    f.source.clip = FlatClip(0.5f, 0.2f);
    f.source.loop = true;
    f.source.Play();
    f.engine.RunFrames(20); // 2/3 s: 1/6 s into the second pass
    f.source.loop = false;
    // One third of a second of the second pass is left, which is 10 frames.
    EXPECT_EQ(FramesUntilStopped(f.engine, f.source), 10);
}

TEST(AudioSource, PlayRestartsAndPauseHolds) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.source.Play();
    f.engine.RunFrames(15);
    EXPECT_NEAR(f.source.time(), 0.5f, 1e-4f);
    f.source.Play();
    EXPECT_EQ(f.source.time(), 0.0f) << "playing again starts over";
    EXPECT_EQ(f.mixer().voiceCount(), 1) << "and does not leave the old voice sounding";

    f.engine.RunFrames(6);
    f.source.Pause();
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_TRUE(f.source.isPaused());
    f.engine.RunFrames(30);
    EXPECT_NEAR(f.source.time(), 0.2f, 1e-4f);
    EXPECT_EQ(f.MixPeak(), 0.0f);
    f.source.Play();
    EXPECT_TRUE(f.source.isPlaying());
    EXPECT_NEAR(f.source.time(), 0.2f, 1e-4f) << "playing a paused source carries on";
    EXPECT_GT(f.MixPeak(), 0.0f);
    // Playback stood at 0.2 s through the pause, so 0.8 s or 24 frames remain.
    EXPECT_EQ(FramesUntilStopped(f.engine, f.source), 24);
}

TEST(AudioSource, SettingsReachTheMixerAfterTheFrame) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.4f);
    f.source.Play();
    // Heard before any step, so Play itself starts the voice; the later changes need a step to
    // arrive.
    EXPECT_NEAR(f.MixPeak(10), 0.4f, kPcmStep);
    f.source.volume = 0.5f;
    f.engine.Step();
    EXPECT_NEAR(f.MixPeak(10), 0.2f, kPcmStep);
    f.source.mute = true;
    f.engine.Step();
    EXPECT_EQ(f.MixPeak(10), 0.0f);
    EXPECT_TRUE(f.source.isPlaying()) << "mute silences, it does not stop";
}

TEST(AudioSource, OneShotsLayerOverTheClipAndEndOnTheirOwn) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.source.Play();
    f.source.PlayOneShot(FlatClip(0.1f, 0.2f), 0.5f);
    // The clip's 0.2 plus the one-shot's 0.2 at half volume makes 0.3.
    EXPECT_NEAR(f.MixPeak(10), 0.3f, kPcmStep);
    // Four frames are 0.133 s, past the one-shot's end. Only ten frames were mixed, so the voice
    // is ended by the source's clock, not by the mix running out.
    f.engine.RunFrames(4);
    EXPECT_EQ(f.mixer().voiceCount(), 1) << "the one-shot ended after 0.1 s";

    f.source.Stop();
    f.source.PlayOneShot(FlatClip(0.1f, 0.2f));
    EXPECT_TRUE(f.source.isPlaying()) << "a sounding one-shot counts as playing";
    EXPECT_EQ(FramesUntilStopped(f.engine, f.source), 3);
}

TEST(AudioSource, DeactivatingOrDestroyingStopsIt) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.source.Play();
    f.go.SetActive(false);
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_EQ(f.mixer().voiceCount(), 0);

    f.go.SetActive(true);
    // A looping source cannot end by itself, so if the voice is gone after the step, destroying
    // the object removed it.
    f.source.loop = true;
    f.source.Play();
    f.engine.Destroy(f.go);
    f.engine.Step();
    EXPECT_EQ(f.mixer().voiceCount(), 0);
    EXPECT_EQ(f.engine.GetSystem<AudioSystem>().activeSourceCount(), 0);
}

TEST(AudioSource, InactiveOrClipLessSourcesDoNotPlay) {
    SourceFixture f;
    f.source.Play();
    EXPECT_FALSE(f.source.isPlaying()) << "no clip: nothing to play";

    // Set up after the first Play, so the warning it finds must come from the inactive object,
    // named by the fixture.
    LogCapture log;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.go.SetActive(false);
    f.source.Play();
    EXPECT_FALSE(f.source.isPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'voice'"));
    EXPECT_EQ(f.mixer().voiceCount(), 0);
}

TEST(AudioSource, SwappingTheClipWhilePlayingStopsIt) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.source.Play();
    f.source.clip = FlatClip(1.0f, 0.3f);
    f.engine.Step();
    EXPECT_FALSE(f.source.isPlaying());
    // Silent at once, with no fade: nothing was mixed before the swap, so the old voice was never
    // heard.
    EXPECT_EQ(f.MixPeak(), 0.0f);
}

TEST(AudioSource, SeekingMovesTheClockAndTheVoice) {
    SourceFixture f;
    f.source.clip = FlatClip(1.0f, 0.2f);
    f.source.Play();
    f.source.set_time(0.95f);
    // From 0.95 s, 0.05 s or 1.5 frames are left, so the source ends on the second step.
    EXPECT_EQ(FramesUntilStopped(f.engine, f.source), 2);
    // The source has already stopped here, so the clamp to the clip's length holds for an idle
    // source as well.
    f.source.set_time(5.0f);
    EXPECT_EQ(f.source.time(), 1.0f) << "clamped to the clip";
}
