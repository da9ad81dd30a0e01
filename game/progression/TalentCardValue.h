#pragma once
#include <string>

// How a talent card value grows with the card's level.
enum class IncreaseType { Multiply = 0, Power = 1, MultiplyAndPower = 2 };

// How a talent card value is written on the screen.
enum class DisplayType {
    None = -1,
    Value = 0,
    Amount = 1,
    PercentAdded = 2,
    PercentRemoved = 3,
    Percent = 4,
    Time = 5
};

// One named value of a talent card (its health factor, say) and the formula of its growth.
struct ValueData {
    std::string valueName;
    std::string displayName;
    float startValue = 0;
    float valueIncreasePrLevel = 0;
    IncreaseType increaseType = IncreaseType::Multiply;
    float valueMultiplierPrLevel = 0;
    float valuePowPrLevel = 0;
    DisplayType displayType = DisplayType::Value;

    // The value at a level (level 0 is the card as first pulled).
    float GetValueForLevel(int level) const;
    // The largest whole number not above the value.
    int GetAmountForLevel(int level) const;
    // The value as the stats text writes it ("+30%", "+2", "1.5s").
    std::string GetValueForLevelAsString(int level) const;
};
