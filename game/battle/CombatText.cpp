#include "game/battle/CombatText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace combat_text {

std::string FormatAmount(float amount) {
    if (!std::isfinite(amount)) return "0";
    double whole = std::round(static_cast<double>(amount));
    // A hit or heal that did something never reads as nothing.
    if (whole == 0 && amount != 0) whole = amount > 0 ? 1 : -1;
    whole = std::clamp(whole, -1e15, 1e15);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(whole));
    return buf;
}

} // namespace combat_text
