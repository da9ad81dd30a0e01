#pragma once
#include "engine/core/Engine.h"

// Leaves a finished or abandoned level: opens the main menu and its bottom bar, removes the
// screen controller and the other survivors of a reload, and loads the game scene afresh, so
// only the saved values carry over.
void ReturnHome(engine::Engine& engine);

// Leaves the level as ReturnHome does, then starts the selected level again by tapping the
// reloaded menu's start button as soon as it can be tapped.
void ReturnHomeAndRetry(engine::Engine& engine);

// Name of the game scene the return reloads.
inline constexpr const char* kGameSceneName = "Main";
// Build index of the game scene the start-up loader opens.
inline constexpr int kGameSceneBuildIndex = 1;
