/*
 * Runs a god through its fight as a state machine stepped in FixedUpdate: it waits or wanders
 * until an enemy is found, walks into reach, shoots, and may instead stand and heal soldiers.
 * _state, _attackTarget and myCardData are what the parts share; delayed calls and routines change
 * _state between steps, so flags such as isJumping and isBuffingOthers keep a state from starting
 * its action twice. A strike goes from StepAttack through Attack to a delayed ShootArrow, while
 * hits come in through TakeDamage, which can change the target or end in death. Awake must run
 * first, since movement, facing and squash use the depth and scales it stores.
 */
#include "game/battle/God.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawOrder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/Arrow.h"
#include "game/battle/CombatText.h"
#include "game/battle/CombatantLooks.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/MeteoriteBlueprints.h"
#include "game/battle/Steering.h"
#include "game/battle/Targeting.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/data/GameData.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/feedback/VignetteFX.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"

#include <algorithm>
#include <cmath>

using engine::Vector2;
using engine::Vector3;
using State = Enums::UnitState;

// Ties the handlers to animation events by name, so the clip decides when the sound or effect
// comes. The names must match those in the clips.
God::God() {
    RegisterAnimationEvent("PlayJumpSound", [this] { PlayJumpSound(); });
    RegisterAnimationEvent("PlayLandSound", [this] { PlayLandSound(); });
    RegisterAnimationEvent("PlayAttackEffect", [this] { PlayAttackEffect(); });
}

void God::Awake() {
    UnitBase::Awake();
    // MoveToward writes this depth back with each step, so walking changes only x and y.
    _z = transform().position().z;
    _arrowRelease = combatant_looks::ArrowReleaseOffset(spriteRenderers, transform());
    // Unlike a soldier's even +-0.5, a god's speed only ever drops, by 0.01 to 1: kept as tuned.
    MoveSpeed += static_cast<float>(engine().random().Range(0, 100)) / 100.0f - 1.0f;
    if (Gfx) _orginalScale = Gfx->transform().localScale();
    _orginalScale2 = transform().localScale();
    // The bar fades as a whole through a CanvasGroup on the fill's parent, added if missing. It
    // starts invisible, and UpdateBar works out its fade from the time TouchHpBar last noted.
    if (auto* fill = HpBarGO.get(); fill && fill->transform().parent()) {
        auto& holder = fill->transform().parent()->gameObject();
        auto* group = holder.GetComponent<engine::CanvasGroup>();
        if (!group) group = &holder.AddComponent<engine::CanvasGroup>();
        group->alpha = 0;
        hpBarGroup = group;
    }
    flash = GetComponent<SimpleFlash>();
    if (!flash) flash = &gameObject().AddComponent<SimpleFlash>();
    if (auto* fx = empoweredVFX.get()) fx->SetActive(false);
}

// Sets the current health afresh and leaves MaxHealth alone, so the god can stand above its
// maximum: with MaxHealth 200 and a boost of 1.5 it has 300. Earlier wounds are overwritten too. A
// null card only removes the old one.
void God::SetupCardData(GodCardDataPtr aCardData) {
    myCardData = std::move(aCardData);
    if (myCardData) _currentHealth = MaxHealth * myCardData->BoostGodHP;
}

// ---- the fixed step -------------------------------------------------------------------------

