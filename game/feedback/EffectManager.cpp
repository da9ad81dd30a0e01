/*
 * Plays named particle effects from a pool of ready-made copies. InitPool builds inactive copies
 * for the entries marked as pool objects; Play takes one out of fxPool, places it, switches it on
 * and starts its systems; AddToPool brings it back, called by the copy's own lifetime timer or by
 * ReturnToPool. The static play, spawn and return methods reach the manager through
 * CheckSingltonExists, which makes one when the current engine has none.
 */
#include "game/feedback/EffectManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleEffect.h"

#include <algorithm>

namespace {

// One per engine, and so per thread: the odds' workers run engines of their own.
thread_local engine::Ref<EffectManager> gInstance;

// A manager that belongs to another engine counts as none, even on the same thread.
EffectManager* Registered() {
    engine::Engine* e = engine::Engine::Current();
    EffectManager* m = gInstance.get();
    return m && e && &m->engine() == e ? m : nullptr;
}

} // namespace

// The copies.

void PooledEffect::Play() {
    // A timer left from the last play would send the copy back too early.
    StopRoutine(back_);
    // A lifeTime of 0 or less starts no timer; the copy then stays out until something returns it.
    if (effectType.lifeTime > 0) back_ = StartRoutine(BackAfterLifetime(effectType.lifeTime));
    if (!systemsKnown_) {
        // The systems are looked up on the first play and kept; one destroyed since then is
        // skipped by the test below.
        systemsKnown_ = true;
        for (auto* ps : gameObject().GetComponentsInChildren<engine::ParticleEffect>(true))
            systems_.emplace_back(ps);
    }
    for (auto& ps : systems_)
        if (ps) ps->Play();
}

void PooledEffect::ReturnToPool() {
    EffectManager::AddToPool(this);
}

engine::Routine PooledEffect::BackAfterLifetime(float lifeTime) {
    // Counted with deltaTime after each wait: 0.5 s at 0.2 s a frame leaves 0.3, 0.1, then -0.1,
    // so the copy goes back on the third frame.
    for (float left = lifeTime; left > 0;) {
        co_await engine::NextFrame{};
        left -= engine().time().deltaTime();
    }
    EffectManager::AddToPool(this);
}

// The manager.

EffectManager* EffectManager::Instance() {
    return Registered();
}

EffectManager* EffectManager::CheckSingltonExists() {
    if (EffectManager* m = Registered()) return m;
    engine::Engine* e = engine::Engine::Current();
    if (!e) return nullptr;
    if (const engine::Template* t = e->resources().FindTemplate(kTemplatePath))
        e->Instantiate(*t);
    else
        e->CreateGameObject("EffectManager").AddComponent<EffectManager>();
    // Looked up again because the new manager's Awake does the registering, not this method.
    return Registered();
}

void EffectManager::Awake() {
    // The first manager of an engine stays; a later one removes itself and leaves gInstance alone.
    if (Registered() && Registered() != this) {
        engine().Destroy(*this);
        return;
    }
    gInstance = engine::Ref<EffectManager>(this);
}

void EffectManager::Start() {
    InitPool();
}

engine::Transform& EffectManager::PoolParent() {
    if (!poolParent) poolParent = engine::Ref<engine::GameObject>(&engine().CreateGameObject("EffectsPool"));
    return poolParent->transform();
}

void EffectManager::InitPool() {
    engine::Transform& parent = PoolParent();
    // A second run destroys the copies waiting in the pool. Those out playing are not in fxPool,
    // so they live on and can still come back beside the new ones.
    for (auto& copy : fxPool)
        if (PooledEffect* c = copy.get()) engine().Destroy(c->gameObject());
    fxPool.clear();
    for (const Effect& entry : effects) {
        if (!entry.isPoolObject || !entry.effectBlueprint) continue;
        for (int i = 0; i < entry.poolCount; ++i) {
            engine::GameObject& go = engine().Instantiate(*entry.effectBlueprint, &parent);
            ++copiesMade_;
            // A pooled copy is put back, never destroyed at the end of its play.
            for (auto* ps : go.GetComponentsInChildren<engine::ParticleEffect>(true))
                ps->destroyWhenDone = false;
            auto& pooled = go.AddComponent<PooledEffect>();
            pooled.effectType = entry;
            go.SetActive(false);
            fxPool.emplace_back(&pooled);
        }
    }
}

PooledEffect* EffectManager::GetEffectFromPool(const std::string& effectName) {
    const bool known = std::any_of(effects.begin(), effects.end(),
                                   [&](const Effect& entry) { return entry.effectName == effectName; });
    if (!known)
        engine::Log::Error("Could not find effect by name : '" + effectName + "' ,in the pool or pool");
    // A copy destroyed while waiting leaves an empty Ref, which the loop below would dereference.
    std::erase_if(fxPool, [](const engine::Ref<PooledEffect>& r) { return !r; });
    for (auto it = fxPool.begin(); it != fxPool.end(); ++it) {
        if ((*it)->effectType.effectName != effectName) continue;
        PooledEffect* found = it->get();
        // Off the list, the copy cannot be handed out again until AddToPool. With a poolCount of
        // 2, a third play while both are out gets null and an error in the log.
        fxPool.erase(it);
        return found;
    }
    engine::Log::Error("Effect pool is empty, add more of:" + effectName);
    return nullptr;
}

