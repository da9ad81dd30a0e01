/*
 * Tests the mixer without a sound device: each test starts, changes and stops voices as the game
 * does, then calls Mix itself as the device would and judges the stereo samples that come out.
 * Time passes for a voice only while frames are mixed, so the number of frames pulled decides
 * where each voice stands. The later tests use clips whose samples are made on demand: a start or
 * Prepare queues the work once someone listens, WaitForRenders lets it finish, and Collect tidies
 * up on the game's side. Their counters and gates show when a clip is rendered, how often, and
 * when its samples go.
 */
#include "engine/audio/AudioMixer.h"

#include "AudioTestClips.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>

using namespace engine;

namespace {

constexpr int kRate = AudioMixer::kSampleRate;

// Mixes `frames` stereo frames and returns them.
std::vector<float> Pull(AudioMixer& mixer, int frames) {
    // Two floats per frame, left then right. The value 7 lies outside the mixer's clipped range,
    // so a sample left unwritten stands out in any check.
    std::vector<float> out(static_cast<size_t>(frames) * 2, 7.0f); // junk: Mix must overwrite
    mixer.Mix(out.data(), frames);
    return out;
}

// Takes both channels and the absolute value, so a result of exactly 0 means that every sample is
// zero.
float Peak(const std::vector<float>& buffer) {
    float peak = 0;
    for (float s : buffer)
        peak = std::max(peak, std::fabs(s));
    return peak;
}

// Frames until the mixer goes quiet for good (the audible length of what it plays).
int AudibleFrames(AudioMixer& mixer, int limit) {
    // Stays at -1 if nothing is heard, which makes the returned length 0.
    int last = -1;
    constexpr int kBlock = 480;
    // Runs on to the limit even after silence, so that a voice sounding again late is caught.
    // Whole blocks are pulled: a limit of 1000 mixes 1440 frames, and the voices move on by that
    // much.
    for (int done = 0; done < limit; done += kBlock) {
        auto block = Pull(mixer, kBlock);
        for (int f = 0; f < kBlock; ++f)
            if (block[2 * f] != 0.0f) last = done + f;
    }
    return last + 1;
}

} // namespace

TEST(AudioMixer, PlayedSoundIsHeardOnBothChannelsAndIdleMixerIsSilent) {
    AudioMixer mixer;
    EXPECT_EQ(Peak(Pull(mixer, 512)), 0.0f) << "nothing playing: silence, junk overwritten";

    ASSERT_NE(mixer.Start(ToneClip(0.5f), {}), 0u);
    auto out = Pull(mixer, 4800);
    EXPECT_NEAR(Peak(out), 0.25f, 0.01f);
    for (int f = 0; f < 4800; ++f)
        ASSERT_EQ(out[2 * f], out[2 * f + 1]);
}

TEST(AudioMixer, MuteAndZeroVolumeSilenceButKeepTime) {
    struct Case {
        const char* what;
        float master;
        bool masterMute;
        float voiceVolume;
        bool voiceMute;
    };
    // Each case turns off one control and leaves the other three neutral, so a failure names the
    // control that does not silence.
    for (const Case& c :
         {Case{"master volume 0", 0, false, 1, false}, Case{"master mute", 1, true, 1, false},
          Case{"voice volume 0", 1, false, 0, false}, Case{"voice mute", 1, false, 1, true}}) {
        AudioMixer mixer;
        mixer.set_masterVolume(c.master);
        mixer.set_muted(c.masterMute);
        VoiceSettings s;
        s.volume = c.voiceVolume;
        s.mute = c.voiceMute;
        // A clip of 0.1 s is 4800 frames. The first pull covers half of it, so the voice must
        // still be playing; the second goes ten frames past the end.
        VoiceId id = mixer.Start(ToneClip(0.1f), s);
        EXPECT_EQ(Peak(Pull(mixer, 2400)), 0.0f) << c.what;
        EXPECT_TRUE(mixer.IsPlaying(id)) << c.what;
        Pull(mixer, 2400 + 10);
        EXPECT_FALSE(mixer.IsPlaying(id)) << c.what << ": a silenced voice still runs out on time";
    }
}

