#pragma once
#include "engine/render/Sprite.h"
#include "game/progression/TalentCardValue.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

enum class TalentCardRarity { Common = 0, Rare = 1, Epic = 2 };

// The rarity's name ("Common").
std::string_view RarityName(TalentCardRarity rarity);

// The identifiers of the designed talent cards; each constant's value is its name.
struct TalentCardIds {
    static constexpr const char* Common_Health = "Common_Health";
    static constexpr const char* Common_Damage = "Common_Damage";
    static constexpr const char* Common_AttackSpeed = "Common_AttackSpeed";
    static constexpr const char* Common_Crit = "Common_Crit";
    static constexpr const char* Common_MoveSpeed = "Common_MoveSpeed";
    static constexpr const char* Rare_Health = "Rare_Health";
    static constexpr const char* Rare_Damage = "Rare_Damage";
    static constexpr const char* Rare_AttackSpeed = "Rare_AttackSpeed";
    static constexpr const char* Rare_Crit = "Rare_Crit";
    static constexpr const char* Rare_MoveSpeed = "Rare_MoveSpeed";
    static constexpr const char* Rare_Regen = "Rare_Regen";
    static constexpr const char* Epic_Health = "Epic_Health";
    static constexpr const char* Epic_Damage = "Epic_Damage";
    static constexpr const char* Epic_AttackSpeed = "Epic_AttackSpeed";
    static constexpr const char* Epic_Crit = "Epic_Crit";
    static constexpr const char* Epic_MoveSpeed = "Epic_MoveSpeed";
    static constexpr const char* Epic_Regen = "Epic_Regen";

    static constexpr std::array<std::string_view, 17> allTalentCardIds = {
        Common_Health, Common_Damage,    Common_AttackSpeed, Common_Crit,    Common_MoveSpeed, Rare_Health,
        Rare_Damage,   Rare_AttackSpeed, Rare_Crit,          Rare_MoveSpeed, Rare_Regen,       Epic_Health,
        Epic_Damage,   Epic_AttackSpeed, Epic_Crit,          Epic_MoveSpeed, Epic_Regen};
};

// One talent card of the catalogue, as the designers wrote it.
struct TalentCardAsset {
    std::string talentCardId;
    std::string displayName;
    engine::SpritePtr icon;
    TalentCardRarity rarity = TalentCardRarity::Common;
    std::string description;
    std::vector<ValueData> values;
    // Number of levels: levels run from 0 to maxLevel - 1; -1 can never be pulled.
    int maxLevel = -1;

    // The first value of that name, or null.
    const ValueData* GetValue(std::string_view name) const;
    // Every shown value as "Label: +30%", one per line.
    std::string GetStatsText(int level) const;
};
