#pragma once
#include "game/scenes/ScreenBuilders.h"

namespace screen_builders {

// The talent cards panel ("TalentCards"): the grid, the DRAW button and the pull overlay.
void BuildTalentCards(engine::Engine& e, ScreenCanvas& s);

} // namespace screen_builders
