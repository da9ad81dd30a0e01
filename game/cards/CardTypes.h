#pragma once
// The game enumerations and the fight's part of a god card, as the battle code declares them.
#include "game/battle/GodCardData.h"
#include "game/data/Enums.h"
