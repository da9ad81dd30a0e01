/*
 * Runs a soldier in battle as a state machine. FixedUpdate counts down the timers and calls the
 * step of the current state: wandering, waiting, travelling between islands, forming up or
 * attacking. The steps move the body through MoveToward and fight through Attack, whose heals and
 * arrows come from delayed callbacks that look again at who is still alive. The target is a
 * reference fetched anew at each step, since it can fall or vanish in between. The islands hold
 * rosters, places, attackers and hurt units that the searches here rely on, so a change of any of
 * these has to be reported to them after it is made.
 */
#include "game/battle/Unit.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/DrawOrder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/Arrow.h"
#include "game/battle/CombatText.h"
#include "game/battle/CombatantLooks.h"
#include "game/battle/GameManager.h"
#include "game/battle/God.h"
#include "game/battle/Island.h"
#include "game/battle/Steering.h"
#include "game/battle/Targeting.h"
#include "game/battle/UnitManager.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/Haptics.h"
#include "game/feedback/SimpleFlash.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

using engine::Vector2;
using engine::Vector3;
using State = Enums::UnitState;
using Class = Enums::UnitClassType;

using steering::UnitOrZero;

namespace {
// How long a hit flashes a body: combatant_looks::FlashAll's own length.
constexpr float kHitFlashSeconds = 0.125f;
} // namespace

// ---- creation and spawning ------------------------------------------------------------------

void Unit::Awake() {
    UnitBase::Awake();
    // Steering works in two dimensions; MoveToward puts this depth back into the position it
    // writes.
    _z = transform().position().z;
    _arrowRelease = combatant_looks::ArrowReleaseOffset(spriteRenderers, transform());
    // Soldiers with the same set speed end up as much as 0.5 faster or slower. ApplyTalents
    // multiplies whatever value stands here when it is called.
    MoveSpeed += engine().random().Range(-0.5f, 0.5f);
    _originalScale2 = transform().localScale();
    if (auto* root = HpBarRoot.get()) {
        // UpdateHpBar starts from this scale each time, so turning the bar left and right never
        // builds on an earlier result.
        _hpBarBaseLocalScale = root->localScale();
        auto* group = root->gameObject().GetComponent<engine::CanvasGroup>();
        if (!group) group = &root->gameObject().AddComponent<engine::CanvasGroup>();
        // The bar starts out invisible; from then on FadeBar is handed the group to set how much
        // of it shows.
        group->alpha = 0;
        _hpBarGroup = group;
    }
    if (auto* fill = HpBarFill.get()) fill->fillAmount = 1;
    // The buffers are members that keep their memory between searches, so the usual search
    // allocates nothing.
    _attackersBuf.reserve(16);
    _enemiesBuf.reserve(32);
    _crowdBuf.reserve(32);
}

// The pause holds FixedUpdate back from the state steps for the same half second that SpawnRoutine
// waits, so the soldier does not move during its spawn animation.
void Unit::PrepareSpawn(Island* island) {
    _island = island;
    _state = State::Wait;
    PauseTime = 0.5f;
    PlayAnim(animator_states::Spawn);
}

// The sound flag is stored before the routine starts, because the routine reads it. A flash
// component is added when the object has none, so that a hit has something to flash.
void Unit::Init(God* aGod, bool playSpawnSfx) {
    myGod = aGod;
    _playSpawnSfx = playSpawnSfx;
    flash = GetComponent<SimpleFlash>();
    if (!flash) flash = &gameObject().AddComponent<SimpleFlash>();
    StartRoutine(SpawnRoutine());
}

engine::Routine Unit::SpawnRoutine() {
    // PlayLoop ignores the loop it started last. A one-shot animation in between therefore needs
    // the marker cleared, or the body would not go back to that same loop afterwards.
    ClearLoopMarker();
    PlayAnim(animator_states::Spawn);
    if (_playSpawnSfx) SoundManager::PlaySound("SpawnCharacter");
    co_await engine::WaitSeconds{0.5f};
    // The island is read after the wait, so the soldier wanders on the one it belongs to by then.
    StartWandering(_island.get());
}

void Unit::StartWandering(Island* island) {
    // The island has to be set before PickNewTarget, which draws its point from it.
    _island = island;
    _state = State::Wander;
    PickNewTarget();
    PlayLoop(animator_states::Walk);
}

void Unit::PickNewTarget() {
    // Without an island the old target point stays as it is.
    if (auto* island = _island.get()) _target = island->GetRandomPointOnIsland(1);
}

void Unit::GoToIsland(Island* targetIsland) {
    _state = State::MovingToIsland;
    // The class offset that picks the point here is also the one StepTravel uses to test for
    // arrival. Without an island the old point is kept.
    if (targetIsland) _target = targetIsland->GetRandomPointOnIsland(GetJumpOffsetBasedOnClass());
    // The old island is saved before it is overwritten: StepTravel needs it to notice the jump,
    // and LandingStep to leave its roster. Until then the soldier stays on the old roster although
    // `_island` already names the new one.
    _prevIsland = _island;
    _island = targetIsland;
    leftIslandThisTrip_ = false;
}

float Unit::GetJumpOffsetBasedOnClass() const {
    switch (unitClass) {
    case Class::Tank:
        return 0.8f;
    case Class::Archer:
        return 0.95f;
    default:
        return 1.0f;
    }
}

// ---- card factors ---------------------------------------------------------------------------

