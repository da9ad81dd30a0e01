#pragma once
#include "engine/render/ParticleEffect.h"
#include "game/feedback/ObjectPool.h"

#include <vector>

// A pooled particle effect: handed out, it switches emission on in all its particle effects.
class PooledPS : public PooledObject {
  public:
    void OnInitPoolObj() override;
    void StartEmission();
    void StopEmission();
    // Its own particle effect, found on first use.
    engine::ParticleEffect* ps();
    // True while any of its particle effects plays.
    bool isPlaying() const;

    std::vector<engine::Ref<engine::ParticleEffect>> pss;

  private:
    void SetEmission(bool on);
    engine::Ref<engine::ParticleEffect> ps_;
};

// Destroys its object a while after it starts, for effects that are not pooled.
class DestroyAfterTime : public engine::Component {
  public:
    float lifetime = 2;
    void Start() override;
};
