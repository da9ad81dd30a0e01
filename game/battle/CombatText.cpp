#include "game/battle/CombatText.h"

#include <cmath>
#include <cstdio>

namespace combat_text {

std::string FormatAmount(float amount) {
    if (std::isfinite(amount) && amount == std::trunc(amount) && std::fabs(amount) < 1e15f) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(amount));
        return buf;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", static_cast<double>(amount));
    std::string s = buf;
    while (!s.empty() && s.back() == '0')
        s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

} // namespace combat_text
