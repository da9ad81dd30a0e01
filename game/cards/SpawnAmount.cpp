/*
 * Turns an amount text into a form by testing for a multiplier, then a range, then a plain count.
 * The first marker found decides, so a text with an X is never retried as another form. One bad
 * number fails the whole text.
 */
#include "game/cards/SpawnAmount.h"

#include <charconv>

std::optional<int> ParseWholeNumber(std::string_view text) {
    // from_chars alone would accept a leading minus sign, so the first character must be a digit.
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<SpawnAmountForm> ParseSpawnAmount(std::string_view text) {
    if (Contains(text, 'X')) {
        std::string digits;
        // Every X is dropped wherever it stands: "X2" and "2X" both give 2, while "X" alone leaves
        // nothing to read and fails.
        for (char c : text)
            if (c != 'X') digits += c;
        auto factor = ParseWholeNumber(digits);
        if (!factor) return std::nullopt;
        return SpawnAmountForm{SpawnAmountForm::Kind::Multiplier, *factor, 0};
    }
    if (auto dash = text.find('-'); dash != std::string_view::npos) {
        auto lower = ParseWholeNumber(text.substr(0, dash));
        // Only the first dash splits, so "2-4-6" fails on its upper part "4-6".
        auto upper = ParseWholeNumber(text.substr(dash + 1));
        if (!lower || !upper) return std::nullopt;
        return SpawnAmountForm{SpawnAmountForm::Kind::Range, *lower, *upper};
    }
    auto count = ParseWholeNumber(text);
    if (!count) return std::nullopt;
    return SpawnAmountForm{SpawnAmountForm::Kind::Count, *count, 0};
}
