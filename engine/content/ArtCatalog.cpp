/*
 * Fills two tables from the art manifest: pictures by name, and inline icon numbers that point to
 * those names. Load parses the file and hands it to Read, which checks the records one by one, so
 * a bad sprite costs only itself. Both clear the old tables, so a reload never mixes two
 * manifests.
 */
#include "engine/content/ArtCatalog.h"

#include "engine/content/ContentNode.h"

namespace engine {

namespace {
constexpr const char* kManifestLabel = "art/manifest.json";
} // namespace

bool ArtCatalog::Load(const std::string& artDir, content::ContentReport* report) {
    content::ContentReport local;
    // Gives the reading code a report to write to even when the caller passed none.
    auto& out = report ? *report : local;
    auto doc = content::ReadJsonFile(artDir + "/manifest.json", kManifestLabel, "no pictures", out);
    if (!doc) {
        entries_.clear();
        inline_.clear();
        return false;
    }
    return Read(*doc, artDir, out);
}

bool ArtCatalog::Read(const nlohmann::json& doc, const std::string& artDir, content::ContentReport& report) {
    entries_.clear();
    inline_.clear();
    const content::ContentNode root(doc, kManifestLabel, "", report);
    auto sprites = root.Object("sprites", true, "no pictures");
    if (!sprites) return false;
    for (auto& [name, rec] : sprites->value().items()) {
        const content::ContentNode node(rec, kManifestLabel, "sprites." + name, report);
        // The file name is the one field a sprite cannot do without; the others have defaults in
        // ArtEntry.
        if (!rec.is_object() || !rec.contains("file") || !rec["file"].is_string()) {
            node.Warn("file", "missing", "nothing (sprite skipped)");
            continue;
        }
        ArtEntry e;
        e.file = artDir + "/" + rec["file"].get<std::string>();
        // A missing "space" and any text other than "ui" both mean world units.
        e.world = rec.value("space", std::string("world")) != "ui";
        node.Read("size", e.size);
        node.Read("pivot", e.pivot);
        if (auto s = rec.find("slice"); s != rec.end() && s->is_array() && s->size() == 4) {
            std::array<float, 4> b{};
            bool ok = true;
            for (size_t i = 0; i < 4; ++i) {
                // Once one border is not a number, `ok` stays false and the rest are not
                // converted. The slice is set with four good numbers or not at all.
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
                    // std::stoi throws when the key does not start with a number or does not fit
                    // an int, and then no entry is made.
                    inline_[std::stoi(key)] = value.get<std::string>();
                } catch (const std::exception&) {
                    root.Warn("inlineSprites." + key, "key is not a number", "nothing (ignored)");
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
    // The name is looked up only now, so an icon whose sprite was skipped also gives null.
    return it == inline_.end() ? nullptr : Find(it->second);
}

} // namespace engine
