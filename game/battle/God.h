#pragma once
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/CombatantDefaults.h"
#include "game/battle/GodCardData.h"
#include "game/battle/Steering.h"
#include "game/battle/UnitBase.h"

#include <vector>

class SimpleFlash;

// The hero of a side: a strong ranged fighter that attacks a random enemy on its island,
// carries the god card of the player's picks and uses its ability when a fight starts.
class God : public UnitBase, public engine::AnimationEventReceiver {
  public:
    // Answers the animation events of its jump, landing and shot.
    God();

    float _waitTime = 0;
    float _z = 0;
    // Where its arrows leave, from its position: taken at rest, so the pose of the moment (drawn
    // frame by frame) never changes a shot's flight.
    engine::Vector3 _arrowRelease{};
    float MoveSpeed = combatant_defaults::kMoveSpeed;
    float StopDistance = 0.2f;
    float WaitDurationMin = 0.5f, WaitDurationMax = 1.5f;
    float NeighborRadius = 1.5f;
    float CohesionWeight = combatant_defaults::kCohesionWeight;
    float SeparationWeight = combatant_defaults::kSeparationWeight;
    float AlignmentWeight = combatant_defaults::kAlignmentWeight;
    float AttackCooldown = combatant_defaults::kAttackCooldown;
    float AttackDistance = combatant_defaults::kAttackDistance;
    float CooldownJitterPercent = combatant_defaults::kCooldownJitterPercent;
    engine::Vector3 _orginalScale{1, 1, 1};
    engine::Vector3 _orginalScale2{1, 1, 1};
    Enums::GodType myType = Enums::GodType::Default;
    GodCardDataPtr myCardData;
    engine::Ref<UnitBase> _attackTarget;
    float _attackTimer = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers; // second-to-last: arrow release point
    engine::Ref<engine::GameObject> AttackParticleEffect;
    const engine::Template* ArrowBlueprint = nullptr;
    bool isLanding = false;
    bool isBuffingOthers = false;
    bool IsMainMenuGod = false;
    engine::Ref<engine::Image> HpBarGO;
    engine::Ref<engine::ParticleEffect> healVFX;
    // What a heal of the stance puts on each soldier (a copy of the `healVFX` effect).
    const engine::Template* healVFXBlueprint = nullptr;
    engine::Ref<engine::GameObject> empoweredVFX;
    engine::Ref<engine::CanvasGroup> hpBarGroup;
    float hpBarAutoHideDelay = 1.5f;
    float _hpBarLastHitTime = -999;
    float hitSquashDuration = 0.15f;
    engine::Tween _hitSquashTween;
    float _lastY = -3.402823466e38f;
    engine::Ref<SimpleFlash> flash;
    float currentSpeed = 0;

    // How far from its target, as a part of its reach, a god takes its spot when closing in.
    static constexpr float kSpreadReachFactor = 0.9f;
    // Below this share of its health the player's god is in danger: the screen pulses longer.
    static constexpr float kLowHealthShare = 0.25f;
    static constexpr float kLowHealthPulse = 1.2f;

    God* AsGod() override { return this; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // The player picked a god card: its boosts and ability apply from now on.
    void SetupCardData(GodCardDataPtr aCardData);
    // The island's fight starts: the card's ability, then wandering.
    void ComabatStart();
    void TriggerAOE();
    engine::Routine HealUnitsRoutine();

    void StartWandering(Island* island) override;
    void GoToIsland(Island* targetIsland) override;
    void TakeDamage(UnitBase* theAttacker, float amount, bool critical = false) override;
    void Attack(UnitBase* target, float damageAmount) override;
    void ReceiveHealing(float amount) override;
    void Die(engine::Vector2 hitDirection) override;
    // Health as the base does, then the walk and the attack cooldown.
    void ApplyTalents(const TalentBonuses& bonuses, float critFactor) override;

    void PlayMenuLand();
    void PlayIngameLand();
    engine::Routine Landing();
    void PlayLandSound();
    // Plays the attack effect the moment the arrow leaves (an event of the attack animation).
    void PlayAttackEffect();
    void PlayJumpSound();

    void TryAttackNearbyEnemy();
    void PickNewTarget();
    void MoveToward(engine::Vector2 target, float aSpeed);
    engine::Vector2 ComputeCohesion() const;
    engine::Vector2 ComputeSeparation() const;
    // Whom this combatant's separation minds, and from how far.
    steering::SeparationRule SeparationRule() const;
    engine::Vector2 ComputeAlignment() const;
    void ShootArrow(UnitBase* target);
    float JitteredCooldown(float baseCd);

    // Looks.
    void UpdateBar();
    void TouchHpBar() override;
    void PlayHitSquash();

  private:
    std::vector<UnitBase*> enemiesBuf_; // reused by every target search
    void StepAttack(float dt);
    void LandingStep();
    void FaceTarget();
};
