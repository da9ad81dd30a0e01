#pragma once
#include "engine/core/Resources.h"
#include "engine/math/Vector.h"
#include "engine/render/Sprite.h"
#include "game/cards/CardTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Random;
}

// A soldier template as a card names it: the template and, when the template is a soldier,
// its class (read from the record without building it).
struct CardUnitBlueprint {
    std::string name;
    const engine::Template* blueprint = nullptr;
    std::optional<Enums::UnitClassType> soldierClass;

    explicit operator bool() const { return blueprint != nullptr; }
};

// One normal in-battle card: a spawn card adds soldiers, a buff card multiplies the
// multipliers of the combatants on the current island; either may carry a special unlock.
// Catalogue records are shared read-only; every card handed out is a copy.
class CardBase {
  public:
    std::string CardName;
    std::string Description;
    // The description when exactly one soldier joins ("tank joins the army"); empty: the same.
    std::string DescriptionOne;
    engine::SpritePtr Icon;
    Enums::GodType CardGodType = Enums::GodType::Default;
    Enums::CardEffectType EffectType = Enums::CardEffectType::Spawn;
    CardUnitBlueprint UnitBlueprint;
    std::string SpawnAmount = "1";
    CardUnitBlueprint UnitBlueprint2;
    std::string SpawnAmount2 = "0";
    UnitLevel SpawnUnitLevel = UnitLevel::Level1;
    Enums::UnitClassType TargetClass = Enums::UnitClassType::Tank;
    float DamageMultiplier = 1;
    float HpMultiplier = 1;
    float SpeedMultiplier = 1;
    float ReflectBoost = 1;
    float DoodgeBoost = 1;
    float MovementBoost = 1;
    Enums::SpecialUnlocks mySpecialUnlock = Enums::SpecialUnlocks::None;

    // Resolves a range amount ("2-4") to one drawn number; other amounts stay as they are.
    void Init();
    void Init(engine::Random& random);
    // Performs the card on the current island; the point is accepted and not used.
    void Apply(engine::Vector3 spawnPoint) const;
};

// A catalogue record, shared read-only for the whole run; null marks an empty slot.
using CardRecordPtr = std::shared_ptr<const CardBase>;

// The catalogue's god card record: the fight's boosts and ability plus what the card shows.
struct GodCardRecord : GodCardData {
    std::string CardName;
    std::string Description;
    engine::SpritePtr Icon;
    Enums::GodType CardGodType = Enums::GodType::Default;
    Enums::GodCardAgressionType myGodCardAgressionType = Enums::GodCardAgressionType::Offensive;
    float BoostArchersDamage = 1;
    float BoostArchersAttackSpeed = 1;
    float BoostTankDamage = 1;
    float BoostTankAttackSpeed = 1;
    float BoostHealersDamage = 1;
    float BoostHealersAttackSpeed = 1;
    float BoostUnitsHp = 1;
    float EnemyUnitsDamage = 1;
    float KillRandomUnits = 0;
    float AbilityCooldown = 0;
    float AbilityValue = 0;
};

using GodCardRecordPtr = std::shared_ptr<const GodCardRecord>;
