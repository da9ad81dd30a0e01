#pragma once
#include "engine/core/Engine.h"

// Build index of the start-up loader and of the game scene.
inline constexpr int kLoaderSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;
inline constexpr const char* kMainSceneName = "Main";

// Registers the game's scenes with the engine, in build order.
void RegisterGameScenes(engine::Engine& engine);
