/*
 * Separate helpers that list the opponents a combatant can fight, place points round a circle and
 * randomise cooldowns; they keep no state between calls.
 */
#include "game/battle/Targeting.h"

#include "engine/math/Mathf.h"
#include "game/battle/Island.h"
#include "game/battle/UnitBase.h"

#include <algorithm>
#include <cmath>

namespace targeting {

void CollectOpponents(const UnitBase& self, const Island& island, bool ownersOnly,
                      std::vector<UnitBase*>& out) {
    out.clear();
    for (auto& ref : island.UnitsOnIsland) {
        UnitBase* o = ref.get();
        if (!o || o == &self || o->_state == Enums::UnitState::MovingToIsland || o->IsDead()) continue;
        if (ownersOnly && o->_island.get() != &island) continue;
        if (o->team == self.team) continue;
        out.push_back(o);
    }
}

engine::Vector2 SpreadSpot(engine::Vector2 centre, int index, int total, float radius) {
    // With a total of 4, index 1 lies at 90 degrees, straight along +y from the centre.
    float angle =
        360.0f / static_cast<float>(std::max(total, 1)) * static_cast<float>(index) * engine::Mathf::Deg2Rad;
    return centre + engine::Vector2{std::cos(angle), std::sin(angle)} * radius;
}

float CooldownJitter(engine::Random& rnd, float jitterPercent) {
    float j = engine::Mathf::Clamp(jitterPercent, 0.0f, 1.0f);
    return rnd.Range(1 - j, 1 + j);
}

// A base of 2 s with jitter 0.25 gives 1.5 to 2.5 s. The floor matters when jitter nears 1, where
// the factor can fall to about 0.
float JitteredCooldown(engine::Random& rnd, float baseCd, float jitterPercent) {
    return std::max(0.05f, baseCd * CooldownJitter(rnd, jitterPercent));
}

} // namespace targeting
