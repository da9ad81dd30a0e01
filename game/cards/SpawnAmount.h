#pragma once
#include <optional>
#include <string>
#include <string_view>

// The three ways a card writes how many soldiers it brings: a whole number ("3"), a range of
// two whole numbers ("2-4", upper bound excluded when drawn) or a multiplier of the soldiers
// already there ("X2").
struct SpawnAmountForm {
    enum class Kind { Count, Range, Multiplier };
    Kind kind = Kind::Count;
    int first = 0;  // the count, the lower bound or the factor
    int second = 0; // the upper bound of a range
};

// Reads a whole decimal number, digits only, that fills the whole text.
std::optional<int> ParseWholeNumber(std::string_view text);
// Reads one of the three forms; none when the text keeps to none of them.
std::optional<SpawnAmountForm> ParseSpawnAmount(std::string_view text);
// Whether the text holds this character anywhere.
inline bool Contains(std::string_view text, char c) {
    return text.find(c) != std::string_view::npos;
}
