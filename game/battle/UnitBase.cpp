/*
 * Holds the rules combatants share for health, damage, death and return. A hit runs through
 * TakeDamage, which lowers the health and calls Die at zero. Die takes the combatant out of
 * UnitManager's active list and its island's roster at once, then plays the flight with tweens.
 * When the flight ends, enemies are destroyed and the others wait, inactive, in GameManager's
 * KilledUnits. Respawn undoes what Die changed, so a change to one usually needs its match in the
 * other.
 */
#include "game/battle/UnitBase.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tween.h"
#include "game/battle/AnimatorStates.h"
#include "game/battle/CombatText.h"
#include "game/battle/GameManager.h"
#include "game/battle/Island.h"
#include "game/battle/Targeting.h"
#include "game/battle/UnitManager.h"
#include "game/feedback/EffectManager.h"
#include "game/feedback/FeedbackManager.h"
#include "game/feedback/SoundManager.h"
#include "game/feedback/TextOverlayManager.h"
#include "game/foundation/EngineHelper.h"
#include "game/foundation/RoutineHelper.h"

#include <cmath>
#include <memory>
#include <string>
#include <typeinfo>

using engine::Vector2;
using engine::Vector3;

void UnitBase::Awake() {
    _currentHealth = MaxHealth;
    _anim = GetComponent<engine::Animator>();
    if (!_anim) _anim = gameObject().GetComponentInChildren<engine::Animator>(true);
    if (!_anim)
        engine::Log::Error("No animator found on '" + gameObject().name() + "' (" + typeid(*this).name() +
                           "); it fights without animations");
}

void UnitBase::OnDestroy() {
    // Both islands are told, since a combatant between two islands may be filed with either.
    if (auto* island = _island.get()) island->ForgetNeighbours();
    if (auto* island = _prevIsland.get()) island->ForgetNeighbours();
}

void UnitBase::PlayAnim(std::string_view state) {
    if (auto* a = _anim.get()) a->Play(state);
}

void UnitBase::CrossFadeAnim(std::string_view state, float fade) {
    if (auto* a = _anim.get()) a->CrossFade(state, fade);
}

void UnitBase::SetAnimEnabled(bool on) {
    if (auto* a = _anim.get()) a->set_enabled(on);
}

namespace {

// A rotation that turns the forward axis towards a direction in the plane.
engine::Quaternion ForwardTo(Vector2 dir) {
    float m = dir.magnitude();
    // Too short to have a direction: the default rotation is returned and the division by `m` is
    // avoided.
    if (m < 0.00001f) return {};
    Vector2 d = dir / m;
    // The axis is the direction turned a quarter within the plane, so 90 degrees about it lays z
    // onto `d`. For d = (1, 0) the axis is (0, 1, 0), and z ends on x.
    return engine::Quaternion::AngleAxis(90, Vector3(-d.y, d.x, 0));
}

} // namespace

void UnitBase::MaybeSplashHit(engine::Transform* parent) {
    if (hitSplash && engine().random().value() < 0.5f)
        EffectManager::PlayTemplate(*hitSplash, position(), {}, parent);
}

void UnitBase::DieBleeding(UnitBase* attacker, engine::Transform* parent) {
    Vector2 dir = HitDirectionFrom(attacker);
    Die(dir);
    // The blood follows the exact direction of the blow, while the base Die turns its own copy by
    // up to 15 degrees, so body and blood may part slightly.
    if (bloodSpalsh) EffectManager::PlayTemplate(*bloodSpalsh, position(), ForwardTo(dir), parent);
}

Vector2 UnitBase::HitDirectionFrom(const UnitBase* attacker) const {
    if (!attacker) return {0, 1};
    Vector3 d = position() - attacker->position();
    // Normalised with z still in it, so the result is shorter than 1 when the two differ in depth.
    // Die normalises it again.
    return d.normalized().xy();
}

void UnitBase::TakeDamage(UnitBase* attacker, float amount, bool critical) {
    auto& rnd = engine().random();
    // The first draw decides a miss, a quarter of all hits, and ends the call before health or the
    // critical draw is touched. A miss thus uses one random number and a landed hit two, which
    // matters to anything that replays the stream.
    if (rnd.value() < 0.25f) {
        TextOverlayManager::ShowOverlayText(&gameObject(), "MISS", combat_text::kHitColor, 1, 5, true, false);
        return;
    }
    const bool ownCritical = rnd.value() < 0.2f;
    // This critical is separate from the talent one, which the caller has already multiplied in,
    // and the two stack: 10 damage doubled by a talent arrives as 20 and can become 26 here.
    if (ownCritical) amount *= 1.3f;
    if (ownCritical || critical) {
        // The text drops the fraction but the health does not: a hit of 19.5 shows "19!" and takes
        // 19.5.
        TextOverlayManager::ShowOverlayText(&gameObject(), std::to_string(static_cast<int>(amount)) + "!",
                                            combat_text::kCritColor, 1.25f, 5, true, true);
    } else {
        TextOverlayManager::ShowOverlayText(&gameObject(), std::to_string(static_cast<int>(amount)),
                                            combat_text::kHitColor, 1, 5, true, false);
    }
    _currentHealth -= amount;
    if (ownCritical || critical) CriticalHitFeedback(attacker);
    if (_currentHealth <= 0) Die(HitDirectionFrom(attacker));
}