float Unit::DamageFactor() const {
    // The buff cards taken on the way, the god's card boost, then the talent.
    const God* g = myGod.get();
    // A missing god or card counts as 1. A buff of 1.2, a card boost of 1.5 and a talent of 1.1
    // give 1.98.
    float factor = damageMultiplier * (g && g->myCardData ? g->myCardData->BoostGodDamage : 1.0f);
    if (talents.damageMultiplier != 1) factor *= talents.damageMultiplier;
    return factor;
}

float Unit::AttackSpeedFactor() const {
    // No god or no card gives a neutral 1. StepAttack does not come through here: it works the
    // card's boost into the cooldown itself.
    const God* g = myGod.get();
    return g && g->myCardData ? g->myCardData->BoostGodAttackSpeed : 1.0f;
}

float Unit::DodgeFactor() const {
    // TakeDamage multiplies its base chance of 0.25 by this, so a card boost of 2 dodges about
    // half of the hits.
    const God* g = myGod.get();
    return g && g->myCardData ? g->myCardData->BoostDodgeChance : 1.0f;
}

float Unit::JitteredCooldown(float baseCd) {
    return targeting::JitteredCooldown(engine().random(), baseCd, CooldownJitterPercent);
}

void Unit::PlayLoop(const char* name, float fade) {
    // The state steps call this on each run, so a fade starts only when the loop changes; starting
    // it anew each time would hold the animation at its beginning.
    if (!HasAnimator() || name == _lastLoopingAnim) return;
    CrossFadeAnim(name, fade);
    _lastLoopingAnim = name;
}

// ---- the fixed step -------------------------------------------------------------------------

void Unit::FixedUpdate() {
    if (auto* gm = GameManager::Instance(); gm && gm->isPause) return;
    float dt = Eng().time().fixedDeltaTime();
    // Regeneration comes before the pause test, so a soldier held by PauseTime still heals; a
    // paused game stops both.
    if (talents.regenPerSecond > 0) Regenerate(dt);
    // The timers below stand still during the pause, and the step that uses up the last of it does
    // nothing else.
    if (PauseTime > 0) {
        PauseTime -= dt;
        return;
    }
    // The timers run on below zero and are tested with `<= 0`. They are set to a full interval
    // when used, so a late step is not made up for.
    _attackTimer -= dt;
    _retargetTimer -= dt;
    _spreadTimer -= dt;
    switch (_state) {
    case State::Wander:
        StepWander(dt);
        break;
    case State::Wait:
        StepWait(dt);
        break;
    case State::MovingToIsland:
        StepTravel(dt);
        break;
    case State::Attacking:
        StepAttack(dt);
        break;
    case State::Forming:
        StepForming();
        break;
    // These states have no step of their own, but the timers above still run, so an attack may be
    // ready as soon as the state changes.
    case State::Dead:
    case State::Landing:
    case State::Buffing:
        break;
    }
}

void Unit::StepWander(float) {
    PlayLoop(animator_states::Walk);
    MoveToward(_target, MoveSpeed);
    // A search looks through the island's units, so it is made once per interval and not on each
    // step.
    if (_retargetTimer <= 0) {
        _retargetTimer = RETARGET_INTERVAL;
        TryAttackNearbyEnemy();
    }
    if (Vector2::Distance(position2(), _target) < StopDistance) {
        _state = State::Wait;
        _waitTime = engine().random().Range(WaitDurationMin, WaitDurationMax);
    }
}

void Unit::StepWait(float dt) {
    // No enemy is looked for while waiting; a hit in TakeDamage can still turn the soldier to
    // attack.
    PlayLoop(animator_states::Idle);
    _waitTime -= dt;
    if (_waitTime <= 0) {
        _state = State::Wander;
        PickNewTarget();
    }
}

void Unit::StepForming() {
    if (Vector2::Distance(position2(), _target) < StopDistance) {
        // The speed is carried from one MoveToward to the next, so it is cleared here, or the next
        // walk would begin with the pace of the run into formation.
        currentSpeed = 0;
        _state = State::Wait;
        PlayLoop(animator_states::Idle);
        // A long wait keeps the formed soldier in its place. StepWait counts it down like any
        // other, so after 99 seconds of quiet it wanders off.
        _waitTime = 99;
    } else {
        PlayLoop(animator_states::Walk);
        MoveToward(_target, MoveSpeed * 7);
    }
}

void Unit::StepTravel(float dt) {
    // The delay is set at the jump below and holds the body still for a quarter of a second while
    // the jump animation plays.
    if (standStilDelay > 0) {
        standStilDelay -= dt;
        return;
    }
    // The pace between islands is the same for all soldiers, whatever their MoveSpeed.
    MoveToward(_target, 8);
    Vector2 p = position2();
    if (!leftIslandThisTrip_) {
        Island* from = _prevIsland.get();
        if (from && from->IsOutsidePoint(p)) {
            // The flag makes the jump happen once per trip; without it each step outside the old
            // island would restart the animation, renew the delay and raise the speed by another
            // quarter.
            leftIslandThisTrip_ = true;
            ClearLoopMarker();
            PlayAnim(animator_states::Jump);
            isJumping = true;
            standStilDelay = 0.25f;
            currentSpeed *= 1.25f;
        }
    }
    Island* to = _island.get();
    if (to && to->ContainsPoint(p, GetJumpOffsetBasedOnClass())) {
        // The state stays MovingToIsland for the 0.1 seconds until LandingStep runs, so this
        // branch can be reached again. `isJumping` is tested and then cleared so that the landing
        // is scheduled once.
        if (isJumping) EngineHelper::RunAfterDelay(*this, 0.1f, [this] { LandingStep(); });
        isJumping = false;
        ClearLoopMarker();
        PlayAnim(animator_states::Land);
        currentSpeed = MoveSpeed;
    }
}

