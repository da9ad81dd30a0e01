#include "game/cards/CardLooks.h"

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

constexpr size_t kGodSlots = 7;
constexpr const char* kWhere = "art/manifest.json";

// "#RRGGBB" as a colour; nothing when the text is not one.
std::optional<engine::Color> ParseHex(const std::string& text) {
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        unsigned digit = 0;
        if (c >= '0' && c <= '9')
            digit = static_cast<unsigned>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<unsigned>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<unsigned>(c - 'A' + 10);
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return engine::Color::FromHex(value);
}

// A list of texts of exactly `count` entries, or nothing (logged) when the field is not one.
std::optional<std::vector<std::string>> Names(const nlohmann::json& doc, const char* key, size_t count) {
    if (!doc.contains(key) || !doc[key].is_array() || doc[key].size() != count) {
        engine::Log::Warning(std::string(kWhere) + "." + key + ": expected a list of " +
                             std::to_string(count) + " names");
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (const auto& item : doc[key]) {
        if (!item.is_string()) {
            engine::Log::Warning(std::string(kWhere) + "." + key + ": entry " + item.dump() +
                                 " is not a name");
            return std::nullopt;
        }
        out.push_back(item.get<std::string>());
    }
    return out;
}

} // namespace

CardLooks CardLooks::Defaults() {
    CardLooks looks;
    for (size_t i = 0; i < kGodSlots; ++i) {
        looks.godBackgrounds.push_back(engine::MakeSprite("card_bg_god" + std::to_string(i)));
        looks.godColors.push_back(engine::Color::white());
    }
    looks.offensiveBackground = engine::MakeSprite("godcard_bg_offensive");
    looks.defensiveBackground = engine::MakeSprite("godcard_bg_defensive");
    return looks;
}

CardLooks CardLooks::Load(const std::string& contentDir) {
    CardLooks looks = Defaults();
    std::ifstream in(contentDir + "/art/manifest.json");
    if (!in) return looks;
    const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return looks;

    if (auto names = Names(doc, "cardBackgrounds", kGodSlots))
        for (size_t i = 0; i < kGodSlots; ++i)
            looks.godBackgrounds[i] = engine::MakeSprite((*names)[i]);
    if (auto hexes = Names(doc, "godColors", kGodSlots))
        for (size_t i = 0; i < kGodSlots; ++i) {
            if (auto color = ParseHex((*hexes)[i]))
                looks.godColors[i] = *color;
            else
                engine::Log::Warning(std::string(kWhere) + ".godColors: entry \"" + (*hexes)[i] +
                                     "\" is not a #RRGGBB colour");
        }
    if (auto names = Names(doc, "godCardBackgrounds", 2)) {
        looks.offensiveBackground = engine::MakeSprite((*names)[0]);
        looks.defensiveBackground = engine::MakeSprite((*names)[1]);
    }
    return looks;
}