engine::Transform* UnitBase::Look() {
    // Criticals are frequent: the path is walked once, not on every one.
    if (!lookFound_) {
        // Set before the search, so a combatant without a picture is remembered as such and not
        // searched again.
        lookFound_ = true;
        engine::Transform* look = transform().Find("Pivot/Gfx");
        if (!look) look = transform().Find("Gfx");
        if (look) look_ = engine::Ref<engine::Transform>(look);
    }
    return look_.get();
}

void UnitBase::CriticalHitFeedback(UnitBase* attacker) {
    // A critical pops the one it hit; a god's critical is the heavy hit the whole screen feels.
    // The pop goes on the picture, never on the body the arrows test against.
    if (engine::Transform* look = Look())
        FeedbackManager::Scale(&look->gameObject(), ScaleAnimations::BounceHard, 0.3f);
    if (attacker && attacker->AsGod()) {
        FeedbackManager::HitStop();
        FeedbackManager::CameraShake3D(0.2f, 0.12f, 5);
    }
}

void UnitBase::Attack(UnitBase* target, float damageAmount) {
    StrikeAtOnce(target, damageAmount, false);
}

void UnitBase::StrikeAtOnce(UnitBase* target, float damageAmount, bool critical) {
    if (IsDead() || !target) return;
    PlayAnim(animator_states::Attack);
    target->TakeDamage(this, damageAmount, critical);
}

// ---- talents --------------------------------------------------------------------------------

void UnitBase::ApplyTalents(const TalentBonuses& bonuses, float critFactor) {
    // Meant to run once per combatant: each call multiplies the health again. With a factor of
    // 1.2, 40 of 100 becomes 48 of 120, still 40 percent.
    talentsApplied = true;
    talents = bonuses;
    critMultiplier = critFactor;
    if (bonuses.healthMultiplier != 1) {
        // Like a health buff card: the cap grows and the wounds keep their share.
        MaxHealth *= bonuses.healthMultiplier;
        _currentHealth *= bonuses.healthMultiplier;
    }
}

float UnitBase::CriticalStrike(float damage, bool& critical) {
    // Cleared first, so the caller's flag is right on each way out, whatever it held before.
    critical = false;
    if (talents.critChance <= 0) return damage;
    if (engine().random().value() >= talents.critChance) return damage;
    critical = true;
    return damage * critMultiplier;
}

void UnitBase::Regenerate(float dt) {
    if (talents.regenPerSecond <= 0 || IsDead() || _currentHealth >= MaxHealth) return;
    const float before = _currentHealth;
    _currentHealth = std::min(MaxHealth, _currentHealth + MaxHealth * talents.regenPerSecond * dt);
    // Counts what was really gained, so a step cut off at the maximum adds only the part that
    // fitted. With 100 maximum health, a share of 0.02 per second and steps of 0.02 seconds, each
    // step heals 0.04 and a "+1" shows about every 25 steps.
    regenShown_ += _currentHealth - before;
    if (regenShown_ < 1) return;
    // A text every step would be a blur: the whole points healed show, the rest waits.
    const float whole = std::floor(regenShown_);
    // Only the whole points leave the counter: at 1.04 the text says 1 and 0.04 counts towards the
    // next one.
    regenShown_ -= whole;
    TextOverlayManager::ShowOverlayText(&gameObject(), "+" + combat_text::FormatAmount(whole),
                                        combat_text::kHealColor, 1, 5, true, false);
    TouchHpBar();
}

void UnitBase::ReceiveHealing(float amount) {
    // The dead have left the roster and the active list, and only Respawn puts them back, so
    // healing must not raise their health.
    if (IsDead()) return;
    _currentHealth = std::min(_currentHealth + amount, MaxHealth);
}

void UnitBase::StartWandering(Island*) {}
void UnitBase::GoToIsland(Island*) {}

Vector2 UnitBase::DeathFlightEnd(const Island& island, Vector2 d) {
    Vector2 c = island.GetCenter();
    // A body falling downwards has twice the vertical radius to clear. With the centre at (0, 0)
    // and a Radius of (3, 2), straight up ends at (0, 5) and straight down at (0, -7).
    float r = d.y < 0 ? 2 * island.Radius.y : island.Radius.y;
    return {c.x + d.x * (island.Radius.x + 3), c.y + d.y * (r + 3)};
}

