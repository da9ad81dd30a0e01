/*
 * Switches emission for a whole tree of particle effects and schedules the timed removal of
 * effects that are not pooled.
 */
#include "game/feedback/PooledPS.h"

#include "engine/core/GameObject.h"

void PooledPS::OnInitPoolObj() {
    PooledObject::OnInitPoolObj();
    // The list is rebuilt at every handout, so effects added or removed since the last use are
    // picked up.
    pss.clear();
    for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleEffect>(true))
        pss.emplace_back(p);
    StartEmission();
}

void PooledPS::SetEmission(bool on) {
    for (auto* p : gameObject().GetComponentsInChildren<engine::ParticleEffect>(true))
        p->emissionEnabled = on;
}

void PooledPS::StartEmission() {
    SetEmission(true);
}

void PooledPS::StopEmission() {
    SetEmission(false);
}

engine::ParticleEffect* PooledPS::ps() {
    // The search runs again whenever the reference is empty.
    if (!ps_) ps_ = engine::Ref<engine::ParticleEffect>(GetComponent<engine::ParticleEffect>());
    return ps_.get();
}

bool PooledPS::isPlaying() const {
    for (const auto& p : pss)
        if (p && p->isPlaying()) return true;
    return false;
}

void DestroyAfterTime::Start() {
    engine().Destroy(gameObject(), lifetime);
}
