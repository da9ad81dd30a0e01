#pragma once

#include <optional>
#include <string_view>

// The game's shared enumerations. Saved data and designer records store them as these integers.
struct Enums {
    // What an in-battle card does.
    enum class CardEffectType : int { Spawn = 0, Buff = 1, Default = 2 };
    // How a god card is classed.
    enum class GodCardAgressionType : int { Offensive = 0, Defensive = 1 };
    // The ability a god card carries.
    enum class GodAbbilites : int { None = 0, AOE = 1, HealUnits = 2, RootEnemyUnits = 3, LightningAOE = 4 };
    // Soldier class; `All` is only a filter value for card rules.
    enum class UnitClassType : int { Tank = 0, Archer = 1, Healer = 2, All = 3 };
    // Special effect of an in-battle card.
    enum class SpecialUnlocks : int {
        None = 0,
        UpgradeTank = 1,
        UpgradeArchers = 2,
        UpgradeHealers = 3,
        UpgradeGod = 4,
        DoubleTanks = 5,
        DoubleArchers = 6,
        DoubleHealers = 7
    };
    // Which god; `Default` means no god. Lists indexed by god use these integers.
    enum class GodType : int {
        Default = 0,
        GodOfWar = 1,
        GodOfMagic = 2,
        GodOfShadows = 3,
        GodOfNature = 4,
        GodOfProtection = 5,
        GodOfBlood = 6
    };
    static constexpr int kGodTypeCount = 7;
    // Phase of the current level.
    enum class GameStatus : int { Idle = 0, Paused = 1, Transitioning = 2, Combat = 3 };
    // State of one combatant.
    enum class UnitState : int {
        Wander = 0,
        Wait = 1,
        MovingToIsland = 2,
        Dead = 3,
        Attacking = 4,
        Forming = 5,
        Landing = 6,
        Buffing = 7
    };
};

// The level at which a card spawns soldiers.
enum class UnitLevel : int { Level1 = 0, Level2 = 1 };

// Names of the values, for log lines and the lab.
const char* GodTypeName(Enums::GodType type);
// The god whose name that is ("GodOfMagic", "Default"); none for any other text.
std::optional<Enums::GodType> GodTypeFromName(std::string_view name);
const char* UnitClassName(Enums::UnitClassType type);
const char* UnitStateName(Enums::UnitState state);
