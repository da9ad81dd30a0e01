#pragma once
#include "engine/math/Color.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One stretch of a label: plain text in one colour, or an inline icon.
struct TextRun {
    enum class Kind { Text, Sprite };
    Kind kind = Kind::Text;
    // The characters of a text run (line breaks included).
    std::string text;
    // The icon index of a sprite run.
    int spriteIndex = -1;
    // The colour a tag gave this run; none means the label's own colour.
    std::optional<Color> color;
    bool operator==(const TextRun&) const = default;
};

// Splits rich text into runs. Understood tags: <color=#RRGGBB>, <color=#RRGGBBAA>, a few
// colour names (<color=red>), each closed by </color> (they nest), and <sprite=N>. Anything
// else that looks like a tag, or a tag with a bad value, stays as literal text; a stray
// </color> is dropped.
std::vector<TextRun> ParseRichText(std::string_view text);
// The text without tags (icons left out): what the label reads as.
std::string StripRichText(std::string_view text);
// Reads "#RRGGBB", "#RRGGBBAA" or a colour name.
std::optional<Color> ParseColorCode(std::string_view code);

} // namespace engine
