/*
 * Applies each price operation to every currency entry in turn. A missing list and an empty one
 * behave alike: affordable, free and bought without any change.
 */
#include "game/data/Cost.h"

#include <algorithm>

bool Cost::CanAfford() const {
    if (!currencyCost) return true;
    return std::all_of(currencyCost->begin(), currencyCost->end(),
                       [](const CurrencyCost& c) { return c.CanAfford(); });
}

bool Cost::Purchase() const {
    // Every entry is checked before the first is paid, so one that is too dear leaves the others
    // untouched.
    if (!CanAfford()) return false;
    if (currencyCost)
        for (const auto& c : *currencyCost)
            c.Purchase();
    return true;
}

void Cost::Refund() const {
    if (!currencyCost) return;
    for (const auto& c : *currencyCost)
        c.Refund();
}

bool Cost::IsFree() const {
    if (!currencyCost) return true;
    // Entries of zero or less still count as free.
    return std::none_of(currencyCost->begin(), currencyCost->end(),
                        [](const CurrencyCost& c) { return c.amount > 0; });
}

std::string Cost::ToStringWithIconNewLine() const {
    std::string out;
    for (const auto& line : ToStringWithIconList()) {
        // The break goes before each line but the first, so the text has no trailing newline.
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

std::vector<std::string> Cost::ToStringWithIconList() const {
    std::vector<std::string> out;
    if (currencyCost)
        for (const auto& c : *currencyCost)
            out.push_back(c.GetStringWithIcon());
    return out;
}
