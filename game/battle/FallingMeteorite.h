#pragma once
#include "engine/core/Component.h"
#include "engine/core/Resources.h"

// A god's meteorite: it falls for a fixed time, then explodes and hurts every enemy-side
// combatant on the current island.
class FallingMeteorite : public engine::Component {
  public:
    float fallSpeedMin = 10, fallSpeedMax = 20;
    int damage = 25;
    float lifetime = 5;
    const engine::Template* explosionPS = nullptr;
    float fallSpeed = 0;
    float timer = 0;
    bool hasExploded = false;

    void Start() override;
    void FixedUpdate() override;
    void Explode();
};
