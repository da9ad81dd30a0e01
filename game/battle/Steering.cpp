#include "game/battle/Steering.h"

#include "engine/math/Mathf.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

using engine::Vector2;

namespace steering {

Vector2 UnitOrZero(Vector2 v) {
    float m = v.magnitude();
    return m < 0.00001f ? Vector2{} : v / m;
}

namespace {

// Calls `visit` with every roster entry other than `self` that may lie within `radius` of
// `at`, in roster order: the grid's candidates when it has them, else the whole roster.
template <class Visit>
void ForEachNearby(const UnitBase& self, const Island& island, engine::Vector2 at, float radius,
                   Visit visit) {
    const auto& roster = island.UnitsOnIsland;
    auto one = [&](size_t i) {
        UnitBase* o = roster[i].get();
        if (o && o != &self) visit(*o);
    };
    if (const std::vector<size_t>* near = island.NearbyOnRoster(at, radius)) {
        for (size_t i : *near)
            one(i);
    } else {
        for (size_t i = 0; i < roster.size(); ++i)
            one(i);
    }
}

// Hands every neighbour within `radius` of `self` and its position to `add`, in roster order;
// returns how many there were.
template <class Add> int SumNeighbours(const UnitBase& self, const Island& island, float radius, Add add) {
    Vector2 me = self.position2();
    int n = 0;
    ForEachNearby(self, island, me, radius, [&](const UnitBase& o) {
        Vector2 p = o.position2();
        if (Vector2::Distance(me, p) <= radius) {
            add(o, p);
            ++n;
        }
    });
    return n;
}

} // namespace

Vector2 Cohesion(const UnitBase& self, float radius) {
    const Island* island = self._island.get();
    if (!island) return {};
    Vector2 sum{};
    int n = SumNeighbours(self, *island, radius, [&sum](const UnitBase&, Vector2 p) { sum += p; });
    if (n == 0) return {};
    return UnitOrZero(sum / static_cast<float>(n) - self.position2());
}

Vector2 Alignment(const UnitBase& self, float radius) {
    const Island* island = self._island.get();
    if (!island) return {};
    Vector2 sum{};
    int n = SumNeighbours(self, *island, radius,
                          [&sum](const UnitBase& o, Vector2 p) { sum += UnitOrZero(o._target - p); });
    if (n == 0) return {};
    return UnitOrZero(sum / static_cast<float>(n));
}

Vector2 Separation(const UnitBase& self, const SeparationRule& rule) {
    const Island* island = self._island.get();
    if (!island) return {};
    Vector2 me = self.position2(), sum{};
    float widest =
        std::min(rule.closerThan, rule.soldierReach ? std::max(rule.reach, *rule.soldierReach) : rule.reach);
    ForEachNearby(self, *island, me, widest, [&](UnitBase& o) {
        float reach = rule.reach;
        if (rule.soldierReach) {
            if (o.AsGod()) return;
            if (o.AsUnit()) reach = *rule.soldierReach;
        }
        Vector2 away = me - o.position2();
        float sq = away.sqrMagnitude();
        float dist = std::sqrt(sq);
        if (dist <= reach && dist < rule.closerThan && sq > rule.fartherThanSq)
            sum += UnitOrZero(away) * (1.0f / std::max(dist, 0.1f));
    });
    return UnitOrZero(sum);
}

namespace {

// Whether `o`, at `dist` from a combatant (`sq` squared), pushes it by `rule`.
bool Pushes(UnitBase& o, float dist, float sq, const SeparationRule& rule) {
    float reach = rule.reach;
    if (rule.soldierReach) {
        if (o.AsGod()) return false;
        if (o.AsUnit()) reach = *rule.soldierReach;
    }
    return dist <= reach && dist < rule.closerThan && sq > rule.fartherThanSq;
}

// Calls `visit` with every index set in `bits` from word `lo` to `hi`, ascending, and clears them.
template <class Visit> void DrainInOrder(std::vector<uint64_t>& bits, size_t lo, size_t hi, Visit visit) {
    for (size_t w = lo; w <= hi && w < bits.size(); ++w) {
        for (uint64_t word = bits[w]; word; word &= word - 1)
            visit(w * 64 + static_cast<size_t>(std::countr_zero(word)));
        bits[w] = 0;
    }
}

} // namespace

FlockPulls Pulls(const UnitBase& self, float radius, const SeparationRule& rule) {
    const Island* island = self._island.get();
    if (!island) return {};
    Vector2 me = self.position2();
    float widest =
        std::min(rule.closerThan, rule.soldierReach ? std::max(rule.reach, *rule.soldierReach) : rule.reach);
    const std::vector<size_t>* near = island->NearbyInAnyOrder(me, std::max(radius, widest));
    if (!near) return {Cohesion(self, radius), Separation(self, rule), Alignment(self, radius)};
    // The grid hands out its candidates cell by cell: those kept are marked by roster index
    // and added up in that order, so every sum adds the same numbers in the same order as a
    // walk of the roster.
    Island::KeptByIndex& kept = island->SearchScratch();
    size_t lo = SIZE_MAX, hi = 0;
    bool anyFlock = false, anyPush = false;
    for (size_t i : *near) {
        UnitBase* o = island->FiledAt(i);
        if (!o || o == &self) continue;
        // One square root serves both: it is Vector2::Distance(me, p) to the last bit. Each
        // term is worked out here; only the order of adding them waits.
        Vector2 p = island->LiveAt(i);
        Vector2 away = me - p;
        float sq = away.sqrMagnitude();
        float dist = std::sqrt(sq);
        uint64_t bit = uint64_t{1} << (i % 64);
        bool marked = false;
        if (dist <= radius) {
            kept.a[i] = p;
            kept.b[i] = UnitOrZero(o->_target - p);
            kept.first[i / 64] |= bit;
            anyFlock = marked = true;
        }
        if (Pushes(*o, dist, sq, rule)) {
            kept.c[i] = UnitOrZero(away) * (1.0f / std::max(dist, 0.1f));
            kept.second[i / 64] |= bit;
            anyPush = marked = true;
        }
        if (marked) {
            lo = std::min(lo, i / 64);
            hi = std::max(hi, i / 64);
        }
    }
    FlockPulls pulls{};
    if (anyFlock) {
        Vector2 centre{}, heading{};
        int n = 0;
        DrainInOrder(kept.first, lo, hi, [&](size_t i) {
            centre += kept.a[i];
            heading += kept.b[i];
            ++n;
        });
        float count = static_cast<float>(n);
        pulls.cohesion = UnitOrZero(centre / count - me);
        pulls.alignment = UnitOrZero(heading / count);
    }
    Vector2 away{};
    if (anyPush) DrainInOrder(kept.second, lo, hi, [&](size_t i) { away += kept.c[i]; });
    pulls.separation = UnitOrZero(away);
    return pulls;
}

Vector2 Step(Vector2 pos, Vector2 target, float wanted, float& speed, float dt, FlockWeights weights,
             FlockPulls pulls) {
    speed += (wanted - speed) * engine::Mathf::Clamp01(2 * dt);
    Vector2 d = UnitOrZero(target - pos);
    Vector2 steer = d + pulls.cohesion * weights.cohesion + pulls.separation * weights.separation +
                    pulls.alignment * weights.alignment;
    if (steer.magnitude() > 1) steer = steer.normalized();
    return pos + steer * (speed * dt);
}

} // namespace steering