void Unit::LandingStep() {
    Island* to = _island.get();
    // The soldier leaves the old roster before it joins the new one, so a search never meets it on
    // both.
    if (auto* from = _prevIsland.get()) from->RemoveFromRoster(this);
    if (to) to->AddToRoster(this);
    _state = State::Forming;
    // Without this override the soldier forms up at the point that GoToIsland picked.
    if (to && team == Team::Player && to->g1) _target = to->g1->transform().position().xy() + Vector2{0, 2};
    if (to) {
        // Taking the island as parent may round the place: its grid takes it afresh.
        transform().SetParent(&to->transform(), true);
        to->ForgetNeighbours();
    }
    Haptics::Play(HapticPreset::LightImpact);
}

// ---- movement -------------------------------------------------------------------------------

void Unit::MoveToward(Vector2 target, float aSpeed) {
    // Soldiers close ranks while they fight: their neighbours push them half as hard.
    float w = _state == State::Attacking ? SeparationWeight * 0.5f : SeparationWeight;
    Vector2 next = steering::Step(position2(), target, aSpeed, currentSpeed, Eng().time().fixedDeltaTime(),
                                  {CohesionWeight, w, AlignmentWeight},
                                  steering::Pulls(*this, NeighborRadius, SeparationRule()));
    // The position is written before the grid is told below, since NoteMoved is handed the soldier
    // and no place.
    Place().set_position({next.x, next.y, _z});
    // The grid that filed this soldier keeps its place for the others' searches.
    for (const Island* island : {_island.get(), _prevIsland.get()})
        if (island && island == filedOn_) {
            // During a trip the soldier may still be filed on the island it left, which is why
            // both are tried. It is filed on one at most, so the first match ends the search.
            island->NoteMoved(*this);
            break;
        }
}

Vector2 Unit::ComputeCohesion() const {
    return steering::Cohesion(*this, NeighborRadius);
}

steering::SeparationRule Unit::SeparationRule() const {
    // A soldier is pushed only by neighbours it nearly touches (under 0.5), gods included, so
    // a flock stays loose without spreading out; a neighbour on the same spot pushes nowhere.
    steering::SeparationRule rule;
    // With a NeighborRadius of 2 the reach is 1.2 and the limit of 0.5 is the narrower one; the
    // reach becomes the narrower one below a radius of about 0.83.
    rule.reach = 0.6f * NeighborRadius;
    rule.closerThan = 0.5f;
    return rule;
}

Vector2 Unit::ComputeSeparation() const {
    return steering::Separation(*this, SeparationRule());
}

Vector2 Unit::ComputeAlignment() const {
    return steering::Alignment(*this, NeighborRadius);
}

// ---- targets --------------------------------------------------------------------------------

void Unit::TryAttackNearbyEnemy() {
    // When nothing is found, state and target stay untouched: a wanderer wanders on, and an
    // attacker keeps the target it has.
    if (IsDead()) return;
    Island* island = _island.get();
    if (!island) return;
    // A healer looks for a hurt ally and does nothing if there is none. Only when its living
    // teammates here are all healers does it go on to pick an enemy like the others.
    if (unitClass == Class::Healer && !OnlyHealersLeft()) {
        UnitBase* ally = FindAllyToHeal();
        if (!ally) return;
        _attackTarget = ally;
        _state = State::Attacking;
        NoteAttacking();
        // StepAttack looks for another target only after this lock has run out, so a healer stays
        // with its ally longer than a fighter with its enemy.
        _targetLockTimer = engine().random().Range(4.0f, 6.0f);
        return;
    }
    UnitBase* pick = nullptr;
    // An empty optional means that the grid could not answer and the whole list must be searched;
    // a null inside it is an answer, namely that there is no enemy.
    if (auto near = island->literalScans ? std::nullopt : PickEnemyNear(*island)) {
        pick = *near;
    } else {
        targeting::CollectOpponents(*this, *island, /*ownersOnly=*/false, _enemiesBuf);
        if (_enemiesBuf.empty()) return;
        pick = island->literalScans ? PickEnemyLiteral(*island) : PickEnemy(*island);
    }
    if (!pick) return;
    _attackTarget = pick;
    _state = State::Attacking;
    NoteAttacking();
    _targetLockTimer = engine().random().Range(2.0f, 4.0f);
}

UnitBase* Unit::PickEnemyLiteral(const Island& island) {
    Vector2 me = position2();
    // The sort is stable, so enemies at equal distance keep their order in the list. The caller
    // has made sure that the list is not empty, which `front()` below depends on.
    std::stable_sort(_enemiesBuf.begin(), _enemiesBuf.end(), [me](const UnitBase* a, const UnitBase* b) {
        return Vector2::Distance(me, a->position2()) < Vector2::Distance(me, b->position2());
    });
    for (UnitBase* enemy : _enemiesBuf) {
        int attackers = 0;
        for (auto& ref : island.UnitsOnIsland) {
            UnitBase* o = ref.get();
            if (!o || o == this) continue;
            Unit* s = o->AsUnit();
            if (s && s->_state == State::Attacking && s->_attackTarget.get() == enemy) ++attackers;
        }
        // This soldier is left out of the count, so it may join as the third attacker. With
        // enemies at 1, 2 and 3 that have 3, 2 and 0 other attackers, the one at 2 is chosen.
        if (attackers <= 2) return enemy;
    }
    return _enemiesBuf.front();
}

