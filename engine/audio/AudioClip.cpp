/*
 * Stores mono sound as 16-bit samples and, for clips with a renderer, makes them on first read. An
 * atomic flag publishes the samples: readers that see it set use the data without a lock, while
 * rendering and releasing take the mutex. Releasing clears the flag, so the next read goes back
 * through the renderer.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamping comes before rounding, so out-of-range input saturates instead of overflowing 16 bits:
// 1.5 becomes 32767, -2 becomes -32767, and 0.5 (16383.5) rounds to 16384 in the default rounding
// mode.
std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] =
            static_cast<int16_t>(std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * AudioClip::kFullScale));
    return pcm;
}
} // namespace

AudioClip::AudioClip(std::string name, int sampleRate, const std::vector<float>& samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 0),
      frames_(static_cast<int>(samples.size())), data_(ToPcm(samples)) {
    ready_.store(true, std::memory_order_release);
}

AudioClip::AudioClip(std::string name, int sampleRate, int frames, Renderer render)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 0), frames_(std::max(frames, 0)),
      render_(std::move(render)) {
    if (!render_) ready_.store(true, std::memory_order_release);
}

const std::vector<int16_t>& AudioClip::pcm() const {
    if (rendered()) return data_;
    std::lock_guard lock(renderMutex_);
    // Someone else may have rendered it while this thread waited.
    if (!ready_.load(std::memory_order_relaxed)) {
        std::vector<float> samples = render_();
        // The length was promised before rendering; keep it whatever the renderer made.
        samples.resize(static_cast<size_t>(frames_), 0.0f);
        data_ = ToPcm(samples);
        // Set last: this release store pairs with the acquire load in rendered(), so whoever sees
        // true also sees the filled data_.
        ready_.store(true, std::memory_order_release);
    }
    return data_;
}

std::vector<float> AudioClip::floatSamples() const {
    const std::vector<int16_t>& pcm = this->pcm();
    std::vector<float> out(pcm.size());
    std::transform(pcm.begin(), pcm.end(), out.begin(), ToFloat);
    return out;
}

bool AudioClip::ReleaseSamples() const {
    if (!render_) return false;
    std::unique_lock lock(renderMutex_, std::try_to_lock);
    if (!lock.owns_lock()) return false; // being rendered: never wait for it here
    if (ready_.load(std::memory_order_relaxed)) {
        ready_.store(false, std::memory_order_release);
        // Swapping with an empty vector gives the memory back; clear() would keep the capacity
        // that sampleBytes() counts.
        std::vector<int16_t>().swap(data_);
    }
    return true;
}

size_t AudioClip::sampleBytes() const {
    return rendered() ? data_.capacity() * sizeof(int16_t) : 0;
}

std::vector<float> AudioClip::TakeSamples() && {
    std::vector<float> out = floatSamples();
    // A deferred clip keeps its length and samples; only a copy is handed out.
    if (render_) return out;
    frames_ = 0; // what is left is an empty clip
    std::vector<int16_t>().swap(data_);
    return out;
}

AudioClipStats MeasureClip(const AudioClip& clip) {
    AudioClipStats stats;
    stats.seconds = clip.length();
    const std::vector<float> d = clip.floatSamples();
    if (d.empty()) return stats;
    double sumSquares = 0;
    for (float s : d) {
        stats.peak = std::max(stats.peak, std::fabs(s));
        // Summed in double so that a long clip's many small squares are not lost to float
        // rounding.
        sumSquares += static_cast<double>(s) * s;
    }
    stats.rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(d.size())));
    stats.firstSample = d.front();
    stats.lastSample = d.back();
    return stats;
}

} // namespace engine
