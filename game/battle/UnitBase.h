#pragma once
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"
#include "game/battle/CombatantDefaults.h"
#include "game/battle/TalentBonuses.h"
#include "game/data/Enums.h"

#include <string_view>

class Island;
class Unit;
class God;

// The base of every combatant: side, class, state, health and damage, the island it stands on
// and the point it walks to, the default damage and healing rules, and the death flight.
class UnitBase : public engine::Component {
  public:
    // Which side a combatant fights for; two combatants are opponents when their teams differ.
    enum class Team : int { Neutral = 0, Player = 1, Enemy = 2 };

    Team team = Team::Neutral;
    Enums::UnitClassType unitClass = Enums::UnitClassType::Tank;
    Enums::UnitState _state = Enums::UnitState::Wander;
    float MaxHealth = combatant_defaults::kMaxHealth;
    float _currentHealth = combatant_defaults::kMaxHealth;
    float Damage = combatant_defaults::kDamage;
    float damageMultiplier = 1;
    float HpMultiplier = 1;
    engine::Ref<engine::GameObject> Gfx;
    // Where the graphic sits while alive; the death pose drops it and a respawn puts it back.
    engine::Vector3 _gfxRestPosition{};
    engine::Ref<engine::Animator> _anim;
    const engine::Template* bloodSpalsh = nullptr;
    engine::Ref<engine::GameObject> waterSpalsh;
    const engine::Template* hitSplash = nullptr;
    bool isJumping = false;
    engine::Ref<Island> _island;
    engine::Ref<Island> _prevIsland;
    engine::Vector2 _target{};
    // The player's talents for this level; every other side keeps the default, which changes
    // nothing. Health, speed and cooldown take them once, at ApplyTalents; damage, critical
    // strikes and regeneration read them as they happen.
    TalentBonuses talents;
    // What a talent critical strike multiplies its damage by.
    float critMultiplier = 2;
    bool talentsApplied = false;

    void Awake() override;
    // The islands' grids hold plain pointers to their combatants: one destroyed drops them.
    void OnDestroy() override;

    // Takes a hit; `attacker` may be none (a meteorite). `critical` marks a talent critical
    // strike, already multiplied, so the hit shows as one.
    virtual void TakeDamage(UnitBase* attacker, float amount, bool critical = false);
    // The pop, and for a god's blow the hit stop and shake, of a critical hit taken.
    void CriticalHitFeedback(UnitBase* attacker);
    // Strikes `target` at once.
    virtual void Attack(UnitBase* target, float damageAmount);
    // The strike of Attack, marked critical or not.
    void StrikeAtOnce(UnitBase* target, float damageAmount, bool critical);
    // The death flight; `hitDirection` points from the killer towards the victim.
    virtual void Die(engine::Vector2 hitDirection);
    // Heals up to the health cap.
    virtual void ReceiveHealing(float amount);
    virtual void StartWandering(Island* island);
    virtual void GoToIsland(Island* island);

    // True for every side but the player's.
    bool IsEnemy() const { return team != Team::Player; }
    float GetHealthRatio() const { return _currentHealth / MaxHealth; }
    // Brings a fallen player combatant back on its island at full health.
    void Respawn();

    // Takes the level's talents: maximum and current health here, move speed and cooldown in
    // the kinds. A factor of exactly 1 is skipped, so no talents leave every number as it was.
    virtual void ApplyTalents(const TalentBonuses& bonuses, float critFactor);
    // One strike's damage after the talent critical chance. Draws from the random stream only
    // when the chance is above 0, so a game without talents replays unchanged.
    float CriticalStrike(float damage, bool& critical);
    // One fixed step of talent regeneration: the share of maximum health per second, never
    // above the maximum and never for the dead. Whole points healed show as a heal does.
    void Regenerate(float dt);
    // Shows the health bar as a hit or heal does; kinds without a bar do nothing.
    virtual void TouchHpBar() {}

    // Fast kind checks for the rules that scan rosters.
    virtual Unit* AsUnit() { return nullptr; }
    virtual God* AsGod() { return nullptr; }
    bool IsDead() const { return _state == Enums::UnitState::Dead; }
    engine::Vector3 position() const { return Place().position(); }
    engine::Vector2 position2() const { return Place().position().xy(); }
    // Where attacker `attackerIndex` of `totalAttackers` stands round `target`, `radius` away.
    engine::Vector2 GetSpreadAttackPosition(const UnitBase& target, int attackerIndex, int totalAttackers,
                                            float radius) const;

    // The end point of the death flight for a (rotated, normalised) direction.
    static engine::Vector2 DeathFlightEnd(const Island& island, engine::Vector2 d);
    // The direction of a killing blow: from the attacker to this one, or straight up without one.
    engine::Vector2 HitDirectionFrom(const UnitBase* attacker) const;
    // Half the hits that land raise the hit splash here, under `parent`.
    void MaybeSplashHit(engine::Transform* parent);
    // A killing blow from `attacker` (none for a meteorite): the death flight, and the blood
    // splash under `parent` facing the way the blow went.
    void DieBleeding(UnitBase* attacker, engine::Transform* parent);

    // Animator calls; they do nothing without an animator.
    void PlayAnim(std::string_view state);
    void CrossFadeAnim(std::string_view state, float fade);
    void SetAnimEnabled(bool on);
    bool HasAnimator() const { return static_cast<bool>(_anim); }

    // The transform, kept at hand: positions are read many times a step.
    const engine::Transform& Place() const {
        if (!place_) place_ = &transform();
        return *place_;
    }
    engine::Transform& Place() {
        if (!place_) place_ = &transform();
        return *place_;
    }
    // The engine, kept at hand too: asking the game object for it each time is one more
    // place in memory a step would visit for every combatant.
    engine::Engine& Eng() const {
        if (!engine_) engine_ = &engine();
        return *engine_;
    }

  private:
    mutable engine::Transform* place_ = nullptr;
    mutable engine::Engine* engine_ = nullptr;
    // The combatant's picture ("Pivot/Gfx" for soldiers, "Gfx" for gods), found on first use.
    engine::Transform* Look();

    float regenShown_ = 0; // healed by regeneration and not yet shown
    engine::Ref<engine::Transform> look_;
    bool lookFound_ = false;
};
