#pragma once
#include "game/data/Enums.h"

#include <memory>

// A god card as the fight reads it: the god's health boost, the damage, attack-speed and dodge
// factors it shares with its soldiers, and its ability. The card catalogue fills the rest.
struct GodCardData {
    float BoostGodHP = 1;
    float BoostGodDamage = 1;
    float BoostGodAttackSpeed = 1;
    float BoostDodgeChance = 1;
    Enums::GodAbbilites myAbbility = Enums::GodAbbilites::None;
};

using GodCardDataPtr = std::shared_ptr<const GodCardData>;
