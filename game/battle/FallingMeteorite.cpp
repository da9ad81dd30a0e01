/*
 * Moves a meteorite along its own downward direction and sets off its blast when the timer runs
 * out. Time alone decides the landing; no ground is tested.
 */
#include "game/battle/FallingMeteorite.h"

#include "engine/core/Engine.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/SoundManager.h"

#include <vector>

void FallingMeteorite::Start() {
    fallSpeed = engine().random().Range(fallSpeedMin, fallSpeedMax);
    timer = lifetime;
}

void FallingMeteorite::FixedUpdate() {
    float dt = engine().time().deltaTime();
    // The direction is turned with the object, so a tilted meteorite falls at a slant.
    engine::Vector3 down = transform().TransformDirection({0, -1, 0});
    transform().set_position(transform().position() + down * (fallSpeed * dt));
    timer -= dt;
    if (timer <= 0) Explode();
}

void FallingMeteorite::Explode() {
    // Keeps the damage and effects to a single time, however often Explode is called.
    if (hasExploded) return;
    hasExploded = true;
    if (explosionPS) EffectManager::PlayTemplate(*explosionPS, transform().position(), {});
    auto* gm = GameManager::Instance();
    if (Island* island = gm ? gm->currentIsland() : nullptr) {
        // Works on a copy, because damage may change the island's own list during the loop.
        std::vector<engine::Ref<UnitBase>> copy = island->UnitsOnIsland;
        for (auto& r : copy)
            if (UnitBase* u = r.get(); u && u->team == UnitBase::Team::Enemy)
                u->TakeDamage(nullptr, static_cast<float>(damage));
    }
    FeedbackManager::CameraShake2D(0.25f, 0.15f, 2);
    // The landing stops the battle for a blink, so the blow reads.
    FeedbackManager::HitStop(0.08f, 0);
    SoundManager::PlaySound("MeteoriteExplosion");
    engine().Destroy(gameObject());
}
