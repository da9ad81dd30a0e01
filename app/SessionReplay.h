#pragma once
#include <string>

// --replay FILE: plays a recorded session back, headless or in a window, on its own frames and
// from its own starting save (the player's save is not touched). Prints each level that
// matches; returns 0 when all do, 1 naming the first level and frame where the replay parts
// from the recording, and 2 when the file cannot be read or is damaged.
// A `speed` above 0 replaces the recorded battle speed (it changes nothing in the game).
int ReplaySession(const std::string& path, bool headless, int speed);
