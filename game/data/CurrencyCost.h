#pragma once
#include "engine/store/JsonRecord.h"
#include "game/data/CurrencyType.h"

#include <string>

// One price in one currency.
struct CurrencyCost {
    CurrencyType currencyType = CurrencyType::Coins;
    int amount = 0;

    // Whether the player holds at least `amount` of the currency.
    bool CanAfford() const;
    // Takes the amount from the player (nothing is checked or clamped here).
    void Purchase() const;
    // Gives the amount back.
    void Refund() const;
    // The amount as plain decimal text.
    std::string GetString() const;
    // The currency's inline icon, a space, then the amount.
    std::string GetStringWithIcon() const;

    static constexpr auto JsonFields() {
        return std::tuple{engine::JsonField("currencyType", &CurrencyCost::currencyType),
                          engine::JsonField("amount", &CurrencyCost::amount)};
    }
};
