/*
 * Builds talent card JSON and a rig that files a talent catalogue with an engine, for tests of
 * pulling and levelling cards. The rig reads either a document the test supplies or
 * talent_cards.json from the content folder, registers the result with the engine's resources and
 * keeps the reader's findings in its report. Pulls and level queries then go through static game
 * classes, so the rig's save scope has to be open while a test uses them.
 */
#pragma once
#include "engine/core/Engine.h"
#include "engine/store/MemoryStore.h"
#include "game/data/PlayerData.h"
#include "game/data/SaveStore.h"
#include "game/progression/TalentCards.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace talenttest {

// A card of one Multiply value: start 1, step `step`, shown as `display`.
inline nlohmann::json Card(const std::string& id, const std::string& rarity, int maxLevel,
                           const std::string& valueName = "health", float start = 1, float step = 0.1f,
                           const std::string& display = "PercentAdded") {
    // The extra braces around the value make "values" a list holding one object; with one pair
    // fewer it would be a plain object.
    return {{"talentCardId", id},
            {"displayName", id},
            {"rarity", rarity},
            {"maxLevel", maxLevel},
            {"values",
             {{{"valueName", valueName},
               {"displayName", "Health"},
               {"startValue", start},
               {"valueIncreasePrLevel", step},
               {"increaseType", "Multiply"},
               {"valueMultiplierPrLevel", 1},
               {"valuePowPrLevel", 0},
               {"displayType", display}}}}};
}

// A fresh save and an engine with a catalogue filed as the game files it.
struct CatalogueRig {
    // Declared before the scope that refers to it, so it is built first and destroyed last.
    engine::MemoryStore store;
    SaveStore::Scope saveScope{store};
    engine::Engine e;
    engine::content::ContentReport report;

    explicit CatalogueRig(const nlohmann::json& doc) {
        TalentCards::Register(e.resources(), TalentCards::Read(doc, "talent_cards.json", report));
    }
    // The shipped catalogue.
    CatalogueRig() {
        TalentCards::Register(e.resources(),
                              TalentCards::Load(std::string(ContentDir()) + "/talent_cards.json", report));
    }
    static const char* ContentDir() {
        const char* dir = std::getenv("PANTHEON_CONTENT_DIR");
        return dir ? dir : "content";
    }
    static PlayerData::TalentCards::UnlockedUnlockedTalentCardData& Owned() {
        return PlayerData::TalentCards::unlockedTalentCards();
    }
    int Level(const std::string& id) { return Owned().GetTalentCardLevel(id); }
    // Pulls once and records the card as the screen does.
    std::string PullAndRecord() {
        const std::string id = TalentCards::PullNextCard();
        // Stores one above the level held, so a card at level 1 that is pulled again is recorded
        // at 2.
        Owned().SetTalentCardId(id, Owned().GetTalentCardLevel(id) + 1);
        return id;
    }
};

} // namespace talenttest
