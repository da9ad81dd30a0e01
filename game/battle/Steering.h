#pragma once
#include "engine/math/Vector.h"

#include <limits>
#include <optional>

class UnitBase;

// How soldiers and gods walk: flocking pulls against the walk to a point. Each combatant kind
// fills in its own numbers; the arithmetic is the same for both.
namespace steering {

// The unit vector along `v`, or zero when `v` is too short to have a direction.
engine::Vector2 UnitOrZero(engine::Vector2 v);

// Neighbours are the other entries of the combatant's island roster, of either team.
// The pull towards the middle of the neighbours within `radius` (unit length, or zero).
engine::Vector2 Cohesion(const UnitBase& self, float radius);
// The average heading of the neighbours within `radius` towards their own walk targets.
engine::Vector2 Alignment(const UnitBase& self, float radius);

// Which neighbours push a combatant away. A neighbour pushes when it is within its reach,
// strictly nearer than `closerThan` and farther (squared) than `fartherThanSq`.
struct SeparationRule {
    float reach = 0;
    float closerThan = std::numeric_limits<float>::infinity();
    float fartherThanSq = -1;
    // When set, other gods never push and soldiers push from this far instead of `reach`.
    std::optional<float> soldierReach;
};
// The push away from crowding neighbours, each weighted by 1 / distance (at least 0.1):
// unit length, or zero.
engine::Vector2 Separation(const UnitBase& self, const SeparationRule& rule);

struct FlockPulls;
// Cohesion and alignment within `radius` and separation by `rule`, all from one search of the
// neighbours: exactly what the three functions above give one by one.
FlockPulls Pulls(const UnitBase& self, float radius, const SeparationRule& rule);

struct FlockWeights {
    float cohesion, separation, alignment;
};
struct FlockPulls {
    engine::Vector2 cohesion, separation, alignment;
};
// One fixed step of flocking movement from `pos` towards `target`: `speed` eases towards
// `wanted`, the pulls bend the heading (never beyond unit length). Returns the new point.
engine::Vector2 Step(engine::Vector2 pos, engine::Vector2 target, float wanted, float& speed, float dt,
                     FlockWeights weights, FlockPulls pulls);

} // namespace steering
