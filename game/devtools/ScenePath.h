#pragma once
#include "engine/core/Engine.h"

#include <string>
#include <string_view>

// The names from the scene root down to an object, "Canvas/Panels/Ingame/TopBar/SpeedButton".
// A name that siblings share carries its place among them: "Cards/Card[2]".
std::string ScenePathOf(const engine::GameObject& go);
// The object at such a path, among the active scene's roots and then the kept ones; null when
// there is none.
engine::GameObject* FindByScenePath(engine::Engine& engine, std::string_view path);
