#pragma once
#include "engine/audio/AudioClip.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

// A steady tone: `seconds` of a sine at `hz` and `amplitude`.
inline engine::AudioClipPtr ToneClip(float seconds, float amplitude = 0.25f, float hz = 440, int rate = 48000,
                                     std::string name = "tone") {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2 * std::numbers::pi_v<float> * hz * static_cast<float>(i) / rate);
    return std::make_shared<engine::AudioClip>(std::move(name), rate, samples);
}

// How far a level may lie from its sum once its clips are stored as 16-bit PCM: half a step
// per clip, for the few clips a test mixes.
inline constexpr float kPcmStep = 2.0f / engine::AudioClip::kFullScale;

// A flat level: every sample equals `level` to the nearest PCM step (handy for sums).
inline engine::AudioClipPtr FlatClip(float seconds, float level, int rate = 48000) {
    std::vector<float> samples(static_cast<size_t>(std::lround(seconds * rate)), level);
    return std::make_shared<engine::AudioClip>("flat", rate, samples);
}
