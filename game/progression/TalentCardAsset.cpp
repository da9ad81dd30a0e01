/*
 * Looks up a talent card's values by name and joins them into display text, leaving the formatting
 * of each number to ValueData.
 */
#include "game/progression/TalentCardAsset.h"

std::string_view RarityName(TalentCardRarity rarity) {
    switch (rarity) {
    case TalentCardRarity::Common:
        return "Common";
    case TalentCardRarity::Rare:
        return "Rare";
    case TalentCardRarity::Epic:
        return "Epic";
    }
    return "Unknown";
}

// The pointer refers into the card's own list, so it is valid only while that list is unchanged.
const ValueData* TalentCardAsset::GetValue(std::string_view name) const {
    for (const auto& v : values)
        if (v.valueName == name) return &v;
    return nullptr;
}

std::string TalentCardAsset::GetStatsText(int level) const {
    if (values.empty()) return "No values setup!!!";
    std::string out;
    for (size_t i = 0; i < values.size(); ++i) {
        const ValueData& v = values[i];
        // Values without a display type still work in play; they are just not listed.
        if (v.displayType == DisplayType::None) continue;
        out += v.displayName + ": " + v.GetValueForLevelAsString(level);
        if (i + 1 < values.size()) out += "\n";
    }
    return out;
}
