#pragma once

// What the level has earned so far, counted as each reward is granted and each card picked;
// the result popups sum it up.
struct LevelEarnings {
    int coins = 0;
    int crowns = 0;
    int cardsPicked = 0;
};
