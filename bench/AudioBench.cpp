#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundBank.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

// One audio-device buffer as the SDL device asks for it (1024 stereo float frames at 48 kHz,
// about 21 ms of sound) with `range(0)` voices sounding, half of them pitched: the work of the
// audio thread. A big fight keeps a few dozen voices busy at once.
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
    constexpr int kFrames = 1024;
    std::vector<float> out(kFrames * 2);
    for (auto _ : state) {
        mixer.Mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBuffer)->Arg(8)->Arg(32)->Arg(64)->Unit(benchmark::kMicrosecond);

// Loading content/audio.json and rendering every sound and both music loops, as the game does
// at start-up when an audio device listens.
void BM_RenderAudioContent(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(PANTHEON_SOURCE_CONTENT_DIR) / "audio.json";
    for (auto _ : state) {
        engine::SoundBank bank;
        bank.LoadFile(file);
        bank.RenderAll();
        benchmark::DoNotOptimize(bank.sounds().data());
    }
}
BENCHMARK(BM_RenderAudioContent)->Unit(benchmark::kMillisecond)->Iterations(3);

// Loading content/audio.json without rendering: what a run without a device pays.
void BM_LoadAudioContent(benchmark::State& state) {
    const std::filesystem::path file = std::filesystem::path(PANTHEON_SOURCE_CONTENT_DIR) / "audio.json";
    for (auto _ : state) {
        engine::SoundBank bank;
        bank.LoadFile(file);
        benchmark::DoNotOptimize(bank.sounds().data());
    }
}
BENCHMARK(BM_LoadAudioContent)->Unit(benchmark::kMillisecond);

} // namespace