TEST(AudioMixer, VoicesAddAndVolumesScale) {
    AudioMixer mixer;
    VoiceSettings quarter;
    quarter.volume = 0.5f;
    mixer.Start(FlatClip(0.1f, 0.2f), {});
    mixer.Start(FlatClip(0.1f, 0.4f), quarter);
    mixer.set_masterVolume(0.5f);
    auto out = Pull(mixer, 100);
    // Works out as (0.2 + 0.2) * 0.5 = 0.2. The second voice has half volume and reaches a quarter
    // of its level only through the master volume.
    EXPECT_NEAR(out[0], (0.2f + 0.4f * 0.5f) * 0.5f, kPcmStep);
    // Index 199 is the right channel of the last of the 100 frames.
    EXPECT_NEAR(out[199], out[0], kPcmStep);
}

TEST(AudioMixer, LoudSumsAreClippedNotWrapped) {
    AudioMixer mixer;
    for (int i = 0; i < 3; ++i)
        mixer.Start(FlatClip(0.1f, 0.5f), {});
    auto out = Pull(mixer, 10);
    EXPECT_EQ(out[0], 1.0f);
    std::vector<int16_t> pcm(20);
    mixer.Mix(pcm.data(), 10);
    // The three voices sum to 1.5, which would be about 49150 as an integer; wrapped into 16 bits
    // that turns into a negative value, a loud crack instead of a flat top.
    EXPECT_EQ(pcm[0], 32767);
}

TEST(AudioMixer, PitchAndClipRateSetTheLength) {
    struct Case {
        float pitch;
        int clipRate;
        int expectedFrames; // output frames at 48 kHz for a 0.1 s clip
    };
    // The length in output frames is the clip's seconds times 48000 divided by the pitch. The
    // clip's own rate drops out: at 24000 Hz the clip has 2400 samples, read at half a sample per
    // frame, which is again 4800 frames at pitch 1.
    for (const Case& c : {Case{1, kRate, 4800}, Case{2, kRate, 2400}, Case{0.5f, kRate, 9600},
                          Case{1, 24000, 4800}, Case{2, 24000, 2400}}) {
        AudioMixer mixer;
        VoiceSettings s;
        s.pitch = c.pitch;
        mixer.Start(FlatClip(0.1f, 0.3f, c.clipRate), s);
        // The limit is well above the longest case, so a voice that runs on too long shows up as
        // well.
        EXPECT_NEAR(AudibleFrames(mixer, 20000), c.expectedFrames, 2)
            << "pitch " << c.pitch << " rate " << c.clipRate;
    }
}

TEST(AudioMixer, ResamplingInterpolatesBetweenSamples) {
    // Two samples at 24 kHz: the frame between them lands half-way.
    AudioMixer mixer;
    // Output frames 0, 1 and 2 read the clip at positions 0, 0.5 and 1, giving 0, 0.25 and 0.5.
    // The tests look at indices 0, 2 and 4, the left channel.
    mixer.Start(std::make_shared<AudioClip>("ramp", 24000, std::vector<float>{0.0f, 0.5f, 0.5f}), {});
    auto out = Pull(mixer, 3);
    EXPECT_NEAR(out[0], 0.0f, kPcmStep);
    EXPECT_NEAR(out[2], 0.25f, kPcmStep);
    EXPECT_NEAR(out[4], 0.5f, kPcmStep);
}

TEST(AudioMixer, LoopingVoiceWrapsWithoutAGapUntilStopped) {
    AudioMixer mixer;
    VoiceSettings s;
    s.loop = true;
    VoiceId id = mixer.Start(FlatClip(0.01f, 0.3f), s); // 480 frames
    // Five passes and 17 frames more, so the pull ends in the middle of a pass and crosses the
    // loop point several times.
    auto out = Pull(mixer, 480 * 5 + 17);
    for (size_t i = 0; i < out.size(); ++i)
        ASSERT_NEAR(out[i], 0.3f, kPcmStep) << "frame " << i / 2;
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Stop(id);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.voiceCount(), 0) << "gone for the game at once";

    // What the device hears: a short fade instead of a click, then silence.
    auto fade = Pull(mixer, AudioMixer::kStopFadeFrames);
    EXPECT_NEAR(fade[0], 0.3f, 0.01f);
    // The buffer holds two values per frame, so this index is the frame half-way through the fade,
    // where 0.3 has dropped to 0.15.
    EXPECT_NEAR(fade[AudioMixer::kStopFadeFrames], 0.15f, 0.01f);
    for (int f = 1; f < AudioMixer::kStopFadeFrames; ++f)
        ASSERT_LE(fade[2 * f], fade[2 * f - 2]);
    // The fade took up exactly kStopFadeFrames, so the very next frame must be silent.
    EXPECT_EQ(Peak(Pull(mixer, 100)), 0.0f);
}