void God::FixedUpdate() {
    // Landing is exempt from the pause, so a god can still come down while the rest of the fight
    // stands still.
    if (auto* gm = GameManager::Instance(); gm && gm->isPause && _state != State::Landing) return;
    float dt = engine().time().fixedDeltaTime();
    if (talents.regenPerSecond > 0) Regenerate(dt);
    // The cooldown runs down in every state, so a god that has wandered for a while can strike as
    // soon as an enemy is in reach.
    _attackTimer -= dt;
    switch (_state) {
    // A god looks for enemies every step, also while it waits, and does not walk when it
    // wanders: it holds its ground until an enemy is on its island. Soldiers walk, and look
    // only every RETARGET_INTERVAL and not while they wait.
    case State::Wander:
        isBuffingOthers = false;
        PlayAnim(animator_states::Walk);
        TryAttackNearbyEnemy();
        if (Vector2::Distance(position2(), _target) < StopDistance) {
            _state = State::Wait;
            _waitTime = engine().random().Range(WaitDurationMin, WaitDurationMax);
        }
        // Takes back the mirroring FaceTarget may have left on the graphic.
        if (Gfx) Gfx->transform().set_localScale(_orginalScale);
        break;
    case State::Wait:
        PlayAnim(animator_states::Idle);
        _waitTime -= dt;
        TryAttackNearbyEnemy();
        if (_waitTime <= 0) {
            _state = State::Wander;
            PickNewTarget();
        }
        break;
    case State::MovingToIsland:
        // The state lasts longer than the jump's start, so isJumping lets the lines below run once
        // per journey. GoToIsland clears it for the next one.
        if (isJumping) break;
        PlayAnim(animator_states::Jump);
        isJumping = true;
        // The god leaves the old roster here and joins the new one in LandingStep a second later;
        // in between it is on neither.
        if (auto* from = _prevIsland.get()) from->RemoveFromRoster(this);
        _prevIsland.reset();
        EngineHelper::RunAfterDelay(*this, 1, [this] { LandingStep(); });
        break;
    case State::Attacking:
        StepAttack(dt);
        break;
    case State::Landing:
        // The routine sets isLanding and does not clear it. A menu god stays in the Landing state
        // for good, so a cleared flag would start the landing over again.
        if (!isLanding) StartRoutine(Landing());
        break;
    case State::Buffing:
        // HealUnitsRoutine holds this flag while it runs, which keeps a second healing loop from
        // starting beside it.
        if (!isBuffingOthers) StartRoutine(HealUnitsRoutine());
        break;
    case State::Dead:
    case State::Forming:
        break;
    }
}

// Each step does one of three things: walks when the target is beyond AttackDistance, strikes when
// it is in reach and the cooldown has run out, or stands and waits. A lost target is replaced
// first, within the same step.
void God::StepAttack(float) {
    UnitBase* target = _attackTarget.get();
    // A god whose target falls turns to another enemy at once; a soldier wanders first.
    if (!target || target->IsDead()) {
        SetAnimEnabled(true);
        isBuffingOthers = false;
        // The old target must be emptied before the search, because TryAttackNearbyEnemy leaves
        // _attackTarget as it was when it finds nobody.
        _attackTarget.reset();
        TryAttackNearbyEnemy();
        target = _attackTarget.get();
        if (!target) {
            _state = State::Wander;
            PickNewTarget();
            return;
        }
    }
    if (Vector2::Distance(position2(), target->position2()) > AttackDistance) {
        // Gives each god attacking the same target its own place around it. The index is this
        // god's rank in roster order among them: the second of three gods gets index 1 of 3.
        int index = 0, total = 0;
        if (auto* island = _island.get()) {
            auto count = [&](UnitBase* o) {
                God* g = o ? o->AsGod() : nullptr;
                if (!g || g->_state != State::Attacking || g->_attackTarget.get() != target) return;
                if (g == this) index = total;
                ++total;
            };
            // Only gods count, and the island knows where they stand on its roster.
            const auto& roster = island->UnitsOnIsland;
            // When the island has a list of roster positions to look at, only those are visited; a
            // null list means going through the whole roster.
            if (const std::vector<size_t>* few = island->UnfiledOnRoster()) {
                for (size_t i : *few)
                    count(roster[i].get());
            } else {
                for (auto& ref : roster)
                    count(ref.get());
            }
        }
        // Without an island nothing is counted, so the god then takes the only place of one.
        total = std::max(total, 1);
        // The spot lies inside the god's reach: at 1.5 times the reach a target that stands still
        // is never reached, and the god would circle it for ever.
        Vector2 spot = GetSpreadAttackPosition(*target, index, total, AttackDistance * kSpreadReachFactor);
        // The chase is a fifth faster than MoveSpeed: 2 becomes 2.4.
        MoveToward(spot, MoveSpeed * 1.2f);
    } else if (_attackTimer <= 0) {
        // Attack ignores the damage given here; ShootArrow works it out when the arrow leaves.
        Attack(target, Damage);
        // The boost shortens the cooldown by its part above 1: at 1.25 the factor is 1 - 0.25 =
        // 0.75. At 2 or more the factor is 0 or below, and the floor of 0.05 seconds takes over.
        float boost = myCardData ? myCardData->BoostGodAttackSpeed : 1.0f;
        // The same cooldown as a soldier's, multiplied in another order: kept, as it rounds differently.
        _attackTimer = std::max(0.05f, targeting::CooldownJitter(engine().random(), CooldownJitterPercent) *
                                           AttackCooldown * (1 - (boost - 1)));
    }
    FaceTarget();
}

