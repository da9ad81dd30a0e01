/*
 * Builds the stat bonuses by gathering, for each stat name, references to all catalogue cards that
 * carry such a value and letting TalentCards combine them.
 */
#include "game/progression/TalentCardBonuses.h"

#include "game/progression/TalentCards.h"

#include <vector>

namespace {

// A reference to every catalogue card's value of that name.
std::vector<TalentCardValueId> ValuesNamed(const char* valueName) {
    // Ownership is not checked here; the references cover the whole catalogue.
    std::vector<TalentCardValueId> refs;
    for (const std::string& id : TalentCards::talentCardNames())
        if (const auto* card = TalentCards::GetTalentCardAsset(id); card && card->GetValue(valueName))
            refs.push_back({id, valueName});
    return refs;
}

float Multiplier(const char* valueName) {
    return TalentCards::GetAddedMultiplierTalentCardValues(ValuesNamed(valueName));
}

float Added(const char* valueName) {
    return TalentCards::GetAddedTalentCardValues(ValuesNamed(valueName));
}

} // namespace

// The names must match the cards' valueName exactly, since a name no card uses yields an empty
// list.
TalentBonuses OwnedTalentBonuses() {
    TalentBonuses b;
    b.healthMultiplier = Multiplier("health");
    b.damageMultiplier = Multiplier("damage");
    b.attackSpeedMultiplier = Multiplier("attackSpeed");
    b.moveSpeedMultiplier = Multiplier("moveSpeed");
    b.critChance = Added("crit");
    b.regenPerSecond = Added("regen");
    return b;
}
