#pragma once
#include "engine/content/ContentReport.h"
#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

// What the cards look like per god, as the art manifest names it: a background and a colour for
// each god type value, and the two god-card backgrounds.
struct CardLooks {
    // Card backgrounds by god type value (7 entries).
    std::vector<engine::SpritePtr> godBackgrounds;
    // Card effect colours by god type value (7 entries).
    std::vector<engine::Color> godColors;
    // God-card backgrounds: offensive and defensive.
    engine::SpritePtr offensiveBackground, defensiveBackground;
    // The smallest a label may shrink to (reference units) to fit its box and still be read.
    float minLabelSize = 24;

    // Reads the art manifest's "cardBackgrounds", "godColors", "godCardBackgrounds" and
    // "minLabelSize"; a
    // missing or bad list is reported and keeps the built-in names.
    static CardLooks Read(const nlohmann::json& manifest, engine::content::ContentReport& report);
    // The same from `<contentDir>/art/manifest.json`; without a manifest, the built-in names.
    static CardLooks Load(const std::string& contentDir, engine::content::ContentReport* report = nullptr);
    // The looks the shipped art is named by, without reading anything.
    static CardLooks Defaults();
};