TEST(AudioMixer, StopsBeforeAnyDeviceAndStaleFadesAreDroppedAtOnce) {
    AudioMixer quiet;
    VoiceId id = quiet.Start(FlatClip(0.1f, 0.3f), {});
    quiet.Stop(id);
    quiet.Collect();
    EXPECT_EQ(Peak(Pull(quiet, 10)), 0.0f) << "never heard, so nothing to fade";

    AudioMixer pulled;
    // This one pull is what sets the second mixer apart from the first: it has been listened to,
    // so a stopped voice may be given a fade.
    Pull(pulled, 1);
    id = pulled.Start(FlatClip(0.1f, 0.3f), {});
    pulled.Stop(id);
    pulled.Collect();
    pulled.Collect(); // the device went away: the fade does not wait for it
    EXPECT_EQ(Peak(Pull(pulled, 10)), 0.0f);
}

TEST(AudioMixer, PausedVoiceHoldsItsPlaceAndSeekMovesIt) {
    AudioMixer mixer;
    VoiceSettings s;
    VoiceId id = mixer.Start(FlatClip(0.01f, 0.3f), s); // 480 frames
    Pull(mixer, 400);
    s.paused = true;
    // Set hands over the whole settings struct, so the test keeps its copy and changes just the
    // pause flag.
    mixer.Set(id, s);
    EXPECT_EQ(Peak(Pull(mixer, 1000)), 0.0f);
    s.paused = false;
    mixer.Set(id, s);
    EXPECT_EQ(AudibleFrames(mixer, 1000), 80) << "the 80 frames left after the pause";

    VoiceId again = mixer.Start(FlatClip(0.01f, 0.3f), {});
    // Seek takes seconds: 0.005 s is frame 240 of 480, which leaves 240 to hear. The earlier voice
    // has already run out and adds nothing.
    mixer.Seek(again, 0.005);
    EXPECT_EQ(AudibleFrames(mixer, 1000), 240);
}

TEST(AudioMixer, FinishedVoicesAreCollectedOnTheGameSide) {
    AudioMixer mixer;
    // The clip is 48 frames long, so the pull of 100 below passes its end.
    VoiceId id = mixer.Start(FlatClip(0.001f, 0.3f), {});
    // A null clip and a clip without samples both give id 0 and no voice, which is why the count
    // further down is 1 and not 3.
    EXPECT_EQ(mixer.Start(nullptr, {}), 0u);
    EXPECT_EQ(mixer.Start(std::make_shared<AudioClip>("empty", kRate, std::vector<float>{}), {}), 0u);
    Pull(mixer, 100);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.voiceCount(), 1) << "the audio side only marks it";
    mixer.Collect();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

TEST(AudioMixer, Int16OutputFollowsTheFloatMix) {
    // Two mixers with the same voice, because a mix moves its voice on: one mixer could not give
    // the same stretch twice.
    AudioMixer a, b;
    a.Start(ToneClip(0.05f, 0.5f), {});
    b.Start(ToneClip(0.05f, 0.5f), {});
    std::vector<int16_t> pcm(1000 * 2);
    a.Mix(pcm.data(), 1000); // more than one internal chunk
    auto ref = Pull(b, 1000);
    for (size_t i = 0; i < pcm.size(); ++i)
        ASSERT_NEAR(pcm[i], ref[i] * 32767.0f, 1.0f) << i;
}