void God::FaceTarget() {
    UnitBase* target = _attackTarget.get();
    if (!target || !Gfx) return;
    // God pictures face left unflipped, so the flip is the soldier's the other way round, and on
    // the graphic itself rather than its parent.
    Vector3 d = (target->position() - position()).normalized();
    // An enemy straight above or below gives no side, so the god keeps facing as it did.
    if (d.x == 0) return;
    Vector3 s = Gfx->transform().localScale();
    // The absolute value makes the result independent of the current flip. With a scale of 0.8, an
    // enemy on the right gives -0.8 and one on the left 0.8, however often this runs.
    s.x = d.x > 0 ? -std::fabs(s.x) : std::fabs(s.x);
    Gfx->transform().set_localScale(s);
    if (auto* fx = AttackParticleEffect.get()) {
        // The attack effect is mirrored along with the picture: x comes from the graphic, y and z
        // from the effect's parent, or 1 without a parent.
        engine::Transform* parent = fx->transform().parent();
        Vector3 ps = parent ? parent->localScale() : Vector3::one();
        fx->transform().set_localScale({s.x, ps.y, ps.z});
    }
}

void God::TryAttackNearbyEnemy() {
    if (IsDead()) return;
    Island* island = _island.get();
    if (!island) return;
    // The search can run on every fixed step, so the list is a member that is used again instead
    // of a new one each time.
    std::vector<UnitBase*>& enemies = enemiesBuf_;
    // Gods alone also pass over roster entries that belong to another island; in play those are
    // travelling and dropped anyway, so the extra check is kept but decides nothing today.
    targeting::CollectOpponents(*this, *island, /*ownersOnly=*/true, enemies);
    // Nothing found leaves state and target untouched; callers tell success by looking at them
    // afterwards.
    if (enemies.empty()) return;
    // A god strikes a random enemy, not the nearest uncrowded one as a soldier does.
    _attackTarget =
        enemies[static_cast<size_t>(engine().random().Range(0, static_cast<int>(enemies.size())))];
    _state = State::Attacking;
}

void God::PickNewTarget() {
    Island* island = _island.get();
    if (!island) return;
    Vector2 p = island->GetRandomPointOnIsland(1);
    // Gods wander only in the upper half of their island; soldiers roam all of it.
    float cy = island->GetCenter().y;
    // A point in the lower half is moved up to the centre line, not drawn again: with the centre
    // at y 4, a drawn 2.5 becomes 4. Without an island the old target stays.
    if (p.y < cy) p.y = cy;
    _target = p;
}

float God::JitteredCooldown(float baseCd) {
    return targeting::JitteredCooldown(engine().random(), baseCd, CooldownJitterPercent);
}

// ---- movement -------------------------------------------------------------------------------

void God::MoveToward(Vector2 target, float aSpeed) {
    // Unlike a soldier's, a god's separation weight stays whole while it fights.
    Vector2 next = steering::Step(position2(), target, aSpeed, currentSpeed, engine().time().fixedDeltaTime(),
                                  {CohesionWeight, SeparationWeight, AlignmentWeight},
                                  steering::Pulls(*this, NeighborRadius, SeparationRule()));
    // A god never walks off its island: farther from the centre than nine tenths of the island's
    // half-width, it is put back on nine tenths of the island's ellipse.
    if (auto* island = _island.get()) {
        // The test measures a circle, but the correction uses the ellipse. With Radius (5, 3) the
        // limit is 4.5: an offset of (3, 4) has length 5 and direction (0.6, 0.8), so it becomes
        // (2.7, 2.16), while an offset of (0, 4) is within the limit and stays.
        Vector2 c = island->GetCenter();
        Vector2 off = next - c;
        if (off.magnitude() > 0.9f * island->Radius.x) {
            Vector2 u = off.normalized();
            next = {c.x + u.x * 0.9f * island->Radius.x, c.y + u.y * 0.9f * island->Radius.y};
        }
    }
    transform().set_position({next.x, next.y, _z});
}

Vector2 God::ComputeCohesion() const {
    return steering::Cohesion(*this, NeighborRadius);
}

// MoveToward and ComputeSeparation both take their rule from here, so a change reaches the
// movement and the separate calculation alike.
steering::SeparationRule God::SeparationRule() const {
    // A god keeps its soldiers at arm's length (1.5) and ignores other gods; a neighbour on the
    // very same spot (within about 0.03) does not push it at all.
    steering::SeparationRule rule;
    rule.reach = 0.6f * NeighborRadius;
    rule.soldierReach = 1.5f;
    rule.fartherThanSq = 0.001f;
    return rule;
}

