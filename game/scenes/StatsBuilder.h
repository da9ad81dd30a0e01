#pragma once
#include "engine/core/Engine.h"
#include "game/scenes/ScreenBuilders.h"

namespace screen_builders {

// The statistics popup (opened from the settings): the totals and the latest levels in a list
// that scrolls.
void BuildStats(engine::Engine& engine, ScreenCanvas& screens);

} // namespace screen_builders
