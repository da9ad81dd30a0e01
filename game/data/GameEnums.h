#pragma once
// The game enumerations GameData works with. They belong to the battle code; until its header
// is in the tree, the two GameData needs are declared here with the very same names and values.
#if __has_include("game/battle/Enums.h")
#include "game/battle/Enums.h"
#else
struct Enums {
    enum class UnitClassType : int { Tank = 0, Archer = 1, Healer = 2, All = 3 };
    enum class GodType : int {
        Default = 0,
        GodOfWar = 1,
        GodOfMagic = 2,
        GodOfShadows = 3,
        GodOfNature = 4,
        GodOfProtection = 5,
        GodOfBlood = 6
    };
};
#endif
