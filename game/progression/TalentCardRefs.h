#pragma once
#include "game/progression/TalentCardAsset.h"

#include <string>

// A card id and a level as the screen and the pulls pass them round. The catalogue card is
// looked up by id when asked for: seventeen cards are cheap to search, and a kept pointer could
// outlive a catalogue read again.
struct TalentCard {
    std::string talentCardId;
    int level = 0;

    // The catalogue card of that id, or null.
    const TalentCardAsset* talentCard() const;
};

// A designer's reference to a catalogue card by its id.
struct TalentCardAssetId {
    std::string name;
    const TalentCardAsset* Get() const;
};

// A reference to a card by id, as the pull order writes it.
struct TalentCardId {
    std::string name;
    const TalentCardAsset* Get() const;
};

// A reference to one value of one card.
struct TalentCardValueId {
    std::string name;
    std::string valueName;

    const TalentCardAsset* GetCard() const;
    const ValueData* Get() const;
    // Whether the player owns the card.
    bool HasTalentCard() const;
    // The value at the owned card's level (true), else `defaultValue` (false).
    bool HasTalentCardValue(float& v, float defaultValue = 0) const;
    // The same as a whole amount.
    bool HasTalentCardAmount(int& a, int defaultAmount = 0) const;
};
