#pragma once
#include "engine/core/Random.h"
#include "engine/math/Vector.h"

#include <vector>

class Island;
class UnitBase;

// Choosing whom to fight and when to strike again, shared by soldiers and gods.
namespace targeting {

// Refills `out` with every opponent of `self` on `island`'s roster that can be fought now: not
// travelling and not dead, in roster order. With `ownersOnly`, entries that belong to another
// island (still on this roster while they travel) are left out too.
void CollectOpponents(const UnitBase& self, const Island& island, bool ownersOnly,
                      std::vector<UnitBase*>& out);

// Spot `index` of `total` spread evenly round `centre` at `radius`; a total below 1 counts as 1.
engine::Vector2 SpreadSpot(engine::Vector2 centre, int index, int total, float radius);

// A random cooldown factor in [1 - j, 1 + j], j the jitter share clamped to [0, 1].
float CooldownJitter(engine::Random& rnd, float jitterPercent);
// `baseCd` seconds jittered so, never below 0.05 s.
float JitteredCooldown(engine::Random& rnd, float baseCd, float jitterPercent);

} // namespace targeting
