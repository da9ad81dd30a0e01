/*
 * Estimates the chance of winning from head counts, without looking at health, level or position.
 * Calculate gathers the player's side from the current island and the enemies from the target
 * island, and Contest scores both and turns the two totals into a chance. Nothing is stored
 * between calls.
 */
#include "game/battle/WinChanceCalculator.h"

#include "game/battle/GameManager.h"
#include "game/battle/Island.h"

#include <algorithm>
#include <cmath>

using Class = Enums::UnitClassType;

namespace {

struct Counts {
    float tanks = 0, archers = 0, healers = 0;
};

Counts CountOf(const std::vector<UnitBase*>& units) {
    Counts c;
    for (const UnitBase* u : units) {
        if (u->unitClass == Class::Tank) c.tanks += 1;
        if (u->unitClass == Class::Archer) c.archers += 1;
        if (u->unitClass == Class::Healer) c.healers += 1;
    }
    return c;
}

// Four tanks against two healers: 2 / (4 * 0.5) + 1 = 2, so they count half, 2 * 44.7 = 89.4. The
// zero check is needed because 0 / 0 would give NaN when both counts are zero.
float Term(float own, float counters, float power) {
    if (own == 0) return 0;
    return (1.0f / (counters / (own * 0.5f) + 1.0f)) * own * power;
}

} // namespace

float WinChanceCalculator::ComputeTeamScore(const std::vector<UnitBase*>& teamUnits,
                                            const std::vector<UnitBase*>& enemyUnits) {
    Counts t = CountOf(teamUnits), e = CountOf(enemyUnits);
    float sum = Term(t.tanks, e.healers, PowerTank) + Term(t.archers, e.tanks, PowerArcher) +
                Term(t.healers, e.archers, PowerHealer);
    // The floor of 1 keeps an empty side from scoring zero, so a lone god totals 116.
    return std::max(sum, 1.0f);
}

float WinChanceCalculator::Contest(const std::vector<UnitBase*>& playerSoldiers, int playerGods,
                                   const std::vector<UnitBase*>& enemySoldiers, int enemyGods) {
    float p = ComputeTeamScore(playerSoldiers, enemySoldiers);
    float e = ComputeTeamScore(enemySoldiers, playerSoldiers);
    float P = p + PowerGod * static_cast<float>(playerGods);
    float E = e + PowerGod * static_cast<float>(enemyGods);
    float Pc = std::max(P, 1.0f), Ec = std::max(E, 1.0f);
    float pg = std::pow(Pc, Gamma), eg = std::pow(Ec, Gamma);
    // Gamma sharpens the ratio: twice the strength gives 2^2.8, about 7 to 1, or 0.87.
    float chance = pg / (pg + eg);
    // Lopsided fights get fixed limits, whatever Gamma is set to.
    if (P / Ec > 5) chance = std::max(chance, 0.98f);
    if (P / Ec > 10) chance = std::max(chance, 0.995f);
    if (E / Pc > 5) chance = std::min(chance, 0.02f);
    if (E / Pc > 10 && !(chance < 0.005f)) chance = 0.005f;
    return std::clamp(chance, 0.0f, 1.0f);
}

float WinChanceCalculator::Calculate(const Island* island, UnitBase::Team playerTeam) {
    std::vector<UnitBase*> playerSoldiers, enemySoldiers;
    int playerGods = 0, enemyGods = 0;
    auto* gm = GameManager::Instance();
    // Without a manager or current island the player's side stays empty and scores 1. If the
    // target is missing too, the result is 0.5.
    if (const Island* current = gm ? gm->currentIsland() : nullptr) {
        for (auto& r : current->UnitsOnIsland) {
            UnitBase* u = r.get();
            if (!u || u->team != playerTeam) continue;
            if (u->AsGod())
                ++playerGods;
            else
                playerSoldiers.push_back(u);
        }
    }
    if (island) {
        for (auto& r : island->UnitsOnIsland) {
            UnitBase* u = r.get();
            // Everyone not on the player's team counts as an enemy.
            if (!u || u->team == playerTeam) continue;
            if (u->AsGod())
                ++enemyGods;
            else
                enemySoldiers.push_back(u);
        }
    }
    return Contest(playerSoldiers, playerGods, enemySoldiers, enemyGods);
}
