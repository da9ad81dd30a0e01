#pragma once
#include <string>
#include <vector>

// What the level has earned so far, counted as each reward is granted and each card picked;
// the result popups sum it up.
struct LevelEarnings {
    int coins = 0;
    int crowns = 0;
    int cardsPicked = 0;
    // The picked cards' names, in order.
    std::vector<std::string> cards;
};
