#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate > 0 ? sampleRate : 0), data_(std::move(samples)) {}

AudioClipStats MeasureClip(const AudioClip& clip) {
    AudioClipStats stats;
    stats.seconds = clip.length();
    const auto& d = clip.data();
    if (d.empty()) return stats;
    double sumSquares = 0;
    for (float s : d) {
        stats.peak = std::max(stats.peak, std::fabs(s));
        sumSquares += static_cast<double>(s) * s;
    }
    stats.rms = static_cast<float>(std::sqrt(sumSquares / static_cast<double>(d.size())));
    stats.firstSample = d.front();
    stats.lastSample = d.back();
    return stats;
}

} // namespace engine