void Unit::NoteAttacking() {
    // Call this after `_state` and `_attackTarget` are set, since the islands are handed only the
    // soldier. Both are told because a travelling soldier is still on the old roster while
    // `_island` names the new one.
    Island* to = _island.get();
    if (to) to->NoteAttack(*this);
    if (Island* from = _prevIsland.get(); from && from != to) from->NoteAttack(*this);
}

namespace {

// The first of some candidates by roster order when each is compared with `d < best` in turn:
// the nearest, the lowest index among equals; a distance that is not a number never wins,
// unless it belongs to the first candidate of all, which nothing can then beat.
struct FirstNearest {
    UnitBase* unit = nullptr;
    size_t index = 0;
    float dist = 0;
    // The candidate with the lowest index is kept whatever its distance, because Best has to
    // return it when that distance is not a number.
    UnitBase* firstUnit = nullptr;
    size_t firstIndex = 0;
    float firstDist = 0;
    void Offer(UnitBase* o, size_t i, float d) {
        // This comes before the test for a number, or a first candidate without a valid distance
        // would be forgotten.
        if (!firstUnit || i < firstIndex) {
            firstUnit = o;
            firstIndex = i;
            firstDist = d;
        }
        if (std::isnan(d)) return;
        // Offers of distance 2 at index 4, 2 at index 1 and 1.5 at index 7 leave index 7; without
        // the last, index 1 would win the tie.
        if (!unit || d < dist || (d == dist && i < index)) {
            unit = o;
            index = i;
            dist = d;
        }
    }
    // Whether `d` at `i` would still change the outcome.
    bool Beats(size_t i, float d) const {
        // Lets the caller skip the count of attackers for a candidate that cannot matter. A lower
        // index than the first always matters, even if farther away, as it may replace
        // `firstUnit`.
        return !unit || i < firstIndex || d < dist || (d == dist && i < index);
    }
    UnitBase* Best() const { return firstUnit && std::isnan(firstDist) ? firstUnit : unit; }
    float BestDist() const { return firstUnit && std::isnan(firstDist) ? firstDist : dist; }
};

} // namespace

std::optional<UnitBase*> Unit::PickEnemyNear(const Island& island) {
    // CountAttackersOf below needs the table, so an island without one sends the caller to the
    // full search.
    if (!island.KeepsAttackTable()) return std::nullopt;
    Vector2 me = position2();
    if (!std::isfinite(me.x) || !std::isfinite(me.y)) return std::nullopt;
    // Rings of growing reach: once the best uncrowded enemy lies within the reach searched,
    // every enemy left out lies farther, so the choice is the one the whole list would give.
    // The candidates come in any order; FirstNearest picks as a walk in roster order would.
    for (float reach = 3;; reach *= 2) {
        const std::vector<size_t>* near = island.NearbyInAnyOrder(me, reach);
        if (!near) return std::nullopt;
        // This tells about the search just made and is read at once, before another search on the
        // island could replace it.
        bool all = island.LastNearbyHeldAll();
        FirstNearest nearest, pick;
        for (size_t i : *near) {
            UnitBase* o = island.FiledAt(i);
            if (!o || o == this || o->_state == State::MovingToIsland || o->IsDead() || o->team == team)
                continue;
            float d = Vector2::Distance(me, island.LiveAt(i));
            nearest.Offer(o, i, d);
            // The cheap comparison comes first, so attackers are counted only for an enemy that
            // could still be chosen. An enemy left out for its crowd is still held in `nearest`.
            if (pick.Beats(i, d) && island.CountAttackersOf(o, this) <= 2) pick.Offer(o, i, d);
        }
        UnitBase* best = pick.Best();
        // With a reach of 3, an enemy found at 3.5 is not accepted yet, since one at 3.2 might
        // have been left out; the next round with 6 settles it. A distance that is not a number
        // fails this test, so the search widens until it holds all.
        if (best && pick.BestDist() <= reach) return best;
        // With everyone looked at, a crowded enemy is better than none; the result is null when
        // there is no enemy at all.
        if (all) return best ? best : nearest.Best();
    }
}

UnitBase* Unit::PickEnemy(const Island& island) {
    // The nearest enemy that at most two other soldiers attack, else the nearest; the first in
    // roster order among equals. Each distance is worked out once, and the attackers are
    // counted in one walk of the roster.
    _crowdBuf.clear();
    for (auto& ref : island.UnitsOnIsland) {
        UnitBase* o = ref.get();
        if (!o || o == this) continue;
        Unit* s = o->AsUnit();
        if (s && s->_state == State::Attacking)
            if (UnitBase* t = s->_attackTarget.get()) _crowdBuf.push_back(t);
    }
    // The buffer has one entry per attacker, so a target attacked three times stands in it three
    // times, side by side after sorting. `std::less` gives an order even for pointers to unrelated
    // objects, which a plain `<` does not promise.
    std::sort(_crowdBuf.begin(), _crowdBuf.end(), std::less<const UnitBase*>());
    Vector2 me = position2();
    UnitBase *nearest = nullptr, *pick = nullptr;
    float nearestDist = 0, pickDist = 0;
    for (UnitBase* enemy : _enemiesBuf) {
        float d = Vector2::Distance(me, enemy->position2());
        if (!nearest || d < nearestDist) {
            nearest = enemy;
            nearestDist = d;
        }
        // An enemy that is not strictly nearer cannot replace the pick, so its attackers need no
        // lookup; on a tie the earlier one stays.
        if (pick && !(d < pickDist)) continue;
        auto [lo, hi] =
            std::equal_range(_crowdBuf.begin(), _crowdBuf.end(), enemy, std::less<const UnitBase*>());
        // The width of the range is the number of other attackers: from A, A, A, B it is 3 for A,
        // which is passed over, and 1 for B.
        if (hi - lo <= 2) {
            pick = enemy;
            pickDist = d;
        }
    }
    return pick ? pick : nearest;
}