Vector2 God::ComputeSeparation() const {
    return steering::Separation(*this, SeparationRule());
}

Vector2 God::ComputeAlignment() const {
    return steering::Alignment(*this, NeighborRadius);
}

// ---- wandering and travel -------------------------------------------------------------------

void God::StartWandering(Island* island) {
    // The island must be set before PickNewTarget, which draws its point from it.
    _island = island;
    _state = State::Wander;
    PickNewTarget();
    PlayAnim(animator_states::Walk);
    if (auto* fx = empoweredVFX.get()) fx->SetActive(false);
}

// The journey takes about three seconds: one before the state changes, one in the jump, and one
// after touching down before the god acts again. The target is held as a reference because it may
// be gone when the delay ends.
void God::GoToIsland(Island* targetIsland) {
    isJumping = false;
    engine::Ref<Island> to(targetIsland);
    EngineHelper::RunAfterDelay(*this, 1, [this, to] {
        _state = State::MovingToIsland;
        if (auto* t = to.get()) _target = t->GetCenter();
        // Must come before _island is overwritten, or the next step would take the god off the
        // wrong roster.
        _prevIsland = _island;
        _island = to;
    });
}

void God::LandingStep() {
    Island* island = _island.get();
    if (island && island->g1) {
        Vector3 p = island->g1->transform().position();
        transform().set_position({p.x, p.y, transform().position().z});
    }
    PlayAnim(animator_states::Land);
    if (island) {
        // From here on the island's roster counts the god again, for the end-of-fight check as
        // well as for the search for opponents.
        island->AddToRoster(this);
        transform().SetParent(&island->transform(), true);
    }
    // During this second the state is still MovingToIsland with isJumping set, so the fixed step
    // leaves the god alone while it lands.
    EngineHelper::RunAfterDelay(*this, 1, [this] {
        if (myCardData && myCardData->myAbbility == Enums::GodAbbilites::HealUnits) {
            _state = State::Buffing;
            _target = position2();
        } else {
            _state = State::Wander;
            PickNewTarget();
        }
    });
}

// Starts the landing at once, whereas PlayMenuLand only sets the state and leaves the start to the
// next fixed step.
void God::PlayIngameLand() {
    _state = State::Landing;
    if (!isLanding) StartRoutine(Landing());
}

void God::PlayMenuLand() {
    IsMainMenuGod = true;
    _state = State::Landing;
}

engine::Routine God::Landing() {
    isLanding = true;
    PlayAnim(animator_states::Land);
    co_await engine::WaitSeconds{1.25f};
    // The menu god just stands idle and keeps its state; a god in a level begins to wander and so
    // to look for enemies.
    if (IsMainMenuGod)
        PlayAnim(animator_states::Idle);
    else
        _state = State::Wander;
}

void God::PlayLandSound() {
    SoundManager::PlaySound("Land");
}
void God::PlayAttackEffect() {
    if (auto* fx = AttackParticleEffect.get())
        if (auto* ps = fx->GetComponent<engine::ParticleEffect>()) ps->Play();
}
void God::PlayJumpSound() {
    SoundManager::PlaySound("GodJump");
}

// ---- fight start and abilities --------------------------------------------------------------

void God::ComabatStart() {
    auto* gm = GameManager::Instance();
    if (myCardData && gm && gm->HeroSkillUnlocked) {
        switch (myCardData->myAbbility) {
        case Enums::GodAbbilites::HealUnits:
            _state = State::Buffing;
            _target = position2();
            return;
        case Enums::GodAbbilites::AOE:
            // Leaves the switch without returning, so the god already wanders and can fight while
            // the strike is pending.
            EngineHelper::RunAfterDelay(*this, 0.35f, [this] { TriggerAOE(); });
            break;
        default:
            return;
        }
    }
    _state = State::Wander;
    PickNewTarget();
}

// The god's type is the index into the blueprint list, so the list's order must follow the enum. A
// missing asset, a short list or an empty entry means no strike. It falls at the level's current
// island, not at the god.
void God::TriggerAOE() {
    auto blueprints = engine().resources().LoadAsset<MeteoriteBlueprints>(MeteoriteBlueprints::kPath);
    if (!blueprints) return;
    size_t index = static_cast<size_t>(myType);
    if (index >= blueprints->meteoriteBlueprint.size() || !blueprints->meteoriteBlueprint[index]) return;
    auto* gm = GameManager::Instance();
    Island* island = gm ? gm->currentIsland() : nullptr;
    Vector3 at = (island ? island->transform().position() : Vector3{}) + blueprints->meteoriteOffset;
    auto& go = engine().Instantiate(*blueprints->meteoriteBlueprint[index], nullptr);
    go.transform().set_position(at);
}

