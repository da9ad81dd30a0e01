/*
 * Keeps the live particles of an effect as two parallel arrays, remaining lifetime and emission
 * number, which must always change together. Each Update ages and removes particles first, then
 * emits new ones, so a newborn keeps its full lifetime until the next frame. Age and offset are
 * computed on request from those arrays.
 */
#include "engine/render/ParticleEffect.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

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
    if (clear) {
        lifetimes_.clear();
        ids_.clear();
    }
}

void ParticleEffect::Emit(int count) {
    // Particles beyond maxParticles are dropped, not queued, and do not use up an emission number.
    for (int i = 0; i < count && static_cast<int>(lifetimes_.size()) < maxParticles; ++i) {
        lifetimes_.push_back(startLifetime);
        ids_.push_back(totalEmitted_);
        ++totalEmitted_;
    }
}

void ParticleEffect::Update() {
    Advance(engine().time().deltaTime());
}

void ParticleEffect::Advance(float dt) {
    for (float& t : lifetimes_)
        t -= dt;
    // Packs the survivors to the front in order. Lifetimes 0.2, -0.1, 0.3 become 0.2, 0.3, with
    // ids moved alike.
    size_t kept = 0;
    for (size_t i = 0; i < lifetimes_.size(); ++i)
        if (lifetimes_[i] > 0) {
            lifetimes_[kept] = lifetimes_[i];
            ids_[kept] = ids_[i];
            ++kept;
        }
    lifetimes_.resize(kept);
    ids_.resize(kept);
    if (playing_) {
        playTime_ += dt;
        if (emissionEnabled && rateOverTime > 0) {
            // Carries the fraction between frames: at 50 a second and 0.016 s, the sum 0.8 emits
            // none, then 1.6 emits one and keeps 0.6.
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
    // Checked after emission, so a loop's fresh burst counts as alive.
    if (destroyWhenDone && !IsAlive()) engine().Destroy(gameObject());
}

float ParticleEffect::particleAge(int i) const {
    // A bad index or non-positive lifetime reads as fully aged, which also avoids dividing by
    // zero.
    if (i < 0 || i >= particleCount() || startLifetime <= 0) return 1;
    return std::clamp(1 - lifetimes_[static_cast<size_t>(i)] / startLifetime, 0.0f, 1.0f);
}

Vector2 ParticleEffect::particleOffset(int i) const {
    if (i < 0 || i >= particleCount()) return {};
    // Successive particles turn by the golden angle and alternate in reach, so a burst of any
    // size spreads evenly round the centre without a random draw.
    int id = ids_[static_cast<size_t>(i)];
    float angle = static_cast<float>(id) * 2.39996f;
    // The reach cycles through 0.55, 0.775 and 1 times spread.
    float reach = spread * (0.55f + 0.45f * static_cast<float>(id % 3) / 2.0f);
    float travel = 1 - (1 - particleAge(i)) * (1 - particleAge(i)); // fast, then slowing
    // Starts at a quarter of the reach. At half age travel is 0.75, so the particle is at 0.8125
    // of it.
    return Vector2{std::cos(angle), std::sin(angle)} * (reach * (0.25f + 0.75f * travel));
}

} // namespace engine
