#pragma once

// What the player's owned talent cards add to the player's side of a fight: the soldiers and
// the god. The battle only reads these numbers; the meta game works them out from the cards.
// A default-made value changes nothing.
struct TalentBonuses {
    // Factors on maximum health, damage per hit, attacks per second and move speed.
    float healthMultiplier = 1;
    float damageMultiplier = 1;
    float attackSpeedMultiplier = 1;
    float moveSpeedMultiplier = 1;
    // Chance, 0 to 1, that a hit is a critical strike.
    float critChance = 0;
    // Share of maximum health healed each second.
    float regenPerSecond = 0;

    bool operator==(const TalentBonuses&) const = default;
};