void Unit::StepAttack(float dt) {
    UnitBase* target = _attackTarget.get();
    // The reference is empty once the target is gone; a fallen target is dropped the same way, and
    // the soldier wanders until its next search.
    if (!target || target->IsDead()) {
        _attackTarget.reset();
        _state = State::Wander;
        PickNewTarget();
        return;
    }
    _targetLockTimer -= dt;
    // The lock keeps the soldier on one target for a while. After that the retarget timer spaces
    // the searches, since one that finds nothing does not renew the lock.
    if (_targetLockTimer <= 0 && _retargetTimer <= 0) {
        _retargetTimer = RETARGET_INTERVAL;
        TryAttackNearbyEnemy();
        // The search may have changed the target, so the pointer is read again before it is used.
        target = _attackTarget.get();
        if (!target) return;
    }
    Island* island = _island.get();
    Vector2 me = position2();
    // Nothing below moves the target but a strike, so its place read here serves the facing.
    const Vector2 tp = target->position2();
    if (Vector2::Distance(me, tp) > AttackDistance) {
        // The place around the target is worked out once per interval; the steps in between walk
        // towards the cached one.
        if (_spreadTimer <= 0) {
            _spreadTimer = SPREAD_INTERVAL;
            // If the island cannot name the attackers, they are gathered by a walk of the roster,
            // which finds this soldier too, as it is attacking the same target.
            if (!island || !island->AttackersOf(target, _attackersBuf)) {
                _attackersBuf.clear();
                if (island) {
                    for (auto& ref : island->UnitsOnIsland) {
                        UnitBase* o = ref.get();
                        Unit* s = o ? o->AsUnit() : nullptr;
                        if (s && s->_state == State::Attacking && s->_attackTarget.get() == target)
                            _attackersBuf.push_back(s);
                    }
                }
            }
            SortByDistanceTo(_attackersBuf, tp, _distBuf);
            // The rank by distance gives each attacker its own place around the target. A soldier
            // that is not in the list takes rank 0, and the total is kept at 1 or more.
            int index = 0;
            for (size_t i = 0; i < _attackersBuf.size(); ++i)
                if (_attackersBuf[i] == this) index = static_cast<int>(i);
            int total = std::max(1, static_cast<int>(_attackersBuf.size()));
            // An AttackDistance of 1 gives a radius of 0.8, one of 0.4 is raised to 0.5 and one of
            // 2 is held at 1.2.
            float radius = engine::Mathf::Clamp(AttackDistance * 0.8f, 0.5f, 1.2f);
            Vector2 spot = GetSpreadAttackPosition(*target, index, total, radius);
            if (island && TeammateNear(*island, spot, 0.3f))
                spot += engine().random().insideUnitCircle() * 0.2f;
            // The soldier already stands on its spot but is still out of reach. The spot moves 0.1
            // away from the target, 15 degrees off the straight line, so that it has somewhere to
            // go.
            if (Vector2::Distance(me, spot) <= 0.05f) {
                Vector2 v = UnitOrZero(tp - spot);
                float a = 15.0f * engine::Mathf::Deg2Rad;
                Vector2 turned{v.x * std::cos(a) - v.y * std::sin(a), v.x * std::sin(a) + v.y * std::cos(a)};
                spot -= turned * 0.1f;
            }
            _cachedSpreadDest = spot;
        }
        MoveToward(_cachedSpreadDest, MoveSpeed * 1.2f);
    } else if (_attackTimer <= 0) {
        Attack(target, Damage);
        // A card boost of 1.2 makes this 0.2, which turns a cooldown of 2 seconds into 1.6 before
        // the jitter. From a boost of 2 on the product is zero or less, and the floor of 0.05
        // applies.
        float s = myGod && myGod->myCardData ? myGod->myCardData->BoostGodAttackSpeed - 1 : 0.0f;
        // The same cooldown as a god's, multiplied in another order: kept, as it rounds differently.
        _attackTimer =
            std::max(0.05f, AttackCooldown * (1 - s) *
                                targeting::CooldownJitter(engine().random(), CooldownJitterPercent));
        // The strike may have felled the target or sent it flying: face it as it is now.
        FaceTarget();
        return;
    }
    FaceTarget(tp.x);
}

namespace {

bool AnyNotANumber(const std::vector<float>& values) {
    return std::any_of(values.begin(), values.end(), [](float v) { return std::isnan(v); });
}

} // namespace

void Unit::SortByDistanceTo(std::vector<Unit*>& units, Vector2 spot, std::vector<float>& dist) {
    // `dist` runs parallel to `units`, entry for entry, so whatever moves in one must move in the
    // other.
    dist.clear();
    for (const Unit* u : units)
        dist.push_back(Vector2::Distance(u->position2(), spot));
    // A distance that is not a number leaves no one order: the library's sort decides then.
    if (AnyNotANumber(dist)) {
        std::stable_sort(units.begin(), units.end(), [spot](const Unit* a, const Unit* b) {
            return Vector2::Distance(a->position2(), spot) < Vector2::Distance(b->position2(), spot);
        });
        return;
    }
    // A handful of attackers: an insertion sort, stable, on distances worked out once.
    for (size_t k = 1; k < units.size(); ++k) {
        Unit* u = units[k];
        float d = dist[k];
        size_t j = k;
        // The strict `<` leaves equal distances in their old order. With distances 3, 1, 2 the
        // second entry moves to the front and the third then stops behind it.
        for (; j > 0 && d < dist[j - 1]; --j) {
            units[j] = units[j - 1];
            dist[j] = dist[j - 1];
        }
        units[j] = u;
        dist[j] = d;
    }
}

