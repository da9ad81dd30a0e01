#include "game/battle/Arrow.h"

#include "engine/core/Engine.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/feedback/EffectManager.h"

#include <cmath>
#include <vector>

using engine::Vector3;

void Arrow::Init(Vector3 targetPos, UnitBase* owner, float damage, bool critical) {
    _targetPos = targetPos;
    Owner = owner;
    Damage = damage;
    Critical = critical;
    hasOwner_ = owner != nullptr;
    if (owner) ownerTeam_ = owner->team;
    Vector3 d = targetPos - transform().position();
    float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg - 90;
    transform().set_rotation(engine::Quaternion::Euler(0, 0, angle));
}

void Arrow::FixedUpdate() {
    if (done_) return;
    Vector3 p = Vector3::MoveTowards(transform().position(), _targetPos, Speed * engine().time().deltaTime());
    transform().set_position(p);
    if (Vector3::Distance(p, _targetPos) <= 0.1f) TryHitTarget();
}

void Arrow::TryHitTarget() {
    if (done_) return;
    done_ = true;
    auto* self = GetComponent<engine::Collider2D>();
    if (self) {
        // Every overlapping collider is looked at: in a crowd the shooter's own side can fill
        // any short list, and an arrow landing on an opponent would then hurt nobody (two
        // armies that heal faster than that would fight for ever).
        const auto filter = engine::ContactFilter2D::AllLayersExcept(kArrowLayer, true);
        HitList own;
        HitList& found = hits ? *hits : own;
        found.assign(8, nullptr);
        int n = engine::Physics2D::OverlapCollider(*self, filter, found);
        while (n == static_cast<int>(found.size())) {
            found.resize(found.size() * 2);
            n = engine::Physics2D::OverlapCollider(*self, filter, found);
        }
        // The shooter's side, even when the shooter fell while the arrow flew.
        UnitBase* owner = Owner.get();
        UnitBase::Team team = owner ? owner->team : ownerTeam_;
        for (int i = 0; i < n; ++i) {
            UnitBase* hit = found[static_cast<size_t>(i)]->GetComponent<UnitBase>();
            // A falling body is no shield: its fall is drawn frame by frame, and an arrow
            // spent on it would let the frame rate pick who is hurt.
            if (!hit || hit->IsDead() || (hasOwner_ && hit == owner) || hit->team == team) continue;
            hit->TakeDamage(owner, Damage, Critical);
            break;
        }
    }
    if (onHitEffect)
        EffectManager::PlayTemplate(*onHitEffect, transform().position(), transform().rotation());
    engine().Destroy(gameObject());
}