engine::Routine God::HealUnitsRoutine() {
    isBuffingOthers = true;
    for (;;) {
        if (_state != State::Buffing || IsMainMenuGod || _currentHealth <= 0) {
            isBuffingOthers = false;
            co_return;
        }
        PlayAnim(animator_states::Buff);
        if (auto* island = _island.get()) {
            for (auto& ref : island->UnitsOnIsland) {
                UnitBase* o = ref.get();
                if (!o || o->IsDead() || o->team != Team::Player || o->AsGod()) continue;
                // The delayed call holds the soldier by reference and a copy of the effect
                // pointer, and nothing of the god, so it does not touch the god if that is gone by
                // then. The soldier is tested again for the same reason.
                engine::Ref<UnitBase> soldier(o);
                const engine::Template* fx = healVFXBlueprint;
                RoutineHelper::DelayedCall(0.6f, [soldier, fx] {
                    UnitBase* s = soldier.get();
                    if (!s) return;
                    if (fx && s->gameObject().activeInHierarchy())
                        EffectManager::PlayTemplate(*fx, s->position(), {}, &s->transform());
                    TextOverlayManager::ShowOverlayText(&s->gameObject(), "BUFF <sprite=17>",
                                                        combat_text::kCritColor, 1.2f, 5, true, false);
                    s->ReceiveHealing(10);
                });
            }
        }
        co_await engine::WaitSeconds{2};
    }
}

// ---- striking -------------------------------------------------------------------------------

void God::Attack(UnitBase* target, float) {
    PlayAnim(animator_states::Attack);
    engine::Ref<UnitBase> aim(target);
    EngineHelper::RunAfterDelay(*this, 0.4f, [this, aim] { ShootArrow(aim.get()); });
    SoundManager::PlaySound("GodAttack");
}

void God::ShootArrow(UnitBase* target) {
    // A shooter or target that fell meanwhile is only a body in flight: no shot.
    if (!ArrowBlueprint || !target || target->IsDead() || IsDead()) return;
    Vector3 from = position() + _arrowRelease;
    // The factors are read when the arrow leaves, so a card lost after Attack no longer counts.
    // For example, Damage 20, multiplier 1.5 and card boost 1.2 give 36, and a talent factor of
    // 1.5 makes 54 before CriticalStrike.
    float boost = myCardData ? myCardData->BoostGodDamage : 1.0f;
    float damage = Damage * damageMultiplier * boost;
    if (talents.damageMultiplier != 1) damage *= talents.damageMultiplier;
    bool critical = false;
    damage = CriticalStrike(damage, critical);
    auto& go = engine().Instantiate(*ArrowBlueprint, from, {}, nullptr);
    // The aim is a fixed point half a unit above where the target stands now.
    if (auto* arrow = go.GetComponent<Arrow>())
        arrow->Init(target->position() + Vector3{0, 0.5f, 0}, this, damage, critical);
}

// ---- being hit ------------------------------------------------------------------------------

