#pragma once
#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/math/Vector.h"
#include "game/battle/UnitBase.h"

#include <memory>
#include <vector>

namespace engine {
class Collider2D;
}

// An arrow of an archer or a god: it flies straight to a point just above its target and hurts
// the first opponent of its shooter that overlaps it there.
class Arrow : public engine::Component {
  public:
    // Arrows sit on this layer, which their own hit test skips.
    static constexpr int kArrowLayer = 2;

    float Speed = 10;
    float Damage = 10;
    engine::Ref<UnitBase> Owner;
    // A talent critical strike: the damage is already multiplied, the hit shows as one.
    bool Critical = false;
    const engine::Template* onHitEffect = nullptr;
    // Where the hit test lists what it overlaps; arrows of one kind share one (a hit is over
    // before the next begins), so a shot allocates no list. Without one a hit makes its own.
    using HitList = std::vector<engine::Collider2D*>;
    std::shared_ptr<HitList> hits;
    engine::Vector3 _targetPos{};

    // Called by the shooter right after creating the arrow.
    void Init(engine::Vector3 targetPos, UnitBase* owner, float damage, bool critical = false);
    // The hit test on arrival; the arrow is destroyed afterwards.
    void TryHitTarget();
    void FixedUpdate() override;

  private:
    bool hasOwner_ = false;
    UnitBase::Team ownerTeam_ = UnitBase::Team::Neutral;
    bool done_ = false;
};
