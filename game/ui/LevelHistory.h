#pragma once
#include "game/data/RunHistory.h"

// The level that just ended, as the run history keeps it: the level controller's count of islands
// and fights, what the in-game panel counted as earned, and `extraCrowns` the result adds.
LevelRecord LevelPlayed(bool victory, int extraCrowns);
// Adds the level that just ended to the installed run history, if there is one.
void RecordLevelPlayed(bool victory, int extraCrowns);
