#pragma once
#include "game/data/CurrencyCost.h"

#include <optional>
#include <string>
#include <vector>

// A price made of several currency entries; no list means free.
struct Cost {
    std::optional<std::vector<CurrencyCost>> currencyCost;

    // True with no entries; otherwise every entry, each checked on its own, is affordable.
    bool CanAfford() const;
    // Pays every entry in order when affordable; false, changing nothing, when not.
    bool Purchase() const;
    // Gives every entry back.
    void Refund() const;
    // True with no entries, or when no entry costs more than 0.
    bool IsFree() const;
    // The entries with their icons, one per line.
    std::string ToStringWithIconNewLine() const;
    // The entries with their icons.
    std::vector<std::string> ToStringWithIconList() const;
};
