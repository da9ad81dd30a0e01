#pragma once
#include "engine/core/Engine.h"

#include <functional>
#include <memory>
#include <string>

struct GameContent;
struct ScreenCanvas;
struct ProgressionScreens;

// What the game scene is made of, for tools that add to it once it is built.
struct MainSceneParts {
    const GameContent& content;
    ScreenCanvas& screens;
    const ProgressionScreens& progression;
};

// Work that runs at the end of every build of the game scene (the developer tools).
struct GameSceneHooks {
    std::function<void(engine::Engine&, const MainSceneParts&)> afterMainScene;
};

// Build index of the start-up loader and of the game scene.
inline constexpr int kLoaderSceneIndex = 0;
inline constexpr int kMainSceneIndex = 1;
inline constexpr const char* kMainSceneName = "Main";

// Registers the game's scenes with the engine, in build order. The content of `contentDir` (the
// shipped content folder when empty) is read once, here; every build of the game scene uses it.
void RegisterGameScenes(engine::Engine& engine, std::string contentDir = {});
// The same with content read earlier.
void RegisterGameScenes(engine::Engine& engine, std::shared_ptr<const GameContent> content,
                        GameSceneHooks hooks = {});

// Name of the row under the canvas's panel layer that holds the go buttons.
inline constexpr const char* kIslandButtonsName = "IslandButtons";
// Names of the island's two go buttons on the screen canvas (left, right).
inline constexpr const char* kGoLeftButtonName = "GoLeftButton";
inline constexpr const char* kGoRightButtonName = "GoRightButton";
