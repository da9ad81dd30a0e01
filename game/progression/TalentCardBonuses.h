#pragma once
#include "game/battle/TalentBonuses.h"

// What the player's saved talent cards add to the next fight: for each stat, every owned card
// value of that name combined by the catalogue's rules (factors add their excess over 1; the
// critical chance and the regeneration add up). No catalogue or no card: nothing changes.
TalentBonuses OwnedTalentBonuses();
