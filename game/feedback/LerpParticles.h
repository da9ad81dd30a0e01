#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <vector>

// Makes reward coins fly to an interface counter and pops the counter as they land. Sits on a
// full-screen node of a screen canvas: its particles are pictures of that canvas, placed in
// canvas units, so they draw over the battle and the counter alike.
class LerpParticles : public engine::Component {
  public:
    // true: each particle homes on the destination from where it is (and ends on arrival);
    // false: it follows the straight line from the emission point, pulled by its age.
    bool useLocalparticlePosition = false;
    // Part of a particle's life it only drifts before it starts its flight.
    float particleDelayBeforeLerp = 0.25f;
    // The counter the particles fly to.
    engine::Ref<engine::RectTransform> particleDestination;
    // Pop the destination when particles arrive.
    bool scaleOnParticleDestination = true;

    // The look and life of one particle.
    engine::SpritePtr sprite;
    engine::Vector2 particleSize{70, 70};
    float startLifetime = 1.1f;
    // Canvas units a particle drifts out from the emission point before its flight.
    float spread = 140;
    int maxParticles = 40;

    // Where the last emission happened (canvas units).
    engine::Vector3 particleSystemEmitPosition;

    // The scene's coin flight, if it has one.
    static LerpParticles* Find();

    // Emits `particleCountToEmit` particles at once at `positionToEmitFrom` (canvas units).
    void EmitAtLocation(engine::Vector3 positionToEmitFrom, int particleCountToEmit);
    // Emits min(total + 1, 40) particles evenly over the time span, from the last emission point.
    void EmitParticlesAtRateOverTime(int totalParticleCount, float emissionTimeSpanInSeconds);
    // EmitParticlesAtRateOverTime(100, 1).
    void TestScript() { EmitParticlesAtRateOverTime(100, 1); }
    // The canvas point over a world point of the battle (seen through the main camera).
    engine::Vector3 CanvasPointOfWorld(engine::Vector3 world) const;

    void Update() override;

    int particleCount() const { return static_cast<int>(live_.size()); }
    int totalEmitted() const { return totalEmitted_; }
    // Live particle `i`'s place in canvas units.
    engine::Vector2 particlePosition(int i) const { return live_[static_cast<size_t>(i)].position; }

  private:
    struct Particle {
        engine::Vector2 position;
        engine::Vector2 drift;
        float remaining = 0;
        float start = 1;
        size_t slot = 0;
    };
    void Spawn(engine::Vector2 at);
    engine::Image* Slot(size_t i);

    std::vector<Particle> live_;
    std::vector<engine::Ref<engine::Image>> pictures_;
    std::vector<bool> slotUsed_;
    int aliveParticlesLastFrame = 0;
    float scaleCooldown = 0;
    float emitSpan_ = 1, emitElapsed_ = 0;
    int emitTarget_ = 0, emitDone_ = 0;
    int totalEmitted_ = 0;
};
