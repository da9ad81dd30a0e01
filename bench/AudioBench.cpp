#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// One audio-device buffer (512 stereo frames at 48 kHz, about 10.7 ms of sound) with
// `range(0)` voices sounding, half of them pitched: the work of the audio thread.
void BM_MixBuffer(benchmark::State& state) {
    engine::AudioMixer mixer;
    std::vector<float> samples(48000);
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.1f * std::sin(0.05f * static_cast<float>(i));
    auto clip = std::make_shared<engine::AudioClip>("tone", 48000, std::move(samples));
    for (int i = 0; i < state.range(0); ++i) {
        engine::VoiceSettings s;
        s.loop = true;
        s.pitch = i % 2 ? 1.0f : 1.25f;
        mixer.Start(clip, s);
    }
    std::vector<int16_t> out(512 * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), 512);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

// Loading content/audio.json: parsing and rendering every sound and both music loops, as the
// game does at start-up.
void BM_RenderAudioContent(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(PANTHEON_SOURCE_CONTENT_DIR) / "audio.json";
    for (auto _ : state) {
        engine::SoundBank bank;
        bank.LoadFile(file);
        benchmark::DoNotOptimize(bank.sounds().data());
    }
}
BENCHMARK(BM_RenderAudioContent)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