TEST(AudioMixer, AudioThreadCanPullWhileTheGameChangesVoices) {
    AudioMixer mixer;
    auto clip = ToneClip(0.01f);
    std::atomic<bool> done{false};
    std::atomic<int> buffers{0};
    // Plays the part of the device: it mixes without a break while the main thread starts,
    // changes, stops and collects voices.
    std::thread device([&] {
        std::vector<int16_t> out(256 * 2);
        while (!done.load()) {
            mixer.Mix(out.data(), 256);
            buffers.fetch_add(1);
        }
    });
    std::vector<VoiceId> live;
    for (int i = 0; i < 2000; ++i) {
        VoiceSettings s;
        // Runs through seven pitches from 0.5 to 2.0, while every third voice loops and so never
        // ends by itself.
        s.pitch = 0.5f + static_cast<float>(i % 7) * 0.25f;
        s.loop = i % 3 == 0;
        live.push_back(mixer.Start(clip, s));
        if (live.size() > 8) {
            // The oldest id may belong to a one-shot that has already run out and been collected,
            // so Stop has to accept an id whose voice is gone.
            mixer.Stop(live.front());
            live.erase(live.begin());
        }
        s.volume = 0.5f;
        mixer.Set(live.back(), s);
        mixer.Collect();
    }
    // The game loop may finish before the thread gets going, so this waits until the device has
    // mixed at least ten buffers.
    while (buffers.load() < 10)
        std::this_thread::yield();
    done = true;
    // The thread must end before the mixer and the buffer count it refers to go out of scope.
    device.join();
    for (VoiceId id : live)
        mixer.Stop(id);
    mixer.Collect();
    EXPECT_EQ(mixer.voiceCount(), 0);
}

