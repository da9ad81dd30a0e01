#pragma once
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/battle/CombatantDefaults.h"
#include "game/battle/Steering.h"
#include "game/battle/UnitBase.h"

#include <optional>
#include <string>
#include <vector>

class God;
class SimpleFlash;

// A soldier (tank, archer or healer) of either side: wanders in a loose flock, picks the
// nearest enemy that is not crowded, closes in on a spread spot and strikes on a jittered
// cooldown; healers heal the most hurt ally instead.
class Unit : public UnitBase {
  public:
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
    int myLevel = 0;
    float standStilDelay = 0;
    engine::Ref<UnitBase> _attackTarget;
    float _attackTimer = 0;
    // What every fixed step reads sits here together, next to the numbers above, so a step over
    // many soldiers fetches few pieces of each from memory.
    float _targetLockTimer = 0;
    float PauseTime = -1;
    float _retargetTimer = 0;
    static constexpr float RETARGET_INTERVAL = 0.25f;
    float _spreadTimer = 0;
    static constexpr float SPREAD_INTERVAL = 0.05f;
    float currentSpeed = 0;
    engine::Vector2 _cachedSpreadDest{};
    // Where the island's attack table filed this soldier when it was last taken.
    const Island* filedOn_ = nullptr;
    size_t filedIndex_ = 0;
    // The looping state playing, one of the names in AnimatorStates.h (so one name, one pointer).
    const char* _lastLoopingAnim = nullptr;
    // The picture FaceTarget last turned and its transform, kept while Gfx names it.
    engine::Ref<engine::GameObject> facingGfx_;
    engine::Transform* facingLook_ = nullptr;
    std::vector<engine::Ref<engine::SpriteRenderer>> myBodyParts;
    std::vector<engine::Ref<engine::SpriteRenderer>> spriteRenderers; // second-to-last: arrow release point
    engine::Ref<engine::SpriteRenderer> Helmet, Weapon, Cape;
    const engine::Template* ArrowBlueprint = nullptr;
    // A healer's heal fades over this many heals of one fight, to nothing; 0 keeps it whole.
    // It bounds what a crowd of healers can undo, so every fight with a fighter in it ends.
    int HealsBeforeSpent = 0;
    // Heals given since the fight on this island started.
    int _healsGiven = 0;
    engine::Ref<SimpleFlash> flash;
    bool _playSpawnSfx = true;
    std::vector<Unit*> _attackersBuf;
    std::vector<float> _distBuf; // scratch of SortByDistanceTo
    std::vector<UnitBase*> _enemiesBuf;
    std::vector<const UnitBase*> _crowdBuf; // the targets the other soldiers attack, sorted
    engine::Ref<God> myGod;

    // Looks.
    engine::Ref<engine::Image> HpBarFill;
    engine::Ref<engine::Transform> HpBarRoot;
    float hpBarAutoHideDelay = 1.5f;
    engine::Ref<engine::CanvasGroup> _hpBarGroup;
    engine::Vector3 _hpBarBaseLocalScale{1, 1, 1};
    float _hpBarLastHitTime = -999;
    float hitSquashDuration = 0.15f;
    float hitSquashAmount = 0.12f;
    engine::Tween _hitSquashTween;
    engine::Vector3 _originalScale2{1, 1, 1};
    float _lastY = -3.402823466e38f;

    Unit* AsUnit() override { return this; }

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    // Called by the spawner right after creation.
    void Init(God* aGod, bool playSpawnSfx = true);
    // Called by the spawner before Init.
    void PrepareSpawn(Island* island);

    void StartWandering(Island* island) override;
    void GoToIsland(Island* targetIsland) override;
    void TakeDamage(UnitBase* theAttacker, float amount, bool critical = false) override;
    void Attack(UnitBase* target, float damageAmount) override;
    void Die(engine::Vector2 hitDirection) override;
    // Health as the base does, then the walk and the attack cooldown.
    void ApplyTalents(const TalentBonuses& bonuses, float critFactor) override;

    void TryAttackNearbyEnemy();
    // Whom TryAttackNearbyEnemy picks from the opponents in _enemiesBuf: the same choice made
    // two ways, the second the plain scan the first is checked against (it reorders the list).
    UnitBase* PickEnemy(const Island& island);
    UnitBase* PickEnemyLiteral(const Island& island);
    // The same choice found through the island's grid and attack table, nearest first; none
    // when the island keeps neither and the opponent list must be walked.
    std::optional<UnitBase*> PickEnemyNear(const Island& island);
    // Tells the islands this soldier stands between that it attacks someone new.
    void NoteAttacking();
    // Orders `units` nearest `spot` first, ties kept in their order; `dist` is scratch.
    static void SortByDistanceTo(std::vector<Unit*>& units, engine::Vector2 spot, std::vector<float>& dist);
    // Whether a teammate other than this one stands within `radius` of `spot`.
    bool TeammateNear(const Island& island, engine::Vector2 spot, float radius) const;
    void PickNewTarget();
    void MoveToward(engine::Vector2 target, float aSpeed);
    engine::Vector2 ComputeCohesion() const;
    engine::Vector2 ComputeSeparation() const;
    // Whom this combatant's separation minds, and from how far.
    steering::SeparationRule SeparationRule() const;
    engine::Vector2 ComputeAlignment() const;
    UnitBase* FindAllyToHeal() const;
    // True when nobody but healers stands for this soldier's side on its island: its healers
    // then strike like tanks, since healing alone can never end the fight.
    bool OnlyHealersLeft() const;
    void HealAllyOrGod();
    void ApplyHealing(UnitBase* target);
    // What the next heal restores: Damage, faded by the heals already given this fight.
    float HealAmountNow() const;
    void ShootArrow(UnitBase* target, float aDamage, bool critical = false);
    void PlayLoop(const char* name, float fade = 0.05f);
    void ClearLoopMarker() { _lastLoopingAnim = nullptr; }
    float JitteredCooldown(float baseCd);

    // Card factors of this soldier's god (1 without a card); the damage factor also holds the
    // buff cards taken and the level's damage talent.
    float DamageFactor() const;
    float AttackSpeedFactor() const;
    float DodgeFactor() const;
    // How much of the target island a soldier of this class aims at when travelling.
    float GetJumpOffsetBasedOnClass() const;

    // Looks.
    void UpdateHpBar();
    void TouchHpBar() override;
    // A soldier a played card brought in: a flash and a "JOINED" text over it.
    void GreetAsNewcomer();
    void PlayHitSquash();
    void SetBody(const std::vector<engine::SpritePtr>& aBody);
    void Upgrade(Enums::GodType godType = Enums::GodType::GodOfWar);
    void SetSprite(int aLevel, Enums::GodType godType);

  private:
    engine::Routine SpawnRoutine();
    void StepWander(float dt);
    void StepWait(float dt);
    void StepTravel(float dt);
    void StepAttack(float dt);
    void StepForming();
    void LandingStep();
    // Turns the picture towards the attack target, read live, or towards `targetX`.
    void FaceTarget();
    void FaceTarget(float targetX);
    bool leftIslandThisTrip_ = false;
};
