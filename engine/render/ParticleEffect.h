#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

// A particle effect as the game drives it: play, stop, emit bursts, emission on and off, and
// the count of live particles. Particles only count down their lifetime here; drawing them
// comes with the window: each particle shows `sprite` and flies out from the effect's
// position along its own fixed direction, shrinking and fading as it ages. With `destroyWhenDone` the object
// goes once nothing is left alive.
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
    SpritePtr sprite;       // picture of one particle (none: a small bright speck)
    float spread = 0.35f;   // world units a particle travels over its life
    float startSize = 0.6f; // scale of the picture when a particle is born
    Color startColor = Color::white();

    void Awake() override;
    void Update() override;

    void Play();
    // Stops emitting; with `clear` the live particles vanish at once.
    void Stop(bool clear = false);
    void Emit(int count);
    void Clear() {
        lifetimes_.clear();
        ids_.clear();
    }
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emissionEnabled; }
    int particleCount() const { return static_cast<int>(lifetimes_.size()); }
    // Everything the effect has emitted since creation.
    int totalEmitted() const { return totalEmitted_; }
    bool IsAlive() const { return playing_ || !lifetimes_.empty(); }
    // How far live particle `i` is through its life, 0 (just born) to 1.
    float particleAge(int i) const;
    // Where live particle `i` is, relative to the effect (world units, before rotation).
    Vector2 particleOffset(int i) const;

  private:
    void Advance(float dt);
    std::vector<float> lifetimes_; // seconds left, one per live particle
    std::vector<int> ids_;         // emission number of each live particle: its direction
    bool playing_ = false;
    float playTime_ = 0;
    float rateCarry_ = 0;
    int totalEmitted_ = 0;
};

} // namespace engine
