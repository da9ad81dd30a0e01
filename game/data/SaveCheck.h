#pragma once
#include <functional>
#include <string>
#include <vector>

// Reads every saved value of the game through its own persistent values, as the game would;
// each value that is unreadable or out of range is reported and kept aside under its ".corrupt"
// key. Returns the store keys whose values are unusable as they stand, sorted. The values that screens own
// themselves (the bottom bar's unlocked buttons) live above this layer: `readScreenValues` reads those.
std::vector<std::string> ReadEverySavedValue(const std::function<void()>& readScreenValues);
