/*
 * Turns label markup into a flat list of text and sprite runs in one left-to-right pass. The
 * parser keeps a stack of open colours and stamps the top one on each run it emits. Colour tags go
 * through the same reader that callers can use directly, and stripping simply joins the text runs
 * that the parser returns.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <charconv>

namespace engine {
namespace {
std::string_view Unquote(std::string_view v) {
    // The length check keeps a lone quote character from counting as both its opening and its
    // closing quote.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts matter because std::tolower is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Extends the last run when kind and colour match, so text handed over in pieces still ends up as
// one run: "a<b>c" arrives as "a", "<" and "b>c" but yields a single run.
void Append(std::vector<TextRun>& runs, std::string_view s, const std::optional<Color>& color) {
    if (s.empty()) return;
    if (!runs.empty() && runs.back().kind == TextRun::Kind::Text && runs.back().color == color) {
        runs.back().text.append(s);
        return;
    }
    runs.push_back({TextRun::Kind::Text, std::string(s), -1, color});
}
} // namespace

std::optional<Color> ParseColorCode(std::string_view code) {
    code = Unquote(code);
    if (!code.empty() && code.front() == '#') {
        std::string_view hex = code.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned value = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        // Parsing stops at the first non-hex character, so the end check is what rejects a code
        // like "#12G456".
        if (ec != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
        if (hex.size() == 6) return Color::FromHex(value);
        // Eight digits carry alpha in the low byte: "#80ff0040" gives colour 0x80ff00 and alpha
        // 64/255, about 0.25.
        return Color::FromHex(value >> 8, static_cast<float>(value & 0xff) / 255.0f);
    }
    struct Named {
        const char* name;
        unsigned rgb;
    };
    static constexpr Named kNames[] = {{"white", 0xffffff},  {"black", 0x000000},  {"red", 0xff0000},
                                       {"green", 0x00ff00},  {"blue", 0x0000ff},   {"yellow", 0xffff00},
                                       {"orange", 0xffa500}, {"purple", 0xa020f0}, {"grey", 0x808080},
                                       {"gray", 0x808080}};
    for (const auto& n : kNames)
        if (EqualsNoCase(code, n.name)) return Color::FromHex(n.rgb);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    std::vector<TextRun> runs;
    // Open colours, innermost last; closing a tag brings back the colour around it.
    std::vector<Color> colors;
    auto current = [&]() -> std::optional<Color> {
        if (colors.empty()) return std::nullopt;
        return colors.back();
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            Append(runs, text.substr(i), current());
            break;
        }
        Append(runs, text.substr(i, open - i), current());
        size_t close = text.find('>', open + 1);
        // With no '>' left, no later tag can be complete either, so the rest is literal text.
        if (close == std::string_view::npos) {
            Append(runs, text.substr(open), current());
            break;
        }
        std::string_view tag = text.substr(open + 1, close - open - 1);
        bool understood = false;
        if (EqualsNoCase(tag, "/color")) {
            if (!colors.empty()) colors.pop_back();
            understood = true;
        } else if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=")) {
            if (auto c = ParseColorCode(tag.substr(6))) {
                colors.push_back(*c);
                understood = true;
            }
        } else if (tag.size() > 7 && EqualsNoCase(tag.substr(0, 7), "sprite=")) {
            std::string_view n = Unquote(tag.substr(7));
            int index = -1;
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), index);
            // The whole value must be a non-negative number; "3x", "-1" and an empty value leave
            // the tag as literal text.
            if (ec == std::errc() && end == n.data() + n.size() && index >= 0) {
                runs.push_back({TextRun::Kind::Sprite, {}, index, current()});
                understood = true;
            }
        }
        if (understood) {
            i = close + 1;
        } else {
            // Not ours: show the '<' and read on from just after it.
            Append(runs, text.substr(open, 1), current());
            // Moving on by one character rather than past the '>' lets a real tag inside the
            // failed one still work: in "<x<color=red>hi" the colour tag is found on the next
            // turn.
            i = open + 1;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const auto& r : ParseRichText(text))
        if (r.kind == TextRun::Kind::Text) out += r.text;
    return out;
}

} // namespace engine