bool Unit::TeammateNear(const Island& island, Vector2 spot, float radius) const {
    const auto& roster = island.UnitsOnIsland;
    auto near = [&](size_t i) {
        const UnitBase* o = roster[i].get();
        return o && o != this && o->team == team && Vector2::Distance(o->position2(), spot) <= radius;
    };
    // The grid only narrows down who is tested; the test is the same as in the walk of the roster,
    // which serves when the grid gives no list.
    if (const std::vector<size_t>* candidates = island.NearbyInAnyOrder(spot, radius))
        return std::any_of(candidates->begin(), candidates->end(), [&](size_t i) {
            const UnitBase* o = island.FiledAt(i);
            return o && o != this && o->team == team && Vector2::Distance(island.LiveAt(i), spot) <= radius;
        });
    for (size_t i = 0; i < roster.size(); ++i)
        if (near(i)) return true;
    return false;
}

void Unit::FaceTarget() {
    if (UnitBase* target = _attackTarget.get()) FaceTarget(target->position().x);
}

void Unit::FaceTarget(float tx) {
    engine::GameObject* gfx = Gfx.get();
    if (!gfx) return;
    // The picture's transform is kept while Gfx names the same living object: the object
    // itself is then not fetched every step. Its parent, the pivot, is read each time.
    if (facingGfx_.get() != gfx) {
        facingGfx_ = gfx;
        facingLook_ = &gfx->transform();
    }
    engine::Transform* pivot = facingLook_->parent();
    if (!pivot) return;
    float x = position().x;
    // Straight above or below the target neither side is right, so the soldier keeps the way it
    // faces.
    if (tx == x) return;
    Vector3 s = pivot->localScale();
    // Only the sign changes: a scale of 1.2 becomes -1.2 for a target on the left and 1.2 again
    // for one on the right.
    float facing = tx > x ? std::fabs(s.x) : -std::fabs(s.x);
    // Setting the scale it has would only drop the cached places of the whole picture.
    if (std::bit_cast<uint32_t>(facing) == std::bit_cast<uint32_t>(s.x)) return;
    s.x = facing;
    pivot->set_localScale(s);
}

// ---- striking and healing -------------------------------------------------------------------

bool Unit::OnlyHealersLeft() const {
    // The fallen do not count, and a god counts as a fighter whatever its class. Without an island
    // the answer is no, so a healer then keeps to healing.
    const Island* island = _island.get();
    if (!island) return false;
    for (auto& ref : island->UnitsOnIsland) {
        UnitBase* o = ref.get();
        if (o && o->team == team && !o->IsDead() && (o->AsGod() || o->unitClass != Class::Healer))
            return false;
    }
    return true;
}

void Unit::Attack(UnitBase* target, float damageAmount) {
    float dmg = damageAmount * DamageFactor();
    // A healer's last stand strikes an enemy like a tank; otherwise a healer only heals.
    const bool lastStand = unitClass == Class::Healer && target && target->team != team && OnlyHealersLeft();
    const Class strike = lastStand ? Class::Tank : unitClass;
    // Heals are never critical.
    bool critical = false;
    if (strike != Class::Healer) dmg = CriticalStrike(dmg, critical);
    switch (strike) {
    case Class::Healer:
        SoundManager::PlaySound("HealerAttack");
        ClearLoopMarker();
        PlayAnim(animator_states::Attack);
        // The target given to Attack is not passed on: the healer picks its ally again when the
        // cast is done, and the amount comes from HealAmountNow, not from `dmg`.
        EngineHelper::RunAfterDelay(*this, 0.4f, [this] { HealAllyOrGod(); });
        break;
    case Class::Archer: {
        SoundManager::PlaySound("ArcherAttack");
        ClearLoopMarker();
        PlayAnim(animator_states::Attack);
        // A reference and not a bare pointer is captured, because the target may be gone when the
        // shot falls due half a second later; ShootArrow then gets null. Damage and critical are
        // fixed now, as the bow is drawn.
        engine::Ref<UnitBase> aim(target);
        EngineHelper::RunAfterDelay(*this, 0.5f,
                                    [this, aim, dmg, critical] { ShootArrow(aim.get(), dmg, critical); });
        break;
    }
    default:
        SoundManager::PlaySound("TankAttack");
        ClearLoopMarker();
        PlayAnim(animator_states::Attack);
        StrikeAtOnce(target, dmg, critical);
        break;
    }
}

void Unit::ShootArrow(UnitBase* target, float aDamage, bool critical) {
    // A shooter or target that fell meanwhile is only a body in flight: no shot.
    if (!ArrowBlueprint || !target || target->IsDead() || IsDead()) return;
    Vector3 from = position() + _arrowRelease;
    auto& go = engine().Instantiate(*ArrowBlueprint, from, {}, nullptr);
    // The arrow is given a point, half a unit above where the target stands at the release, and
    // not the target itself.
    if (auto* arrow = go.GetComponent<Arrow>())
        arrow->Init(target->position() + Vector3{0, 0.5f, 0}, this, aDamage, critical);
}

