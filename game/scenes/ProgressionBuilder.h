#pragma once
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "game/progression/GodMilestones.h"
#include "game/scenes/ScreenBuilders.h"

class GodProgression;

// What the progression screens are made of, for the code and the tests that reach them.
struct ProgressionScreens {
    // The compact track in the main menu's top band.
    GodProgression* menuTrack = nullptr;
    // The full-size track on the trophy road panel.
    GodProgression* roadTrack = nullptr;
    engine::GameObject* trophyRoad = nullptr;
    engine::Text* coinsText = nullptr;
};

namespace progression_builder {

// The main menu's top band (coins, crowns and the compact track, which opens the trophy road),
// the trophy road panel with every milestone, the god-unlock card's pop, and the crowns a won
// level queues. Call inside the scene's build scope, after the screen canvas is built.
ProgressionScreens Build(engine::Engine& e, ScreenCanvas& screens, const GodMilestones& milestones);

} // namespace progression_builder
