#pragma once
#include "engine/core/Engine.h"

#include <string>

// A development scene: one island, two armies of five tanks, five archers and three healers
// with their gods, a camera over them and a small label strip, fighting by themselves. Builds
// into `engine` (whose platform draws it) and starts the fight.
void BuildDemoFight(engine::Engine& engine, const std::string& contentDir);
