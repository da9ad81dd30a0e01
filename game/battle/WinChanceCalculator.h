#pragma once
#include "game/battle/UnitBase.h"

#include <vector>

class Island;

// The chance of winning a fight, from head counts alone: each class's power weakened by the
// enemies that counter it, gods adding a fixed power, and a power-law contest of the totals.
class WinChanceCalculator {
  public:
    static constexpr float PowerTank = 44.7f;
    static constexpr float PowerArcher = 47.4f;
    static constexpr float PowerHealer = 31.0f;
    static constexpr float PowerGod = 115.0f;
    static constexpr float Gamma = 2.8f;

    // The player's army on the current island against the other side of `island`, in [0, 1].
    static float Calculate(const Island* island, UnitBase::Team playerTeam);
    // The score of one side's soldiers against the other's, at least 1.
    static float ComputeTeamScore(const std::vector<UnitBase*>& teamUnits,
                                  const std::vector<UnitBase*>& enemyUnits);
    // The contest of two sides' soldiers and god counts (the last steps of Calculate).
    static float Contest(const std::vector<UnitBase*>& playerSoldiers, int playerGods,
                         const std::vector<UnitBase*>& enemySoldiers, int enemyGods);
};
