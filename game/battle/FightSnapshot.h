#pragma once
#include "game/battle/BattleWorld.h"
#include "game/battle/GodCardData.h"
#include "game/battle/TalentBonuses.h"
#include "game/data/Enums.h"

#include <vector>

class Island;
class UnitBase;

// One combatant as it stands: its kind and every number that decides how it fights (cards,
// buffs, upgrades and talents are all in these numbers by now).
struct CombatantSnapshot {
    bool god = false;
    Enums::UnitClassType unitClass = Enums::UnitClassType::Tank;
    Enums::GodType godType = Enums::GodType::Default;
    float maxHealth = 0, health = 0, damage = 0, damageMultiplier = 1, hpMultiplier = 1;
    float moveSpeed = 0, attackCooldown = 0, attackDistance = 0;
    int level = 0;
    int healsBeforeSpent = 0;
    TalentBonuses talents;
    float critMultiplier = 2;
    bool talentsApplied = false;
    GodCardDataPtr card;
};

// The coming fight, copied out of the scene so it can be fought again elsewhere, any number
// of times: the player's army against an island's army. Plain values only, so a copy can go
// to another thread.
struct FightSnapshot {
    ArmySpec playerArmy, enemyArmy;
    // Empty for a fight of fresh soldiers from their templates (the lab's armies).
    std::vector<CombatantSnapshot> player, enemy;
    bool heroSkillUnlocked = false;

    // The player's side of `from` (living combatants) against the other side of `target`.
    static FightSnapshot Capture(const Island& from, const Island& target, bool heroSkillUnlocked);
    // Fresh armies as the lab fights them.
    static FightSnapshot OfArmies(ArmySpec player, ArmySpec enemy);

    // Gives the combatants spawned for this fight on `island` the numbers copied earlier,
    // matched by side and kind in roster order.
    void ApplyTo(Island& island) const;
};

// The copy of one combatant and its return onto a freshly spawned one of the same kind.
CombatantSnapshot SnapshotOf(UnitBase& unit);
void ApplySnapshot(const CombatantSnapshot& from, UnitBase& to);
