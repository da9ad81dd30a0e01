#pragma once
#include "game/cards/CardTypes.h"

#include <functional>

// What the card rules ask about the player's army on the current island. The game answers
// through the unit manager; tests can answer from a table.
struct PlayerArmy {
    // Whether a player combatant of the class stands on the island (gods count).
    std::function<bool(Enums::UnitClassType)> HasUnit;
    // How many player soldiers of the class stand on the island (gods do not count).
    std::function<int(Enums::UnitClassType)> CountUnits;

    // The army as the scene's unit manager sees it.
    static PlayerArmy FromUnitManager();
};
