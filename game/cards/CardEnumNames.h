/*
 * Maps the enumeration values of the cards to their text names and back. Each enumeration has one
 * constexpr table of name and value pairs, and three templates search a table from its start: by
 * name, by integer or by value. The templates deduce the enumeration from the table they are
 * given, so a new enumeration needs just a new table. An enumerator added without a row stays
 * unknown to all three lookups.
 */
#pragma once
#include "game/cards/CardTypes.h"

#include <array>
#include <optional>
#include <string_view>
#include <utility>

// Names of the enumeration values the card catalogue writes, in value order.
namespace card_names {

// N must equal the number of rows: more rows than N do not compile, while a missing row leaves a
// padded entry with an empty name and the enumeration value 0, which a lookup could then match.
template <class E, size_t N> using Table = std::array<std::pair<std::string_view, E>, N>;

inline constexpr Table<Enums::GodType, 7> kGods{{{"Default", Enums::GodType::Default},
                                                 {"GodOfWar", Enums::GodType::GodOfWar},
                                                 {"GodOfMagic", Enums::GodType::GodOfMagic},
                                                 {"GodOfShadows", Enums::GodType::GodOfShadows},
                                                 {"GodOfNature", Enums::GodType::GodOfNature},
                                                 {"GodOfProtection", Enums::GodType::GodOfProtection},
                                                 {"GodOfBlood", Enums::GodType::GodOfBlood}}};
inline constexpr Table<Enums::CardEffectType, 3> kEffects{{{"Spawn", Enums::CardEffectType::Spawn},
                                                           {"Buff", Enums::CardEffectType::Buff},
                                                           {"Default", Enums::CardEffectType::Default}}};
inline constexpr Table<Enums::UnitClassType, 4> kClasses{{{"Tank", Enums::UnitClassType::Tank},
                                                          {"Archer", Enums::UnitClassType::Archer},
                                                          {"Healer", Enums::UnitClassType::Healer},
                                                          {"All", Enums::UnitClassType::All}}};
// The strings are what text is matched against, so renaming an enumerator must leave its string as
// it is.
inline constexpr Table<Enums::SpecialUnlocks, 8> kUnlocks{
    {{"None", Enums::SpecialUnlocks::None},
     {"UpgradeTank", Enums::SpecialUnlocks::UpgradeTank},
     {"UpgradeArchers", Enums::SpecialUnlocks::UpgradeArchers},
     {"UpgradeHealers", Enums::SpecialUnlocks::UpgradeHealers},
     {"UpgradeGod", Enums::SpecialUnlocks::UpgradeGod},
     {"DoubleTanks", Enums::SpecialUnlocks::DoubleTanks},
     {"DoubleArchers", Enums::SpecialUnlocks::DoubleArchers},
     {"DoubleHealers", Enums::SpecialUnlocks::DoubleHealers}}};
inline constexpr Table<UnitLevel, 2> kLevels{{{"Level1", UnitLevel::Level1}, {"Level2", UnitLevel::Level2}}};
inline constexpr Table<Enums::GodCardAgressionType, 2> kAggression{
    {{"Offensive", Enums::GodCardAgressionType::Offensive},
     {"Defensive", Enums::GodCardAgressionType::Defensive}}};
inline constexpr Table<Enums::GodAbbilites, 5> kAbilities{
    {{"None", Enums::GodAbbilites::None},
     {"AOE", Enums::GodAbbilites::AOE},
     {"HealUnits", Enums::GodAbbilites::HealUnits},
     {"RootEnemyUnits", Enums::GodAbbilites::RootEnemyUnits},
     {"LightningAOE", Enums::GodAbbilites::LightningAOE}}};

// The value with this name, or none.
template <class E, size_t N>
constexpr std::optional<E> FromName(const Table<E, N>& table, std::string_view name) {
    // The match is exact and case-sensitive: "Tank" is found in kClasses, "tank" is not.
    for (const auto& [n, v] : table)
        if (n == name) return v;
    return std::nullopt;
}
// The value with this integer, or none.
template <class E, size_t N> constexpr std::optional<E> FromInt(const Table<E, N>& table, long long value) {
    // Comparing against the rows, rather than casting the integer, keeps a number with no row from
    // becoming an enumeration value.
    for (const auto& [n, v] : table)
        if (static_cast<long long>(v) == value) return v;
    return std::nullopt;
}
// The name of a value ("?" for one not in the table).
template <class E, size_t N> constexpr std::string_view NameOf(const Table<E, N>& table, E value) {
    for (const auto& [n, v] : table)
        if (v == value) return n;
    // FromName finds no row for "?", so a name written this way cannot be read back.
    return "?";
}

} // namespace card_names
