/*
 * Builds the cards' sprites and colours by starting from built-in names and replacing them with
 * what the art manifest gives. Load handles the file and passes the parsed document to Read, which
 * begins with Defaults and overwrites field by field, so a partly bad manifest still yields a
 * complete set. Names checks the shape of each list before it is used, so both god lists keep
 * their full length.
 */
#include "game/cards/CardLooks.h"

#include "engine/content/ContentNode.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

namespace {

// Equals the number of rows in kGods; a new god type needs a new slot here and in the manifest's
// lists, which are rejected at other lengths.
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
        // Each digit moves the earlier ones up by four bits: "#FF8000" gives 0xFF8000, that is red
        // 255, green 128 and blue 0.
        value = value * 16 + digit;
    }
    return engine::Color::FromHex(value);
}

// A list of texts of exactly `count` entries, or nothing (reported) when the field is not one.
std::optional<std::vector<std::string>> Names(const engine::content::ContentNode& doc, const char* key,
                                              size_t count) {
    const auto& value = doc.value();
    // The contains test must come first, because indexing a const json object with an absent key
    // is undefined.
    if (!value.contains(key) || !value[key].is_array() || value[key].size() != count) {
        doc.Warn(key, "expected a list of " + std::to_string(count) + " names", "the built-in names");
        return std::nullopt;
    }
    std::vector<std::string> out;
    for (size_t i = 0; i < count; ++i) {
        const auto& item = value[key][i];
        // One entry that is not text discards the whole list, so a list never mixes manifest names
        // with built-in ones.
        if (!item.is_string()) {
            doc.Warn(std::string(key) + "[" + std::to_string(i) + "]", item.dump() + " is not a name",
                     "the built-in names");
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

CardLooks CardLooks::Read(const nlohmann::json& manifest, engine::content::ContentReport& report) {
    CardLooks looks = Defaults();
    if (!manifest.is_object()) return looks;
    const engine::content::ContentNode doc(manifest, kWhere, "", report);
    if (auto names = Names(doc, "cardBackgrounds", kGodSlots))
        for (size_t i = 0; i < kGodSlots; ++i)
            looks.godBackgrounds[i] = engine::MakeSprite((*names)[i]);
    if (auto hexes = Names(doc, "godColors", kGodSlots))
        for (size_t i = 0; i < kGodSlots; ++i) {
            // Unlike an entry that is not text, a text that is no colour affects its own slot
            // only; the other slots are still read.
            if (auto color = ParseHex((*hexes)[i]))
                looks.godColors[i] = *color;
            else
                doc.Warn("godColors[" + std::to_string(i) + "]",
                         engine::content::ContentNode::Quote((*hexes)[i]) + " is not a #RRGGBB colour",
                         "white");
        }
    if (auto names = Names(doc, "godCardBackgrounds", 2)) {
        looks.offensiveBackground = engine::MakeSprite((*names)[0]);
        looks.defensiveBackground = engine::MakeSprite((*names)[1]);
    }
    // The size is optional: without the field the default of 24 stands and nothing is reported.
    if (doc.Has("minLabelSize")) doc.Read("minLabelSize", looks.minLabelSize, 8, 100);
    return looks;
}

CardLooks CardLooks::Load(const std::string& contentDir, engine::content::ContentReport* report) {
    const std::string path = contentDir + "/art/manifest.json";
    // No manifest at all is a build without art: the built-in names stand, quietly.
    if (!std::filesystem::exists(path)) return Defaults();
    engine::content::ContentReport local;
    // Without a caller's report the warnings go to a local one that is dropped on return.
    auto& out = report ? *report : local;
    auto doc = engine::content::ReadJsonFile(path, kWhere, "the built-in card looks", out);
    return doc ? Read(*doc, out) : Defaults();
}
