#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace engine {
class ParticleEffect;
}

// One named effect of the catalogue.
struct Effect {
    std::string effectName;
    const engine::Template* effectBlueprint = nullptr;
    float lifeTime = 0; // 0 or less: a played copy never goes back by itself
    bool isPoolObject = false;
    int poolCount = 0;
};

// On every pooled copy: which entry it was made from.
class PooledEffect : public engine::Component {
  public:
    Effect effectType;
    // Plays its particle effects and goes back to the pool after the entry's lifetime.
    void Play();
    void ReturnToPool();

  private:
    engine::Routine BackAfterLifetime(float lifeTime);
    engine::RoutineHandle back_;
    // Its particle effects, looked up on the first play: a copy is played again and again.
    std::vector<engine::Ref<engine::ParticleEffect>> systems_;
    bool systemsKnown_ = false;
};

// Plays named effects from ready copies made at start, so a fight creates no effect objects.
class EffectManager : public engine::Component {
  public:
    static constexpr const char* kTemplatePath = "EffectManager";

    std::vector<Effect> effects;
    std::vector<engine::Ref<PooledEffect>> fxPool;
    engine::Ref<engine::GameObject> poolParent;

    static EffectManager* Instance();
    static EffectManager* CheckSingltonExists();

    void Awake() override;
    void Start() override;

    static void PlayEffect(const std::string& effectName, engine::Vector3 position);
    static void PlayEffect(const std::string& effectName, engine::Vector3 position,
                           engine::Quaternion rotation);
    static void PlayEffect(const std::string& effectName, engine::Vector3 position,
                           engine::Vector3 localRotation);
    static void PlayEffect(const std::string& effectName, engine::Vector3 position,
                           engine::Vector3 localRotation, engine::Transform* parent);
    static void PlayEffect(const std::string& effectName, engine::Vector3 position,
                           engine::Quaternion rotation, engine::Transform* parent);
    // The battle's way to show an effect template: from its pool when the catalogue holds it,
    // else as a copy of its own that ends by itself.
    static void PlayTemplate(const engine::Template& effect, engine::Vector3 position,
                             engine::Quaternion rotation, engine::Transform* parent = nullptr);
    // A new copy the caller owns, or none.
    static engine::GameObject* SpawnEffect(const std::string& effectName);
    static void AddToPool(PooledEffect* objectToAdd);
    static void ToggleEmission(engine::ParticleEffect* ps);
    static void ToggleEmission(engine::ParticleEffect* ps, bool enabled, bool applyToChildren = false);

    PooledEffect* GetEffectFromPool(const std::string& effectName);
    void InitPool();

    // Effect objects made so far (pool copies and spawned ones): after the pool is filled, a
    // fight adds none.
    int copiesMade() const { return copiesMade_; }

  private:
    enum class Placing { Rotation, LocalEuler };
    static void Play(const std::string& name, engine::Vector3 position, Placing placing,
                     engine::Quaternion rotation, engine::Vector3 euler, engine::Transform* parent);
    engine::Transform& PoolParent();
    int copiesMade_ = 0;
};
