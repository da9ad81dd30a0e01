#pragma once
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipRenderQueue.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Identifies one voice of the mixer; 0 is "no voice".
using VoiceId = uint64_t;

// How one voice plays: its gain, its speed, and whether it loops, waits or is silenced.
struct VoiceSettings {
    float volume = 1; // 0..1
    float pitch = 1;  // playback speed: 2 plays an octave up in half the time
    bool loop = false;
    bool paused = false;
    bool mute = false;
};

// Mixes every playing voice into interleaved stereo at 48 kHz, resampling each clip by its own
// sample rate and pitch, with a master volume and a master mute.
//
// Threading: the game thread starts, changes and stops voices; an audio thread (the device
// callback) calls Mix. Both sides take one mutex, the game side only for a few field writes
// and the audio side for the length of one buffer; Mix never allocates, never logs and never
// frees a clip (a voice that runs out is only marked, and Collect drops it on the game thread).
// Master volume and mute are atomics and need no lock. Once a device pulls, a stopped voice
// fades out over a few milliseconds instead of cutting off with a click; to the game it is gone
// at once. Destroy the mixer only after the
// device has stopped calling it (the owner hands it out as a shared pointer for that).
//
// Deferred clips are rendered on the mixer's worker thread once someone listens (a device, or
// a test that pulls buffers: see set_listened); a voice whose clip is not ready yet keeps time
// in silence and is heard from where it has got to once it is. Nobody listening, voices only
// keep time, so a run without sound never pays for synthesis.
class AudioMixer {
  public:
    static constexpr int kSampleRate = 48000;
    static constexpr int kChannels = 2;
    // Playback speeds outside this range are clamped (0 would never end).
    static constexpr float kMinPitch = 0.01f;
    static constexpr float kMaxPitch = 16.0f;
    // Frames a stopped voice takes to fade out (5 ms).
    static constexpr int kStopFadeFrames = 240;

    AudioMixer();

    // Starts a voice at `startSeconds` into the clip. Returns 0 for a missing or empty clip.
    VoiceId Start(AudioClipPtr clip, const VoiceSettings& settings, double startSeconds = 0);
    // Changes a voice's settings; unknown voices are ignored.
    void Set(VoiceId voice, const VoiceSettings& settings);
    // Moves a voice's play cursor.
    void Seek(VoiceId voice, double seconds);
    void Stop(VoiceId voice);
    void StopAll();
    // True while the voice exists and has not run out.
    bool IsPlaying(VoiceId voice) const;
    // Voices held for the game (finished ones not yet collected included, fading ones not).
    int voiceCount() const;
    // Drops voices that ran out, releasing their clips here rather than on the audio thread.
    void Collect();

    // Has `clip` rendered ahead of its first start, when someone listens (after the clips
    // already waiting). Clips that are starting come first.
    void Prepare(AudioClipPtr clip);
    // Lets a deferred clip's samples go as soon as no voice plays it (a track that gave way to
    // another); a later start renders them again. Clips that cannot be rendered again are kept.
    void Release(AudioClipPtr clip);
    // Clips asked to be released that some voice still plays.
    size_t pendingReleases() const;
    // Blocks until every clip asked for so far is rendered (tools and tests).
    void WaitForRenders() { renders_.Wait(); }
    // Clips waiting to be rendered or being rendered.
    size_t pendingRenders() const { return renders_.pending(); }

    // Whether anyone hears the mix. Set by an audio device when it opens, and by the first Mix.
    bool listened() const { return listened_.load(std::memory_order_relaxed); }
    void set_listened(bool listened) { listened_.store(listened, std::memory_order_relaxed); }

    float masterVolume() const { return master_.load(std::memory_order_relaxed); }
    void set_masterVolume(float volume);
    bool muted() const { return muted_.load(std::memory_order_relaxed); }
    void set_muted(bool muted) { muted_.store(muted, std::memory_order_relaxed); }

    // Fills `frames` stereo frames (2 × frames values), overwriting the buffer. Audio thread.
    void Mix(float* interleaved, int frames);
    void Mix(int16_t* interleaved, int frames);

  private:
    struct Voice {
        VoiceId id = 0;
        AudioClipPtr clip;
        double position = 0; // in clip samples
        VoiceSettings settings;
        bool finished = false;
        // A stopped voice fading out: frames left, and whether a Collect has seen it already.
        int fadeLeft = 0;
        bool fadeSeen = false;
    };
    Voice* FindLocked(VoiceId voice);
    void MixLocked(float* out, int frames);
    // Releases the clips asked for that no voice holds any more (game thread).
    void ReleaseIdle();

    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    VoiceId nextId_ = 1;
    // Clips whose samples are to go once no voice holds them; only the game thread touches it.
    std::vector<AudioClipPtr> releasing_;
    std::atomic<float> master_{1.0f};
    std::atomic<bool> muted_{false};
    // Set by the first Mix: before that nothing is heard, so stops need no fade.
    std::atomic<bool> pulled_{false};
    std::atomic<bool> listened_{false};
    // Last: its worker stops before the voices go.
    ClipRenderQueue renders_;
};

} // namespace engine
