/*
 * Fixed rules for island rewards: how many there are, how much they pay and how they look. They
 * keep no state; the one random draw uses the generator passed in.
 */
#include "game/cards/RewardRules.h"

#include "engine/core/Random.h"

// Both edges of the middle band pay two: 39 gives 3, 40 and 70 give 2, 71 gives 1.
int RewardCountForWinChance(int winChance) {
    if (winChance < 40) return 3;
    if (winChance <= 70) return 2;
    return 1;
}

// The upper bound of Range is exclusive, so small coins pay 30 to 100 and big coins 130 to 250, in
// tens. Tanks and archers come as 1 to 3, healers and crowns as 1 or 2.
std::optional<float> DrawRewardAmount(RewardType type, engine::Random& random) {
    switch (type) {
    case RewardType::CoinsSmall:
        return 10.0f * static_cast<float>(random.Range(3, 11));
    case RewardType::CoinsBig:
        return 10.0f * static_cast<float>(random.Range(13, 26));
    case RewardType::TankUnit:
    case RewardType::ArcherUnit:
        return static_cast<float>(random.Range(1, 4));
    case RewardType::HealerUnit:
    case RewardType::Crown:
        return static_cast<float>(random.Range(1, 3));
    case RewardType::GodCards:
    case RewardType::UnitCards:
        break;
    }
    // Card kinds end here, and the caller then leaves its old amount untouched.
    return std::nullopt;
}

bool IsCardReward(RewardType type) {
    return type == RewardType::GodCards || type == RewardType::UnitCards;
}

bool RewardGlows(RewardType type) {
    return type == RewardType::CoinsBig || type == RewardType::GodCards || type == RewardType::Crown;
}

int RewardParticleCount(RewardType type) {
    if (type == RewardType::CoinsSmall) return 10;
    if (type == RewardType::CoinsBig) return 25;
    return 0;
}

const char* RewardTypeName(RewardType type) {
    switch (type) {
    case RewardType::CoinsSmall:
        return "CoinsSmall";
    case RewardType::CoinsBig:
        return "CoinsBig";
    case RewardType::GodCards:
        return "GodCards";
    case RewardType::UnitCards:
        return "UnitCards";
    case RewardType::TankUnit:
        return "TankUnit";
    case RewardType::ArcherUnit:
        return "ArcherUnit";
    case RewardType::HealerUnit:
        return "HealerUnit";
    case RewardType::Crown:
        return "Crown";
    }
    return "Unknown";
}
