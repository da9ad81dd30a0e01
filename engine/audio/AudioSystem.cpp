/*
 * Drives the sources that are sounding: each frame start advances their clocks and drops those
 * that have finished, and each late update pushes their settings to the mixer. A source's
 * registered_ flag mirrors its place in active_, so the two must change together.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

AudioSystem::AudioSystem() : mixer_(std::make_shared<AudioMixer>()) {}

AudioSystem::~AudioSystem() {
    // Sources can outlive the system; a flag left set would keep them from registering with a
    // later one.
    for (auto& ref : active_)
        if (auto* s = ref.get()) s->registered_ = false;
    mixer_->StopAll();
}

int AudioSystem::activeSourceCount() const {
    return static_cast<int>(
        std::count_if(active_.begin(), active_.end(), [](const auto& r) { return bool(r); }));
}

void AudioSystem::Register(AudioSource& source) {
    if (source.registered_) return;
    source.registered_ = true;
    active_.emplace_back(&source);
}

void AudioSystem::OnFrameStart(Engine& engine) {
    const double seconds = engine.time().unscaledDeltaTime();
    // Index loop: a source never registers from inside Advance, but stay safe if one does.
    for (size_t i = 0; i < active_.size(); ++i)
        if (auto* s = active_[i].get()) s->Advance(seconds, *mixer_);
    std::erase_if(active_, [](const Ref<AudioSource>& r) {
        auto* s = r.get();
        if (!s) return true;
        if (s->isPlaying()) return false;
        // Paused sources leave here too; without clearing the flag, Register would ignore them
        // from then on.
        s->registered_ = false;
        return true;
    });
}

void AudioSystem::OnLateUpdate(Engine&) {
    for (auto& ref : active_)
        if (auto* s = ref.get()) s->Sync(*mixer_);
    mixer_->Collect();
}

} // namespace engine
