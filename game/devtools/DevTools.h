#pragma once
#include "game/scenes/GameScenes.h"

#include <filesystem>

class DevHelper;
class DebugMenu;

struct DevToolsOptions {
    // The developer panel, its keys, the debug menu, the screenshot key and the other extras.
    bool developerMode = false;
    // Where numbered screenshots go (under _Game/).
    std::filesystem::path dataFolder;
};

namespace dev_tools {

// Adds the developer tools to each build of the game scene: always the DevHelper with the
// meteorite templates; in developer mode also its panel and keys, the debug menu, the
// screenshot key, the kill key and the main menu's "+100" coins button.
GameSceneHooks Hooks(DevToolsOptions options);

// The same on a scene built already (tests).
void Build(engine::Engine& engine, const MainSceneParts& parts, const DevToolsOptions& options);

} // namespace dev_tools