namespace {

// A clip of `frames` samples at `level` that counts how often it is synthesised.
AudioClipPtr DeferredFlat(int frames, float level, int& renders) {
    // The clip is given its frame count up front and its samples through a function, so its length
    // is known before anything is rendered. The counter is held by reference and must outlive the
    // clip.
    return std::make_shared<AudioClip>("deferred", kRate, frames, [frames, level, &renders] {
        ++renders;
        return std::vector<float>(static_cast<size_t>(frames), level);
    });
}

TEST(AudioMixer, DeferredClipsAreRenderedOnlyOnceSomeoneListens) {
    AudioMixer mixer;
    int renders = 0;
    auto early = DeferredFlat(480, 0.2f, renders);
    EXPECT_FALSE(mixer.listened());
    VoiceId unheard = mixer.Start(early, {});
    EXPECT_EQ(renders, 0) << "nobody listens: nothing is synthesised";
    // This pull also marks the mixer as listened to, which changes how the second half of the test
    // behaves.
    EXPECT_EQ(Peak(Pull(mixer, 480)), 0.0f) << "the unrendered voice keeps time in silence";
    EXPECT_FALSE(mixer.IsPlaying(unheard)) << "and ends when its length has passed";
    EXPECT_EQ(renders, 0) << "never on the audio side";

    EXPECT_TRUE(mixer.listened()) << "a pull means someone listens";
    auto later = DeferredFlat(480, 0.2f, renders);
    mixer.Start(later, {});
    mixer.WaitForRenders();
    EXPECT_EQ(renders, 1) << "rendered once the start asked for it";
    EXPECT_NEAR(Pull(mixer, 480)[2 * 100], 0.2f, kPcmStep);
    mixer.Start(later, {});
    // Asks the clip itself for its samples; they are there already, so the renderer is not run
    // again.
    later->pcm();
    EXPECT_EQ(renders, 1) << "once per clip";
}

// A renderer that holds until the test lets it go, standing in for a long synthesis.
struct Gate {
    std::mutex m;
    std::condition_variable cv;
    // Goes from false to true once and never back, so a renderer that arrives after Open passes
    // straight through.
    bool open = false;
    void Open() {
        {
            std::lock_guard lock(m);
            open = true;
        }
        cv.notify_all();
    }
    void WaitOpen() {
        std::unique_lock lock(m);
        // The condition is tested under the lock, so neither a spurious wake-up nor an Open that
        // came first can leave the renderer in the wrong state.
        cv.wait(lock, [this] { return open; });
    }
};

AudioClipPtr Gated(std::vector<float> samples, Gate& gate) {
    const int frames = static_cast<int>(samples.size());
    // The samples are copied into the renderer but the gate is only referred to, so a test must
    // open it and wait for the renders before the gate goes out of scope.
    return std::make_shared<AudioClip>("gated", kRate, frames, [samples, &gate] {
        gate.WaitOpen();
        return samples;
    });
}

TEST(AudioMixer, AStartNeverWaitsForSynthesis) {
    AudioMixer mixer;
    // Stands in for a first pull, so that a start asks for its clip to be rendered.
    mixer.set_listened(true);
    Gate gate;
    auto hit = Gated(std::vector<float>(4800, 0.25f), gate);
    // Music whose first half is louder than its second, to tell where it is.
    std::vector<float> tune(960, 0.1f);
    std::fill(tune.begin(), tune.begin() + 480, 0.5f);
    auto music = Gated(tune, gate);
    VoiceId shot = mixer.Start(hit, {});
    VoiceSettings looping;
    looping.loop = true;
    mixer.Start(music, looping);
    ASSERT_NE(shot, 0u) << "the start returned while its clip is still being made";
    EXPECT_FALSE(hit->rendered());
    EXPECT_EQ(Peak(Pull(mixer, 480)), 0.0f) << "silent until the clip is ready";

    gate.Open();
    mixer.WaitForRenders();
    EXPECT_EQ(mixer.pendingRenders(), 0u);
    auto out = Pull(mixer, 480);
    // The hit gives 0.25 and the music 0.5, together 0.75. Had the music kept time while it
    // waited, it would be in its quiet half and the sum would be 0.35.
    EXPECT_NEAR(out[2 * 10], 0.75f, kPcmStep) << "both heard once ready, the music from its start";
    // The one-shot kept time while it waited: 480 of its 4800 frames went by unheard.
    Pull(mixer, 3360);
    // By now 480 + 480 + 3360 = 4320 of the 4800 frames have passed; the next pull reaches the end
    // exactly.
    EXPECT_TRUE(mixer.IsPlaying(shot));
    Pull(mixer, 480);
    EXPECT_FALSE(mixer.IsPlaying(shot)) << "the one-shot ends on time, not late by its wait";
}

TEST(AudioMixer, PreparedClipsAreRenderedInTheBackgroundOnlyWhenHeard) {
    int renders = 0;
    {
        AudioMixer unheard;
        unheard.Prepare(DeferredFlat(480, 0.2f, renders));
        EXPECT_EQ(unheard.pendingRenders(), 0u) << "nobody listens: nothing is queued";
    }
    AudioMixer mixer;
    mixer.set_listened(true);
    std::vector<AudioClipPtr> clips;
    for (int i = 0; i < 5; ++i) {
        clips.push_back(DeferredFlat(480, 0.1f, renders));
        mixer.Prepare(clips.back());
        mixer.Prepare(clips.back());
    }
    mixer.WaitForRenders();
    EXPECT_EQ(renders, 5) << "each clip once, however often it was asked for";
    for (const auto& c : clips)
        EXPECT_TRUE(c->rendered());
    mixer.Start(clips[0], {});
    EXPECT_NEAR(Pull(mixer, 48)[2 * 10], 0.1f, kPcmStep) << "a prepared clip sounds from its first buffer";
}

TEST(AudioMixer, ALoopStartedBeforeAnyoneListenedIsRenderedOnceSomeoneDoes) {
    AudioMixer mixer;
    int renders = 0;
    VoiceSettings looping;
    looping.loop = true;
    // No render is asked for at this point, since nobody has listened yet. Unlike a one-shot, the
    // loop is still there when somebody does, and the Collect after the pull asks for it.
    mixer.Start(DeferredFlat(480, 0.3f, renders), looping);
    EXPECT_EQ(Peak(Pull(mixer, 480)), 0.0f);
    mixer.Collect(); // the game's frame after the first pull
    mixer.WaitForRenders();
    EXPECT_EQ(renders, 1);
    EXPECT_NEAR(Pull(mixer, 48)[2 * 10], 0.3f, kPcmStep);
}

// A deferred ramp (every sample different), counting its renders.
AudioClipPtr DeferredRamp(int frames, int& renders) {
    return std::make_shared<AudioClip>("ramp", kRate, frames, [frames, &renders] {
        ++renders;
        std::vector<float> samples(static_cast<size_t>(frames));
        for (size_t i = 0; i < samples.size(); ++i)
            samples[i] = 0.5f * std::sin(0.01f * static_cast<float>(i));
        return samples;
    });
}

TEST(AudioMixer, AReleasedClipIsKeptWhilePlayedThenDroppedAndSoundsTheSameWhenStartedAgain) {
    AudioMixer mixer;
    mixer.set_listened(true);
    int renders = 0;
    auto track = DeferredRamp(4800, renders);
    VoiceSettings looping;
    looping.loop = true;
    VoiceId first = mixer.Start(track, looping);
    mixer.WaitForRenders();
    // The first 960 frames after the clip is ready, kept for the exact comparison at the end.
    const auto heard = Pull(mixer, 960);

    mixer.Release(track);
    EXPECT_TRUE(track->rendered()) << "a voice still plays it";
    EXPECT_EQ(mixer.pendingReleases(), 1u);
    EXPECT_NE(Peak(Pull(mixer, 480)), 0.0f);
    mixer.Stop(first);
    // The stopped voice still needs the clip for its fade, so the fade has to be mixed before the
    // samples can go.
    Pull(mixer, AudioMixer::kStopFadeFrames + 10); // the stop fades out
    mixer.Collect();
    mixer.Collect();
    EXPECT_FALSE(track->rendered()) << "no voice holds it: its samples are gone";
    EXPECT_EQ(track->sampleBytes(), 0u);
    EXPECT_EQ(mixer.pendingReleases(), 0u);

    mixer.Start(track, looping);
    mixer.WaitForRenders();
    EXPECT_EQ(renders, 2) << "rendered again for the new start";
    // Compares floats exactly, which works because the renderer gives the same samples each time
    // and the wait above lets the voice begin with its clip ready.
    EXPECT_EQ(Pull(mixer, 960), heard) << "the same samples, the same mix";
}

TEST(AudioMixer, ReleaseKeepsWhatCannotBeMadeAgainOrIsWantedAgain) {
    int renders = 0;
    {
        AudioMixer mixer;
        auto made = ToneClip(0.1f);
        mixer.Release(made);
        EXPECT_TRUE(made->rendered()) << "a clip with no renderer keeps its samples";
        EXPECT_EQ(mixer.pendingReleases(), 0u);
    }
    {
        AudioMixer mixer;
        mixer.set_listened(true);
        auto again = DeferredRamp(480, renders);
        mixer.Prepare(again);
        mixer.WaitForRenders();
        VoiceId v = mixer.Start(again, {});
        mixer.Release(again);
        mixer.Start(again, {}); // asked for again before the first voice ended
        mixer.Stop(v);
        // Longer than the clip, so the second voice has ended too and the samples are not kept
        // just because a voice still plays them.
        Pull(mixer, 960);
        mixer.Collect();
        mixer.Collect();
        EXPECT_TRUE(again->rendered()) << "a start after the release cancels it";
    }
    {
        AudioMixer mixer;
        mixer.set_listened(true);
        Gate gate;
        std::atomic<bool> started{false};
        auto busy = std::make_shared<AudioClip>("busy", kRate, 480, [&] {
            started = true;
            gate.WaitOpen();
            return std::vector<float>(480, 0.2f);
        });
        mixer.Prepare(busy);
        // Waits until the worker is inside the renderer of the first clip; only then is the second
        // clip sure to stay in the queue behind it.
        while (!started)
            std::this_thread::yield();
        renders = 0;
        auto queued = DeferredRamp(480, renders);
        mixer.Prepare(queued);
        mixer.Release(queued);
        mixer.Release(busy);
        // Only the clip being rendered counts as pending; the queued one is let go at once.
        EXPECT_EQ(mixer.pendingReleases(), 1u) << "the worker is rendering it: no waiting for it";
        // Has to come before WaitForRenders, which would otherwise wait for a renderer that is
        // itself waiting for the gate.
        gate.Open();
        mixer.WaitForRenders();
        EXPECT_EQ(renders, 0) << "a released clip still in the queue is not rendered";
        mixer.Collect();
        EXPECT_FALSE(busy->rendered()) << "a clip released while rendered goes once it is done";
        EXPECT_EQ(mixer.pendingReleases(), 0u);
    }
}

} // namespace
