#pragma once
#include "engine/core/Engine.h"

class ResultPopupBase;

namespace screen_builders {

// The level's name line and the block that sums the level up (islands won, coins, crowns,
// cards picked) inside a result popup's frame, wired to the popup. Returns the block.
engine::GameObject& BuildLevelSummary(engine::Engine& e, engine::Transform* body, ResultPopupBase& popup);

} // namespace screen_builders