void EffectManager::Play(const std::string& name, engine::Vector3 position, Placing placing,
                         engine::Quaternion rotation, engine::Vector3 euler, engine::Transform* parent) {
    EffectManager* m = CheckSingltonExists();
    if (!m) return;
    PooledEffect* copy = m->GetEffectFromPool(name);
    if (!copy) return;
    engine::Transform& t = copy->transform();
    // The copy is placed while still under the pool's parent; a given parent is set afterwards,
    // and without one it stays there.
    t.set_position(position);
    if (placing == Placing::Rotation)
        t.set_rotation(rotation);
    else
        t.set_localRotation(engine::Quaternion::Euler(euler));
    copy->gameObject().SetActive(true);
    if (parent) t.SetParent(parent, true);
    copy->Play();
}

void EffectManager::PlayEffect(const std::string& effectName, engine::Vector3 position) {
    Play(effectName, position, Placing::Rotation, {}, {}, nullptr);
}
void EffectManager::PlayEffect(const std::string& effectName, engine::Vector3 position,
                               engine::Quaternion rotation) {
    Play(effectName, position, Placing::Rotation, rotation, {}, nullptr);
}
// A Vector3 is taken as local Euler angles, where the Quaternion overloads use set_rotation.
void EffectManager::PlayEffect(const std::string& effectName, engine::Vector3 position,
                               engine::Vector3 localRotation) {
    Play(effectName, position, Placing::LocalEuler, {}, localRotation, nullptr);
}
void EffectManager::PlayEffect(const std::string& effectName, engine::Vector3 position,
                               engine::Vector3 localRotation, engine::Transform* parent) {
    Play(effectName, position, Placing::LocalEuler, {}, localRotation, parent);
}
void EffectManager::PlayEffect(const std::string& effectName, engine::Vector3 position,
                               engine::Quaternion rotation, engine::Transform* parent) {
    Play(effectName, position, Placing::Rotation, rotation, {}, parent);
}

void EffectManager::PlayTemplate(const engine::Template& effect, engine::Vector3 position,
                                 engine::Quaternion rotation, engine::Transform* parent) {
    EffectManager* m = CheckSingltonExists();
    const bool pooled = m && std::any_of(m->effects.begin(), m->effects.end(), [&](const Effect& entry) {
                            return entry.isPoolObject && entry.effectBlueprint == &effect;
                        });
    // Play searches by effectName, so the pool entry must carry the template's own name. A
    // template with no pool entry gets a fresh copy below, which is not added to the pool.
    if (pooled) {
        Play(effect.name, position, Placing::Rotation, rotation, {}, parent);
        return;
    }
    if (engine::Engine* e = engine::Engine::Current()) {
        e->Instantiate(effect, position, rotation, parent);
        if (m) ++m->copiesMade_;
    }
}

// Makes a new copy even for pooled entries and hands it to the caller; no PooledEffect is added
// here, so no lifetime timer is started for it.
engine::GameObject* EffectManager::SpawnEffect(const std::string& effectName) {
    EffectManager* m = CheckSingltonExists();
    if (!m) return nullptr;
    for (const Effect& entry : m->effects) {
        if (entry.effectName != effectName || !entry.effectBlueprint) continue;
        ++m->copiesMade_;
        return &m->engine().Instantiate(*entry.effectBlueprint);
    }
    engine::Log::Error("No effect named:" + effectName +
                       ". Doublecheck spelling and references in the EffectManager blueprint");
    return nullptr;
}

void EffectManager::AddToPool(PooledEffect* objectToAdd) {
    EffectManager* m = CheckSingltonExists();
    if (!m || !objectToAdd) return;
    // A timer and a ReturnToPool call can both bring back the same copy; listed twice, it could be
    // given to two plays at once.
    if (std::none_of(m->fxPool.begin(), m->fxPool.end(),
                     [objectToAdd](const engine::Ref<PooledEffect>& r) { return r.get() == objectToAdd; }))
        m->fxPool.emplace_back(objectToAdd);
    objectToAdd->transform().SetParent(&m->PoolParent(), true);
    objectToAdd->gameObject().SetActive(false);
}

// Flips the flag, so two calls cancel out, while the overload below sets a given value and can be
// repeated.
void EffectManager::ToggleEmission(engine::ParticleEffect* ps) {
    CheckSingltonExists();
    if (ps) ps->emissionEnabled = !ps->emissionEnabled;
}

void EffectManager::ToggleEmission(engine::ParticleEffect* ps, bool enabled, bool applyToChildren) {
    CheckSingltonExists();
    if (!ps) return;
    ps->emissionEnabled = enabled;
    if (applyToChildren)
        for (auto* child : ps->gameObject().GetComponentsInChildren<engine::ParticleEffect>(true))
            child->emissionEnabled = enabled;
}
