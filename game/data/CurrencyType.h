#pragma once

// The game's currencies; saved as their integer values.
enum class CurrencyType { Coins = 0 };

// The name of a currency, for messages.
inline const char* CurrencyTypeName(CurrencyType type) {
    switch (type) {
    case CurrencyType::Coins:
        return "Coins";
    }
    return "Unknown";
}
