#pragma once
#include <optional>

namespace engine {
class Random;
}

// The kinds of island reward, saved and indexed by these integers.
enum class RewardType : int {
    CoinsSmall = 0,
    CoinsBig = 1,
    GodCards = 2,
    UnitCards = 3,
    TankUnit = 4,
    ArcherUnit = 5,
    HealerUnit = 6,
    Crown = 7
};
inline constexpr int kRewardTypeCount = 8;

// How many rewards an island carries for the player's win chance in whole percent: the
// harder the fight, the more it pays.
int RewardCountForWinChance(int winChance);
// The amount a reward of this kind draws when it is shown; none for the card kinds.
std::optional<float> DrawRewardAmount(RewardType type, engine::Random& random);
// Whether the kind is a card pick rather than an amount.
bool IsCardReward(RewardType type);
// Whether the reward's glow is lit for this kind.
bool RewardGlows(RewardType type);
// How many coin particles fly for a coin reward (0 for other kinds).
int RewardParticleCount(RewardType type);
// The name of a kind, for log lines.
const char* RewardTypeName(RewardType type);
