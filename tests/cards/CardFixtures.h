/*
 * Builds card records and armies in memory, so that offer rules can be tested without loading
 * content. A CardSpec goes through Record to become a shared CardBase, and Army wraps counts per
 * class in the two callbacks a PlayerArmy is asked through. The soldier templates are function
 * statics, so the blueprint pointers kept in records stay valid after the builders return.
 */
#pragma once
#include "engine/core/Engine.h"
#include "game/cards/CardLibrary.h"

#include <map>
#include <memory>
#include <string>

namespace cards_test {

using CardEffectType = Enums::CardEffectType;
using GodType = Enums::GodType;
using SpecialUnlocks = Enums::SpecialUnlocks;
using UnitClassType = Enums::UnitClassType;

// Soldier templates the records can name; never built by the rule tests.
inline const engine::Template& SoldierTemplate(UnitClassType c) {
    static const engine::Template tank{"Units/Tank", nullptr};
    static const engine::Template archer{"Units/Archer", nullptr};
    static const engine::Template healer{"Units/Healer", nullptr};
    return c == UnitClassType::Tank ? tank : c == UnitClassType::Archer ? archer : healer;
}

// A record built field by field.
struct CardSpec {
    // Tests fill these by position, so the field order matters: {"war 0", GodType::GodOfWar}
    // leaves a spawn of one tank.
    std::string name;
    GodType god = GodType::Default;
    CardEffectType kind = CardEffectType::Spawn;
    std::string amount = "1";
    std::optional<UnitClassType> soldier = UnitClassType::Tank;
    SpecialUnlocks unlock = SpecialUnlocks::None;
};

inline CardRecordPtr Record(const CardSpec& s) {
    auto card = std::make_shared<CardBase>();
    card->CardName = s.name;
    card->CardGodType = s.god;
    card->EffectType = s.kind;
    card->SpawnAmount = s.amount;
    card->mySpecialUnlock = s.unlock;
    // Without a soldier the blueprint keeps its defaults, as buff records need.
    if (s.soldier) {
        card->UnitBlueprint.blueprint = &SoldierTemplate(*s.soldier);
        card->UnitBlueprint.soldierClass = s.soldier;
        card->UnitBlueprint.name = SoldierTemplate(*s.soldier).name;
    }
    return card;
}

// An army given as a count of soldiers per class; `godClass` adds a god of that class.
inline PlayerArmy Army(std::map<UnitClassType, int> soldiers, std::optional<UnitClassType> godClass = {}) {
    PlayerArmy army;
    // Captured by value, so the army outlives its arguments. A god satisfies HasUnit but is not
    // counted: with no soldiers and a Tank god, HasUnit(Tank) is true while CountUnits(Tank) is 0.
    army.HasUnit = [soldiers, godClass](UnitClassType c) {
        auto it = soldiers.find(c);
        return (it != soldiers.end() && it->second > 0) || godClass == c;
    };
    army.CountUnits = [soldiers](UnitClassType c) {
        auto it = soldiers.find(c);
        return it == soldiers.end() ? 0 : it->second;
    };
    return army;
}

inline PlayerArmy FullArmy() {
    return Army({{UnitClassType::Tank, 2}, {UnitClassType::Archer, 2}, {UnitClassType::Healer, 2}});
}

} // namespace cards_test
