#pragma once
#include "engine/platform/sdl/SdlPlatform.h"
#include "game/scenes/GameContent.h"

#include <memory>
#include <string>

// The exit code of a run whose content the game cannot be built from.
inline constexpr int kContentRefused = 2;

// Reads the content folder for a run of the game. When the game cannot be built from it (see
// `buildable`), logs only the one line that says why: the defaults that would stand in for
// each missing file are held back, since no game is played with them. Otherwise every line of
// the load is logged as it came.
std::shared_ptr<const GameContent> LoadPlayableContent(const std::string& contentDir);

// Opens the window on a screen that says the game cannot start and why, until it is closed
// (or the given frame, with a screenshot when asked); returns kContentRefused.
int ShowContentRefusal(const std::string& refusal, engine::SdlPlatformOptions options, int frames);