void UnitBase::Die(Vector2 hitDirection) {
    if (!Gfx) return;
    // State and lists change before the flight starts, so rules that scan them stop counting this
    // combatant while its body is still in the air. RemoveActive edits ActiveUnits, so a loop that
    // can lead here must run over a copy.
    _state = Enums::UnitState::Dead;
    if (auto* um = UnitManager::Instance()) um->RemoveActive(this);
    if (auto* island = _island.get()) island->RemoveFromRoster(this);
    set_enabled(false);

    auto& rnd = engine().random();
    Vector2 n = hitDirection.normalized();
    float angle = rnd.Range(-15.0f, 15.0f) * engine::Mathf::Deg2Rad;
    // A plain rotation in the plane, which keeps the length at 1 as DeathFlightEnd expects. At 15
    // degrees (1, 0) becomes about (0.97, 0.26).
    Vector2 d{n.x * std::cos(angle) - n.y * std::sin(angle), n.x * std::sin(angle) + n.y * std::cos(angle)};

    Vector2 end;
    if (auto* island = _island.get()) {
        end = DeathFlightEnd(*island, d);
    } else {
        // Nowhere to fall from: drop beyond a default-sized patch around where it stood.
        Vector2 c = position2();
        // The same reach DeathFlightEnd gives for a radius of 3: 3 + 3 = 6 sideways and up, 2 * 3
        // + 3 = 9 down.
        end = {c.x + d.x * 6, c.y + d.y * (d.y < 0 ? 9.0f : 6.0f)};
    }

    SoundManager::PlaySound("UnitDie");
    float arcHeight = rnd.Range(1.5f, 2.5f);
    Vector3 start = position();

    SetAnimEnabled(false);
    // Must be read before the next line lowers the picture, or Respawn would put it back at the
    // death pose.
    _gfxRestPosition = Gfx->transform().localPosition();
    Gfx->transform().set_localPosition({0, -0.25f, 0});

    // Two full turns and 45 degrees more, the sign following the side it flies to. The spin
    // outlasts the 0.65 second arc, so the body is still turning when it is hidden.
    engine::Tween::Rotate(transform(), {0, 0, d.x > 0 ? -765.0f : 765.0f}, 0.75f)
        .SetRelative()
        .SetEase(engine::Ease::Linear);

    engine::Transform* self = &transform();
    auto arc = engine::Tween::Value(0, 1, 0.65f, [self, start, end, arcHeight](float t) {
        float c = engine::Mathf::Clamp01(t);
        // Depth is read afresh and written back unchanged, so the flight moves the body in x and y
        // only.
        float z = self->position().z;
        Vector2 p{start.x + (end.x - start.x) * c,
                  start.y + (end.y - start.y) * c + 4 * arcHeight * t * (1 - t)};
        self->set_position({p.x, p.y, z});
    });
    arc.SetEase(engine::Ease::InOutSine).SetTarget(gameObject());
    // The combatant can be destroyed before the arc ends, so the callback holds a Ref and checks
    // it instead of capturing `this`.
    engine::Ref<UnitBase> me(this);
    arc.OnComplete([me] {
        UnitBase* u = me.get();
        if (!u) return;
        if (auto* splash = u->waterSpalsh.get()) {
            splash->SetActive(true);
            SoundManager::PlaySound("UnitWater");
            auto* gm = GameManager::Instance();
            // Moved off the body before the body is deactivated below, so that the splash stays
            // visible for its last second.
            splash->transform().SetParent(gm ? gm->Container.get() : nullptr, true);
            u->engine().Destroy(*splash, 1);
        }
        u->gameObject().SetActive(false);
        // Only the enemy side is destroyed. Player and neutral combatants stay as inactive
        // objects, listed for a later Respawn.
        if (u->team == Team::Enemy) {
            u->engine().Destroy(u->gameObject());
        } else if (auto* gm = GameManager::Instance()) {
            gm->KilledUnits.emplace_back(u);
        }
    });
}

void UnitBase::Respawn() {
    _state = Enums::UnitState::Wait;
    _currentHealth = MaxHealth;
    if (auto* um = UnitManager::Instance()) um->AddActive(this);
    if (auto* island = _island.get()) island->AddToRoster(this);
    set_enabled(true);
    gameObject().SetActive(true);
    // Clears the turn the death spin left behind.
    transform().set_localRotation({});
    if (Gfx) Gfx->transform().set_localPosition(_gfxRestPosition);
    SetAnimEnabled(true);
    if (auto* island = _island.get()) {
        Vector2 p = island->GetRandomPointOnIsland(1);
        transform().set_position({p.x, p.y, 0});
        // It has just jumped to a new spot, so what the island noted about who stands near whom no
        // longer fits.
        island->ForgetNeighbours();
    }
    PlayAnim(animator_states::Spawn);
    // The island is looked up when the delay ends, not now, so a change of `_island` in that half
    // second is respected.
    EngineHelper::RunAfterDelay(*this, 0.5f, [this] { StartWandering(_island.get()); });
}

Vector2 UnitBase::GetSpreadAttackPosition(const UnitBase& target, int attackerIndex, int totalAttackers,
                                          float radius) const {
    return targeting::SpreadSpot(target.position2(), attackerIndex, totalAttackers, radius);
}
