#pragma once
#include "engine/content/ContentReport.h"
#include "game/battle/BattleContent.h"
#include "game/data/Enums.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

// One god of the armory as the designer gives it. The three numbers are not written by the
// designer: they are the god's own battle numbers, so the armory shows what the fight does.
struct HeroRecord {
    Enums::GodType godType = Enums::GodType::Default;
    std::string heroName;
    // The picture the armory's model of the god shows.
    std::string model;
    std::string banner;
    std::string weaponIcon;
    // Maximum health, damage per second (damage per hit over the attack cooldown) and the chance
    // in percent that a hit on the god misses; from units.json and the fight's rule.
    int hp = 0;
    int atk = 0;
    int def = 0;
    // Where the record sits in the file ("heroes[2]"), for later reports.
    std::string place;
};

// One god of the main menu's god strip.
struct GodStripRecord {
    Enums::GodType godType = Enums::GodType::Default;
    std::string godName;
    std::string titleBG;
    std::string infoSprite1, infoSprite2, infoSprite3;
    // Shown as the global win rate, without the "%".
    std::string winChance;
    // Where the record sits in the file ("godStrip[0]").
    std::string place;
};

// content/armory.json: the armory's gods in button order and the main menu's god strip.
struct ArmoryContent {
    static constexpr const char* kFileName = "armory.json";

    std::vector<HeroRecord> heroes;
    std::vector<GodStripRecord> godStrip;

    // Reads the records and takes each hero's numbers from its god's battle record. Bad entries
    // are reported with their place and left out; a god of the battle without a hero is reported.
    // Without battle records (null) the numbers stay 0 unreported: the missing file says it all.
    static ArmoryContent Read(const nlohmann::json& doc, std::string_view fileName,
                              const BattleContent* battle, engine::content::ContentReport& report);
    // The same from a file; a missing or broken file is one error and gives an empty armory.
    static ArmoryContent Load(const std::string& path, const BattleContent* battle,
                              engine::content::ContentReport& report);
    // Reports every picture a record names that `known` does not know.
    void CheckSprites(const std::function<bool(const std::string&)>& known,
                      engine::content::ContentReport& report) const;
};
