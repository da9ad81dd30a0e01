#include "engine/render/ParticleEffect.h"

#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

void ParticleEffect::Awake() {
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    playing_ = true;
    playTime_ = 0;
    rateCarry_ = 0;
    if (emissionEnabled && burstCount > 0) Emit(burstCount);
}

void ParticleEffect::Stop(bool clear) {
    playing_ = false;
    if (clear) lifetimes_.clear();
}

void ParticleEffect::Emit(int count) {
    for (int i = 0; i < count && static_cast<int>(lifetimes_.size()) < maxParticles; ++i) {
        lifetimes_.push_back(startLifetime);
        ++totalEmitted_;
    }
}

void ParticleEffect::Update() {
    Advance(engine().time().deltaTime());
}

void ParticleEffect::Advance(float dt) {
    for (float& t : lifetimes_)
        t -= dt;
    lifetimes_.erase(std::remove_if(lifetimes_.begin(), lifetimes_.end(), [](float t) { return t <= 0; }),
                     lifetimes_.end());
    if (playing_) {
        playTime_ += dt;
        if (emissionEnabled && rateOverTime > 0) {
            rateCarry_ += rateOverTime * dt;
            int n = static_cast<int>(rateCarry_);
            rateCarry_ -= static_cast<float>(n);
            Emit(n);
        }
        if (playTime_ >= duration) {
            if (loop) {
                playTime_ = 0;
                if (emissionEnabled && burstCount > 0) Emit(burstCount);
            } else {
                playing_ = false;
            }
        }
    }
    if (destroyWhenDone && !IsAlive()) engine().Destroy(gameObject());
}

} // namespace engine
