#pragma once
#include "engine/core/Object.h"

#include <functional>
#include <vector>

class Island;
class RewardElement;

// Calls the level flow makes into screens that are not in the tree yet. The game scene sets
// them; an unset hook does nothing (or hands back nothing).
struct FlowHooks {
    using IslandCall = std::function<void(Island&)>;
    using RewardsOf = std::function<std::vector<engine::Ref<RewardElement>>(Island&)>;

    // Asks the info bar of an island to recompute its win chance.
    static inline IslandCall changeWinChance;
    // The rewards shown on the info bar of an island.
    static inline RewardsOf islandRewards;

    static void ChangeWinChance(Island& island) {
        if (changeWinChance) changeWinChance(island);
    }
    static std::vector<engine::Ref<RewardElement>> IslandRewards(Island& island) {
        return islandRewards ? islandRewards(island) : std::vector<engine::Ref<RewardElement>>{};
    }
    // Drops every hook (a scene that set them is going away).
    static void Clear() {
        changeWinChance = nullptr;
        islandRewards = nullptr;
    }
};
