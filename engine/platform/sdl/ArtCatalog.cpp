/*
 * Reads the art manifest into two tables, sprite name to entry and index to sprite name, and
 * answers lookups from them. Each Load empties both first, so pointers given out by Find or
 * InlineSprite do not outlive the next one. A sprite without a file is skipped with a warning; an
 * unreadable manifest or a missing sprites object fails the load.
 */
#include "engine/platform/sdl/ArtCatalog.h"

#include "engine/core/Log.h"

#include <fstream>
#include <nlohmann/json.hpp>

namespace engine {
namespace {
Vector2 ReadPair(const nlohmann::json& j, Vector2 fallback) {
    // A missing or malformed pair, such as null or [64], leaves the entry's default in place.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>()};
}
} // namespace

bool ArtCatalog::Load(const std::string& artDir) {
    entries_.clear();
    inline_.clear();
    std::string path = artDir + "/manifest.json";
    std::ifstream in(path);
    if (!in) {
        Log::Error("Art manifest " + path + " could not be opened");
        return false;
    }
    // The false turns parse exceptions off: broken JSON comes back as a discarded value, tested
    // next.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_object()) {
        Log::Error("Art manifest " + path + " is not valid: field 'sprites' is missing");
        return false;
    }
    for (auto& [name, rec] : doc["sprites"].items()) {
        if (!rec.is_object() || !rec.contains("file") || !rec["file"].is_string()) {
            Log::Warning("Art manifest " + path + ": sprite '" + name + "' has no field 'file'");
            continue;
        }
        ArtEntry e;
        e.file = artDir + "/" + rec["file"].get<std::string>();
        e.world = rec.value("space", std::string("world")) != "ui";
        e.size = ReadPair(rec.value("size", nlohmann::json()), e.size);
        e.pivot = ReadPair(rec.value("pivot", nlohmann::json()), e.pivot);
        if (auto s = rec.find("slice"); s != rec.end() && s->is_array() && s->size() == 4) {
            std::array<float, 4> b{};
            bool ok = true;
            for (size_t i = 0; i < 4; ++i) {
                // Once one border is not a number, ok stays false and the whole slice is dropped.
                ok = ok && (*s)[i].is_number();
                if (ok) b[i] = (*s)[i].get<float>();
            }
            if (ok) e.slice = b;
        }
        entries_.emplace(name, std::move(e));
    }
    if (auto it = doc.find("inlineSprites"); it != doc.end() && it->is_object())
        for (auto& [key, value] : it->items())
            if (value.is_string()) {
                try {
                    // stoi throws for text that does not start with a number and for one too large
                    // for an int; both end in the warning.
                    inline_[std::stoi(key)] = value.get<std::string>();
                } catch (const std::exception&) {
                    Log::Warning("Art manifest " + path + ": inlineSprites key '" + key +
                                 "' is not a number");
                }
            }
    return true;
}

const ArtEntry* ArtCatalog::Find(std::string_view name) const {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : &it->second;
}

const ArtEntry* ArtCatalog::InlineSprite(int index) const {
    auto it = inline_.find(index);
    // A known index whose sprite name has no entry also gives null.
    return it == inline_.end() ? nullptr : Find(it->second);
}

} // namespace engine
