/*
 * Looks currencies up in the shared icon record and builds rich-text tags for icons and colours.
 * Both icon lookups go through FindIcon, but only the tag version logs a missing icon.
 */
#include "game/data/CurrencyIcons.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

const CurrencyIcons::CurrencyIcon* FindIcon(CurrencyType currencyType) {
    const CurrencyIcons* icons = CurrencyIcons::Instance();
    if (!icons) return nullptr;
    // The first matching row wins if a currency is listed twice. The returned pointer leads into
    // the list and holds only while the list is unchanged.
    for (const auto& row : icons->currencyIcons)
        if (row.currencyType == currencyType) return &row;
    return nullptr;
}

int Channel(float v) {
    // Clamping first keeps the result within 0 to 255, two hex digits; 0.5 gives 127.5, rounded to
    // 128.
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::string CurrencyIcons::CurrencyTypeToIconString(CurrencyType currencyType) {
    const CurrencyIcon* row = FindIcon(currencyType);
    int index = 0;
    // A row without a picture counts as missing, even if its index is set.
    if (!row || !row->sprite)
        engine::Log::Error(std::string("No sprite setup for currency: ") + CurrencyTypeName(currencyType));
    else
        index = row->spriteIdx;
    return "<sprite=" + std::to_string(index) + ">";
}

engine::SpritePtr CurrencyIcons::CurrencyTypeToIcon(CurrencyType currencyType) {
    const CurrencyIcon* row = FindIcon(currencyType);
    return row ? row->sprite : nullptr;
}

std::string CurrencyIcons::ColorToColorCode(engine::Color c) {
    // Seven characters and the closing null fill the buffer exactly.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X", Channel(c.r), Channel(c.g), Channel(c.b));
    return buffer;
}

std::string CurrencyIcons::AddColor(std::string_view colorCode, std::string_view s) {
    return "<color=" + std::string(colorCode) + ">" + std::string(s) + "</color>";
}

std::string CurrencyIcons::AddColor(engine::Color c, std::string_view s) {
    return AddColor(ColorToColorCode(c), s);
}
