#pragma once
#include "engine/core/Engine.h"

#include <string>

struct BattleContent;

// The size of each army of the demo fight.
struct DemoArmy {
    int tanks = 5, archers = 5, healers = 3;
    bool god = true;
    // The player's god opens the fight with its meteor.
    bool meteor = false;
};

// A development scene: one island, two armies with their gods, a camera over them and a small
// label strip, fighting by themselves. Builds into `engine` (whose platform draws it) and
// starts the fight.
void BuildDemoFight(engine::Engine& engine, const std::string& contentDir, DemoArmy army = {});
// The same with battle records read earlier.
void BuildDemoFight(engine::Engine& engine, const BattleContent& content, DemoArmy army = {});
