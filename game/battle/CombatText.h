#pragma once
#include "engine/math/Color.h"

#include <string>

// Texts and colours of the floating combat texts.
namespace combat_text {

inline constexpr engine::Color kHitColor{1, 0, 0, 1};
inline constexpr engine::Color kCritColor{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
inline constexpr engine::Color kHealColor{0, 1, 0, 1};

// An amount as the whole number a player reads at a glance ("19.8" shows "20"); the amount
// itself is left as it is. Anything but zero shows at least 1.
std::string FormatAmount(float amount);

} // namespace combat_text
