/*
 * Works out a talent value for a level and formats it for display. The growth type picks the
 * formula, and the display type picks sign, unit and rounding.
 */
#include "game/progression/TalentCardValue.h"

#include "engine/core/Log.h"

#include <cmath>
#include <cstdio>

namespace {

// Whole values without decimals, others as the shortest plain decimal.
std::string Decimal(float v) {
    char buf[32];
    // The size limit sends very large whole numbers to %g, which keeps six significant digits and
    // may use an exponent.
    if (v == std::floor(v) && std::fabs(v) < 1e9f)
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(v));
    else
        std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
    return buf;
}

// Rounds halves to the even neighbour (the default rounding mode).
std::string Rounded(float v) {
    return Decimal(std::nearbyint(v));
}

} // namespace

float ValueData::GetValueForLevel(int level) const {
    const float l = static_cast<float>(level);
    const float linear = valueIncreasePrLevel * valueMultiplierPrLevel * l;
    // At level 0 the power is 1, not 0, so a Power value with a start of 5 begins at 6.
    const float power = std::pow(valueIncreasePrLevel, valuePowPrLevel * l);
    switch (increaseType) {
    case IncreaseType::Multiply:
        // A start of 1, an increase of 0.1 and a multiplier of 1 give 1.2 at level 2.
        return startValue + linear;
    case IncreaseType::Power:
        return startValue + power;
    case IncreaseType::MultiplyAndPower:
        break;
    }
    return startValue + linear + power;
}

int ValueData::GetAmountForLevel(int level) const {
    return static_cast<int>(std::floor(GetValueForLevel(level)));
}

std::string ValueData::GetValueForLevelAsString(int level) const {
    const float v = GetValueForLevel(level);
    switch (displayType) {
    case DisplayType::Value:
        return "+" + Decimal(v);
    case DisplayType::Amount:
        return "+" + std::to_string(GetAmountForLevel(level));
    case DisplayType::PercentAdded:
        // Treats the value as a factor: 1.2 reads +20%. Rounding also hides float noise from the
        // multiplication.
        return "+" + Rounded(v * 100 - 100) + "%";
    case DisplayType::PercentRemoved:
        // A factor of 0.75 reads -25%.
        return "-" + Rounded(100 - v * 100) + "%";
    case DisplayType::Percent:
        return "+" + Rounded(v * 100) + "%";
    case DisplayType::Time:
        return Decimal(v) + "s";
    case DisplayType::None:
        break;
    }
    engine::Log::Error("Unsupported value displayType! " + displayName + " - " + valueName);
    return "+" + Decimal(v);
}
