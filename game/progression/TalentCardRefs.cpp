/*
 * Resolves card and value references by id, combining two sources: the catalogue for what a card
 * is and the player's saved cards for its level. Nothing is cached, so each call sees the current
 * state of both.
 */
#include "game/progression/TalentCardRefs.h"

#include "game/data/PlayerData.h"
#include "game/progression/TalentCards.h"

namespace {

// A negative level stands for a card the player does not own; level 0 already counts as owned.
int OwnedLevel(const std::string& id) {
    return PlayerData::TalentCards::unlockedTalentCards().GetTalentCardLevel(id);
}

} // namespace

const TalentCardAsset* TalentCard::talentCard() const {
    return TalentCards::GetTalentCardAsset(talentCardId);
}

const TalentCardAsset* TalentCardAssetId::Get() const {
    return TalentCards::GetTalentCardAsset(name);
}

const TalentCardAsset* TalentCardId::Get() const {
    return TalentCards::GetTalentCardAsset(name);
}

const TalentCardAsset* TalentCardValueId::GetCard() const {
    return TalentCards::GetTalentCardAsset(name);
}

const ValueData* TalentCardValueId::Get() const {
    const TalentCardAsset* card = GetCard();
    return card ? card->GetValue(valueName) : nullptr;
}

bool TalentCardValueId::HasTalentCard() const {
    return OwnedLevel(name) >= 0;
}

bool TalentCardValueId::HasTalentCardValue(float& v, float defaultValue) const {
    const int level = OwnedLevel(name);
    const ValueData* value = Get();
    // Fails for an unowned card as well as for an unknown card or value name, and the output is
    // written either way.
    if (level < 0 || !value) {
        v = defaultValue;
        return false;
    }
    v = value->GetValueForLevel(level);
    return true;
}

bool TalentCardValueId::HasTalentCardAmount(int& a, int defaultAmount) const {
    const int level = OwnedLevel(name);
    const ValueData* value = Get();
    if (level < 0 || !value) {
        a = defaultAmount;
        return false;
    }
    // The amount is the level's value rounded down.
    a = value->GetAmountForLevel(level);
    return true;
}
