/*
 * Checks and changes the player's balance through PlayerData, and writes the price as text.
 * Purchase and Refund make the same call with opposite signs, so a refund exactly undoes a
 * purchase of the same amount.
 */
#include "game/data/CurrencyCost.h"

#include "game/data/CurrencyIcons.h"
#include "game/data/PlayerData.h"

bool CurrencyCost::CanAfford() const {
    return PlayerData::Currency::GetCurrencyAmount(currencyType) >= amount;
}

void CurrencyCost::Purchase() const {
    PlayerData::Currency::ModifyCurrencyAmount(currencyType, -amount);
}

void CurrencyCost::Refund() const {
    PlayerData::Currency::ModifyCurrencyAmount(currencyType, amount);
}

std::string CurrencyCost::GetString() const {
    return std::to_string(amount);
}

std::string CurrencyCost::GetStringWithIcon() const {
    return CurrencyIcons::CurrencyTypeToIconString(currencyType) + " " + std::to_string(amount);
}
