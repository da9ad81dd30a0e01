#pragma once
#include "engine/core/Engine.h"
#include "game/scenes/ScreenBuilders.h"

// The tutorial's overlays over the screen canvas: one per step, each dimming the screen around
// the control it asks for, with its title, a pointing hand and a skip button.
namespace tutorial_builder {

// Builds the tutorial on the canvas, above the popups and under the touch blocker.
void Build(engine::Engine& engine, ScreenCanvas& screens);

} // namespace tutorial_builder
