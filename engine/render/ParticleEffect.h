#pragma once
#include "engine/core/Component.h"

#include <vector>

namespace engine {

// A particle effect as the game drives it: play, stop, emit bursts, emission on and off, and
// the count of live particles. Particles only count down their lifetime here; drawing them
// comes with the window. With `destroyWhenDone` the object goes once nothing is left alive.
class ParticleEffect : public Component {
  public:
    float duration = 1;         // seconds one play emits for
    bool loop = false;          // start over at the end of `duration`
    bool playOnAwake = true;    // start playing when created
    float startLifetime = 0.5f; // seconds each particle lives
    float rateOverTime = 0;     // particles per second while emitting
    int burstCount = 0;         // particles emitted at once when a play starts
    int maxParticles = 1000;
    bool emissionEnabled = true; // emission on or off (live particles finish either way)
    bool destroyWhenDone = false;

    void Awake() override;
    void Update() override;

    void Play();
    // Stops emitting; with `clear` the live particles vanish at once.
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() { lifetimes_.clear(); }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    // Everything the effect has emitted since creation.
    int totalEmitted() const { return totalEmitted_; }
    bool IsAlive() const { return playing_ || !lifetimes_.empty(); }

  private:
    void Advance(float dt);
    std::vector<float> lifetimes_;
    bool playing_ = false;
    float playTime_ = 0;
    float rateCarry_ = 0;
    int totalEmitted_ = 0;
};

} // namespace engine
