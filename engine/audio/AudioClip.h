#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A finished piece of sound: mono samples at a sample rate, kept as 16-bit PCM (half what float
// samples take, and far below what anyone hears; the music loops alone are seconds long). A clip
// may also be made from
// a renderer that produces its samples the first time they are read: its length is known at
// once, so sources can time it, but nothing is computed until someone listens. Either way the
// samples never change once they exist, so the game thread and the audio thread share them
// without locking (the audio thread only reads a clip that `rendered()`). A deferred clip may
// let its samples go when nobody plays it (ReleaseSamples); the next read renders them again,
// to the same values.
class AudioClip {
  public:
    // Makes the samples of a deferred clip; it should return `frames` samples within [-1, 1].
    using Renderer = std::function<std::vector<float>()>;
    // The PCM value of full scale.
    static constexpr float kFullScale = 32767.0f;

    // Samples beyond [-1, 1] are kept at full scale.
    AudioClip(std::string name, int sampleRate, const std::vector<float>& samples);
    // A deferred clip of `frames` samples, rendered on first read.
    AudioClip(std::string name, int sampleRate, int frames, Renderer render);

    // The name callers and logs know the clip by.
    const std::string& name() const { return name_; }
    // Samples per second.
    int frequency() const { return sampleRate_; }
    // Number of samples (one channel), known before a deferred clip is rendered.
    int samples() const { return frames_; }
    // Length in seconds.
    float length() const { return static_cast<float>(preciseLength()); }
    double preciseLength() const {
        return sampleRate_ > 0 ? static_cast<double>(frames_) / sampleRate_ : 0.0;
    }
    // The samples as 16-bit PCM (kFullScale is 1); renders a deferred clip first.
    const std::vector<int16_t>& pcm() const;
    // A copy of the samples within [-1, 1] (tools and tests; the mixer reads pcm()).
    std::vector<float> floatSamples() const;
    // A PCM value within [-1, 1].
    static float ToFloat(int16_t pcm) { return static_cast<float>(pcm) / kFullScale; }
    // True once the samples exist.
    bool rendered() const { return ready_.load(std::memory_order_acquire); }
    // Whether the samples are made by a renderer (and so can be let go and made again).
    bool deferred() const { return static_cast<bool>(render_); }
    // Drops the samples of a deferred clip until they are next read. False, keeping them, when
    // the clip is not deferred or is being rendered at this moment (ask again later). Only for a
    // clip nobody is reading: the mixer calls it for clips no voice holds.
    bool ReleaseSamples() const;
    // Bytes the samples hold now.
    size_t sampleBytes() const;
    // The samples of a clip that is not deferred, within [-1, 1] (a renderer hands them on this
    // way); the clip is left empty.
    std::vector<float> TakeSamples() &&;

  private:
    std::string name_;
    int sampleRate_;
    int frames_;
    Renderer render_;
    mutable std::mutex renderMutex_;
    mutable std::vector<int16_t> data_;
    mutable std::atomic<bool> ready_{false};
};

// Clips are shared between sources, records and the mixer.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Loudness figures of a clip, for checks by eye (and by test) of rendered sound.
struct AudioClipStats {
    float peak = 0;        // largest absolute sample
    float rms = 0;         // root mean square over the whole clip
    float seconds = 0;     // length
    float firstSample = 0; // for loop seams
    float lastSample = 0;
};

// Measures a clip.
AudioClipStats MeasureClip(const AudioClip& clip);

} // namespace engine