UnitBase* Unit::FindAllyToHeal() const {
    const Island* island = _island.get();
    if (!island) return nullptr;
    UnitBase* best = nullptr;
    // Starting at 1 with a strict comparison leaves out allies at full health; among equal ratios
    // the first one found stays.
    float bestRatio = 1;
    auto consider = [&](UnitBase* o) {
        if (!o || o->IsDead() || o->team != team || o == this) return;
        float r = o->GetHealthRatio();
        if (r < bestRatio) {
            bestRatio = r;
            best = o;
        }
    };
    // Within a fixed step the island keeps who of each side may be hurt, so the rest are
    // skipped without a look.
    const auto& roster = island->UnitsOnIsland;
    // Each bit stands for a roster index, 64 to a word, and `bits &= bits - 1` clears the lowest
    // one set. Bits 2 and 4 of word 1 give indexes 66 and 68. They come in rising order, so ties
    // fall as in the plain walk.
    if (const std::vector<uint64_t>* hurt = island->MaybeHurtOnRoster(team)) {
        // The others are at full health, which no ratio below 1 can lose to.
        for (size_t w = 0; w < hurt->size(); ++w)
            for (uint64_t bits = (*hurt)[w]; bits; bits &= bits - 1)
                consider(island->FiledAt(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
    } else {
        for (auto& ref : roster)
            consider(ref.get());
    }
    return best;
}

void Unit::HealAllyOrGod() {
    // A healer that fell during its cast heals nobody from where its body flies.
    if (!_island || IsDead()) return;
    // If nobody is hurt by now, nothing is given and the healer's count of heals does not rise.
    if (UnitBase* ally = FindAllyToHeal()) ApplyHealing(ally);
}

float Unit::HealAmountNow() const {
    // Zero or less means that heals never weaken, and it keeps the division below from a zero
    // divisor.
    if (HealsBeforeSpent <= 0) return Damage;
    // The amount falls in equal parts with each heal given. With Damage 20 and HealsBeforeSpent
    // 10, the first heal gives 20, the second 18, the sixth 10, and from the eleventh on nothing.
    const float left = 1.0f - static_cast<float>(_healsGiven) / static_cast<float>(HealsBeforeSpent);
    return std::round(Damage * std::max(left, 0.0f));
}

void Unit::ApplyHealing(UnitBase* target) {
    if (!target) return;
    float amount = HealAmountNow();
    // The count rises after the amount is worked out, so the first heal has full strength.
    ++_healsGiven;
    if (amount <= 0) return;
    target->ReceiveHealing(amount);
    auto* gm = GameManager::Instance();
    if (gm && gm->vfxPS.size() > 1 && gm->vfxPS[1])
        EffectManager::PlayTemplate(*gm->vfxPS[1], target->position(), {});
    TextOverlayManager::ShowOverlayText(&target->gameObject(), "+" + combat_text::FormatAmount(amount),
                                        combat_text::kHealColor, 1, 5, true, false);
    // AsUnit sorts out the targets that are soldiers; they get their health bar shown as after a
    // hit.
    if (Unit* s = target->AsUnit()) s->TouchHpBar();
}

void Unit::GreetAsNewcomer() {
    combatant_looks::FlashAll(flash.get(), spriteRenderers);
    TextOverlayManager::ShowOverlayText(&gameObject(), "JOINED", combat_text::kHealColor, 2.5f, 5, true,
                                        false);
}

// ---- being hit ------------------------------------------------------------------------------

void Unit::TakeDamage(UnitBase* theAttacker, float amount, bool critical) {
    if (IsDead()) return;
    // The body's flash as combatant_looks::FlashAll gives it, in one routine: hits are many.
    if (auto* f = flash.get()) f->FlashAll(kHitFlashSeconds, spriteRenderers);
    auto& rnd = engine().random();
    auto* gm = GameManager::Instance();
    engine::Transform* container = gm ? gm->Container.get() : nullptr;
    // The splash, like the flash above, comes before the dodge is rolled, so a missed hit has them
    // too.
    MaybeSplashHit(container);
    // Soldiers dodge a quarter of the hits before card boosts, gods a tenth.
    if (rnd.value() < 0.25f * DodgeFactor()) {
        TextOverlayManager::ShowOverlayText(&gameObject(), "MISS", combat_text::kHitColor, 0.7f, 3.5f, true,
                                            false);
        // A dodged hit ends here: no damage, no health bar and no turning on the attacker.
        return;
    }
    TouchHpBar();
    // This roll belongs to the one being hit and is separate from the attacker's. It turns 15 into
    // 19, as 19.5 is cut off; the `critical` passed in changes only the text and the feedback, not
    // the amount.
    const bool ownCritical = rnd.value() < 0.2f;
    if (ownCritical) amount = std::trunc(amount * 1.3f);
    if (ownCritical || critical) {
        TextOverlayManager::ShowOverlayText(&gameObject(), combat_text::FormatAmount(amount) + "!",
                                            combat_text::kCritColor, 0.7f, 4.2f, true, true);
    } else {
        TextOverlayManager::ShowOverlayText(&gameObject(), combat_text::FormatAmount(amount),
                                            combat_text::kHitColor, 0.7f, 3.5f, true, false);
    }
    _currentHealth -= amount;
    // The islands are told after the health has dropped. FindAllyToHeal looks only at those marked
    // as maybe hurt, so a soldier left unmarked could be passed over by healers.
    if (Island* on = _island.get()) on->NoteHurt(*this);
    if (Island* from = _prevIsland.get(); from && from != _island.get()) from->NoteHurt(*this);
    if (ownCritical || critical) CriticalHitFeedback(theAttacker);
    PlayHitSquash();
    UnitBase* current = _attackTarget.get();
    // The soldier turns on its attacker only if it has no target or the one it has is out of
    // reach; a fight at close range is not broken off.
    if (!current || Vector2::Distance(position2(), current->position2()) > AttackDistance) {
        _attackTarget = theAttacker;
        _state = State::Attacking;
        NoteAttacking();
    }
    // Death comes last, so that the switch to Attacking above cannot overwrite what dying sets.
    if (_currentHealth <= 0) DieBleeding(theAttacker, container);
}

void Unit::Die(Vector2 hitDirection) {
    UnitBase::Die(hitDirection);
}

// MoveSpeed and AttackCooldown are changed in place, so a second call would add its bonus on top
// of the first. An attack speed of 1.25 turns a cooldown of 1.5 into 1.2.
void Unit::ApplyTalents(const TalentBonuses& bonuses, float critFactor) {
    UnitBase::ApplyTalents(bonuses, critFactor);
    if (bonuses.moveSpeedMultiplier != 1) MoveSpeed *= bonuses.moveSpeedMultiplier;
    // More attacks a second: the cooldown is divided, before the god card and the jitter.
    if (bonuses.attackSpeedMultiplier != 1) AttackCooldown /= bonuses.attackSpeedMultiplier;
}

// ---- looks ----------------------------------------------------------------------------------

void Unit::LateUpdate() {
    combatant_looks::SortByHeight(spriteRenderers, transform().position().y, _lastY);
    UpdateHpBar();
}

void Unit::TouchHpBar() {
    // UpdateHpBar hands this time to FadeBar together with the hide delay; hits and heals both
    // renew it.
    _hpBarLastHitTime = engine().time().time();
}

void Unit::UpdateHpBar() {
    // The lower bound on MaxHealth avoids a division by zero.
    combatant_looks::ShowHealth(HpBarFill.get(), _currentHealth / std::max(MaxHealth, 0.0001f));
    if (auto* group = _hpBarGroup.get())
        combatant_looks::FadeBar(*group, engine().time().time(), _hpBarLastHitTime, hpBarAutoHideDelay,
                                 _currentHealth, engine().time().deltaTime());
    auto* root = HpBarRoot.get();
    if (root && Gfx && Gfx->transform().parent()) {
        // FaceTarget turns the soldier by the sign of this scale. The bar takes the same sign, so
        // where it hangs under that pivot the two cancel out and it is not mirrored.
        float px = Gfx->transform().parent()->localScale().x;
        Vector3 s = _hpBarBaseLocalScale;
        s.x = px < 0 ? -std::fabs(s.x) : std::fabs(s.x);
        root->set_localScale(s);
    }
}

void Unit::PlayHitSquash() {
    // A soldier's squash is set by `hitSquashAmount` (0.084 to 0.156 by default); a god's is fixed.
    combatant_looks::HitSquash(engine().random(), transform(), _originalScale2, 0.7f * hitSquashAmount,
                               1.3f * hitSquashAmount, hitSquashDuration, _hitSquashTween);
}

void Unit::SetBody(const std::vector<engine::SpritePtr>& aBody) {
    // The shorter list sets the limit: body parts without a sprite in `aBody` keep the one they
    // have.
    for (size_t i = 0; i < myBodyParts.size() && i < aBody.size(); ++i)
        if (auto* r = myBodyParts[i].get()) r->sprite = aBody[i];
}

void Unit::Upgrade(Enums::GodType godType) {
    // The level goes up first, since SetSprite picks the looks for the new one.
    ++myLevel;
    auto* gm = GameManager::Instance();
    if (gm && !gm->vfxPS.empty() && gm->vfxPS[0]) EffectManager::PlayTemplate(*gm->vfxPS[0], position(), {});
    SetSprite(myLevel, godType);
    SoundManager::PlaySound("LevelUp");
}

void Unit::SetSprite(int aLevel, Enums::GodType godType) {
    auto* um = UnitManager::Instance();
    const UnitSpriteUpgrades* rec = um ? um->FindUpgrades(godType) : nullptr;
    if (auto* h = Helmet.get()) h->set_enabled(aLevel > 0);
    if (auto* c = Cape.get()) c->set_enabled(aLevel > 0);
    // The helmet and cape are already switched by level at this point; without a record only their
    // sprites and the weapon's stay as they were.
    if (!rec) {
        engine::Log::Error(std::string("No soldier upgrade looks for ") + GodTypeName(godType));
        return;
    }
    auto pick = [aLevel](const std::vector<engine::SpritePtr>& list) -> engine::SpritePtr {
        if (list.empty()) return nullptr;
        // Level 1 takes the first entry and levels past the end keep the last: with three entries,
        // level 5 gives index 2. Level 0 is raised to index 0.
        int i = std::clamp(aLevel - 1, 0, static_cast<int>(list.size()) - 1);
        return list[static_cast<size_t>(i)];
    };
    // The healer's set is the starting choice, so it also serves a class that is neither tank nor
    // archer.
    const std::vector<engine::SpritePtr>* weapons = &rec->myHealerWeapons;
    engine::SpritePtr cape = rec->myHealerArmour;
    if (unitClass == Class::Tank) {
        weapons = &rec->myTankWeapons;
        cape = rec->myTankArmour;
    } else if (unitClass == Class::Archer) {
        weapons = &rec->myArcherWeapons;
        cape = rec->myArcherArmour;
    }
    // An empty list leaves the present sprite alone; without the test `pick` would return null and
    // blank it.
    if (auto* h = Helmet.get(); h && !rec->myHelmets.empty()) h->sprite = pick(rec->myHelmets);
    if (auto* w = Weapon.get(); w && !weapons->empty()) w->sprite = pick(*weapons);
    if (auto* c = Cape.get()) c->sprite = cape;
}