void God::TakeDamage(UnitBase* theAttacker, float amount, bool critical) {
    // Flash, sound and splash come before the dodge roll, so a dodged hit still shows them but
    // costs no health.
    if (IsDead()) return;
    if (team == Team::Player) {
        VignetteFX::PlayVignette(0.55f);
        FeedbackManager::CameraShake2D(0.15f, 0.05f, 18, true);
    }
    combatant_looks::FlashAll(flash.get(), spriteRenderers);
    SoundManager::PlaySound("GodHit");
    auto& rnd = engine().random();
    auto* gm = GameManager::Instance();
    engine::Transform* container = gm ? gm->Container.get() : nullptr;
    MaybeSplashHit(container);
    float dodge = myCardData ? myCardData->BoostDodgeChance : 1.0f;
    if (rnd.value() < combatant_defaults::kGodDodgeChance * dodge) {
        TextOverlayManager::ShowOverlayText(&gameObject(), "MISS", combat_text::kHitColor, 1, 5, true, false);
        return;
    }
    // There are two kinds of critical: the one passed in is only displayed, as the shooter has
    // already put it into the amount, while the one rolled here, at 20%, raises the damage itself.
    // The result loses its fraction: 25 becomes 32.5 and then 32.
    const bool ownCritical = rnd.value() < 0.2f;
    if (ownCritical) amount = std::trunc(amount * 1.3f);
    if (ownCritical || critical) {
        TextOverlayManager::ShowOverlayText(&gameObject(), combat_text::FormatAmount(amount) + "!",
                                            combat_text::kCritColor, 1.25f, 5, true, true);
    } else {
        TextOverlayManager::ShowOverlayText(&gameObject(), combat_text::FormatAmount(amount),
                                            combat_text::kHitColor, 1, 5, true, false);
    }
    // Read before the damage is taken off, so the long pulse comes only with the hit that crosses
    // the threshold, not with later ones below it.
    const bool wasHealthy = _currentHealth > kLowHealthShare * MaxHealth;
    _currentHealth -= amount;
    // The hit that leaves the player's god in danger pulses the screen longer.
    if (team == Team::Player && wasHealthy && _currentHealth > 0 &&
        _currentHealth <= kLowHealthShare * MaxHealth)
        VignetteFX::PlayVignette(kLowHealthPulse);
    if (ownCritical || critical) CriticalHitFeedback(theAttacker);
    PlayHitSquash();
    TouchHpBar();
    // A healing god puts up with hits while it has at least half its health: with MaxHealth 200 it
    // carries on at 100 and may turn on its attacker at 99.
    bool holdsStance = _state == State::Buffing && _currentHealth >= 0.5f * MaxHealth;
    if (!holdsStance) {
        UnitBase* current = _attackTarget.get();
        // A target still in reach is kept, so hits from others do not pull the god away from it.
        if (!current || Vector2::Distance(position2(), current->position2()) > AttackDistance) {
            _attackTarget = theAttacker;
            _state = State::Attacking;
        }
    }
    // Comes last, so the retaliation above cannot overwrite the state of a god that has just died.
    if (_currentHealth <= 0) DieBleeding(theAttacker, container);
}

void God::ApplyTalents(const TalentBonuses& bonuses, float critFactor) {
    UnitBase::ApplyTalents(bonuses, critFactor);
    if (bonuses.moveSpeedMultiplier != 1) MoveSpeed *= bonuses.moveSpeedMultiplier;
    // Attack speed divides the cooldown: a factor of 1.25 turns 1 second into 0.8. The changes are
    // made to the god's own fields, so a second call would add up.
    if (bonuses.attackSpeedMultiplier != 1) AttackCooldown /= bonuses.attackSpeedMultiplier;
}

void God::ReceiveHealing(float amount) {
    UnitBase::ReceiveHealing(amount);
    TouchHpBar();
}

void God::Die(Vector2 hitDirection) {
    if (auto* g = hpBarGroup.get()) g->alpha = 0;
    // Pending shots and delayed calls die with the god; the flight below starts afterwards.
    StopAllRoutines();
    UnitBase::Die(hitDirection);
    // Recorded for a god of either side, by type.
    GameData::set_CurrentKilledGod(myType);
    // StopAllRoutines ended the heal routine before it could clear this itself.
    isBuffingOthers = false;
    if (auto* fx = empoweredVFX.get()) fx->SetActive(false);
}

// ---- looks ----------------------------------------------------------------------------------

void God::LateUpdate() {
    combatant_looks::SortByHeight(spriteRenderers, transform().position().y, _lastY);
    UpdateBar();
}

void God::TouchHpBar() {
    _hpBarLastHitTime = engine().time().time();
}

void God::UpdateBar() {
    auto* fill = HpBarGO.get();
    auto* group = hpBarGroup.get();
    if (!fill || !group) return;
    // The floor under MaxHealth avoids a division by zero. The share can exceed 1 after a card has
    // raised the health.
    combatant_looks::ShowHealth(fill, _currentHealth / std::max(MaxHealth, 0.0001f));
    combatant_looks::FadeBar(*group, engine().time().time(), _hpBarLastHitTime, hpBarAutoHideDelay,
                             _currentHealth, engine().time().deltaTime());
}

// Works on the god's root and its scale from Awake, while FaceTarget flips the graphic below it,
// so a squash does not undo the facing.
void God::PlayHitSquash() {
    // A god has no squash amount of its own: it always squashes by 0.08 to 0.16.
    combatant_looks::HitSquash(engine().random(), transform(), _orginalScale2, 0.08f, 0.16f,
                               hitSquashDuration, _hitSquashTween);
}
