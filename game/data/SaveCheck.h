#pragma once
#include <functional>
#include <string>
#include <vector>

// Reads every saved value of the game through its own persistent values, as the game would;
// each unreadable text is reported and kept aside under its ".corrupt" key. Returns the store
// keys that were unreadable, sorted. The values that screens own themselves (the bottom bar's
// unlocked buttons) live above this layer: `readScreenValues` reads those.
std::vector<std::string> ReadEverySavedValue(const std::function<void()>& readScreenValues);
