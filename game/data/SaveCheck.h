#pragma once
#include <string>
#include <vector>

// Reads every saved value of the game through its own persistent values, as the game would;
// each unreadable text is reported and kept aside under its ".corrupt" key. Returns the store
// keys that were unreadable, sorted.
std::vector<std::string> ReadEverySavedValue();
